# The programs the build runs: tools/embed and the completions and man page
# writers. A
# native build compiles them in its own tree. A cross build compiles them
# again, for the build machine, with the build machine's compiler, in a
# build of this same project of its own (build-tools/) that stops after the
# tools (TINTCAST_BUILD_TOOLS_ONLY), since the copies it compiles for the
# target cannot run here; the target still gets the tools' libraries, for the
# unit tests, and the importer.
#
# Either way TINTCAST_EMBED, TINTCAST_WRITE_COMPLETIONS and
# TINTCAST_WRITE_MAN_PAGE name the program to run, TINTCAST_EMBED_FILE is
# embed's path for a test, and TINTCAST_EMBED_DEPENDS and
# TINTCAST_WRITE_COMPLETIONS_DEPENDS are what a step running each depends on
# (the latter for both writers): apart, so that building tintcast builds
# embed and not the writers.
option(TINTCAST_BUILD_TOOLS_ONLY "Build only the build-time programs (the build machine's copies in a cross build)" OFF)
mark_as_advanced(TINTCAST_BUILD_TOOLS_ONLY)

add_subdirectory(tools/dataset)
# The importer is built with the built-in data and with the tests; a build of
# a set of one's own (made by the importer of another build) builds it only
# when asked for.
if(TINTCAST_BUILTIN_DATA OR TINTCAST_TESTS)
  add_subdirectory(tools/sprite-import)
else()
  add_subdirectory(tools/sprite-import EXCLUDE_FROM_ALL)
endif()
add_subdirectory(tools/completions)
# embed's library in every build (the unit tests hold its refusals); the program only natively.
add_subdirectory(tools/embed)
if(NOT CMAKE_CROSSCOMPILING)
  set(TINTCAST_EMBED embed)
  set(TINTCAST_WRITE_COMPLETIONS write-completions)
  set(TINTCAST_WRITE_MAN_PAGE write-man-page)
  set(TINTCAST_EMBED_FILE "$<TARGET_FILE:embed>")
  set(TINTCAST_EMBED_DEPENDS embed)
  set(TINTCAST_WRITE_COMPLETIONS_DEPENDS write-completions write-man-page)
  return()
endif()

include(ExternalProject)
set(tools_dir "${CMAKE_BINARY_DIR}/build-tools")
set(TINTCAST_EMBED "${tools_dir}/tools/embed/embed")
set(TINTCAST_WRITE_COMPLETIONS "${tools_dir}/tools/completions/write-completions")
set(TINTCAST_WRITE_MAN_PAGE "${tools_dir}/tools/completions/write-man-page")
set(TINTCAST_EMBED_FILE "${TINTCAST_EMBED}")
# None of the target's settings: the compiler is the build machine's (c++ on
# PATH, or CXX from the environment). Its configure says only what goes
# wrong: its compiler checks are no news beside the main build's.
ExternalProject_Add(tintcast_build_tools
  SOURCE_DIR "${PROJECT_SOURCE_DIR}"
  BINARY_DIR "${tools_dir}"
  CMAKE_ARGS -DTINTCAST_BUILD_TOOLS_ONLY=ON -DCMAKE_BUILD_TYPE=Release "-DTINTCAST_WERROR=${TINTCAST_WERROR}"
             -DCMAKE_MESSAGE_LOG_LEVEL=WARNING
  BUILD_COMMAND ${CMAKE_COMMAND} --build "${tools_dir}" --target embed
  BUILD_BYPRODUCTS "${TINTCAST_EMBED}"
  INSTALL_COMMAND "")
# Their build runs again when a file they may be made of changes, and only
# then, so a build with nothing changed does nothing. A file added later is
# seen by the next configure, which the edit that makes it part of a tool (a
# CMakeLists.txt, or an existing source that includes it) brings about anyway.
file(GLOB_RECURSE tool_sources
  "${PROJECT_SOURCE_DIR}/tools/*.cpp" "${PROJECT_SOURCE_DIR}/tools/*.hpp" "${PROJECT_SOURCE_DIR}/tools/*.txt"
  "${PROJECT_SOURCE_DIR}/src/*.cpp" "${PROJECT_SOURCE_DIR}/src/*.hpp" "${PROJECT_SOURCE_DIR}/cmake/*.cmake")
ExternalProject_Add_StepDependencies(tintcast_build_tools build
  ${tool_sources} "${PROJECT_SOURCE_DIR}/CMakeLists.txt")
# The completions and man page writers in a step of their own after embed's
# (one build in that directory at a time), which only what they write waits for. Its step target
# makes one for the build step too, so it comes after the file dependencies
# above, which are no targets.
ExternalProject_Add_Step(tintcast_build_tools completions
  COMMAND ${CMAKE_COMMAND} --build "${tools_dir}" --target write-completions write-man-page
  DEPENDEES build
  BYPRODUCTS "${TINTCAST_WRITE_COMPLETIONS}" "${TINTCAST_WRITE_MAN_PAGE}"
  EXCLUDE_FROM_MAIN TRUE)
ExternalProject_Add_StepTargets(tintcast_build_tools completions)
set(TINTCAST_EMBED_DEPENDS tintcast_build_tools)
set(TINTCAST_WRITE_COMPLETIONS_DEPENDS tintcast_build_tools-completions)
