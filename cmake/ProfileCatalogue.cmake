# Profile-guided optimisation of the catalogue read, which is nearly all of a
# run's work (a random pick reads the catalogue twice). An instrumented
# training copy of the program reads the compiled-in catalogue a few times
# during the build; GCC then lays out and inlines src/catalogue.cpp by the
# counts it left: about 12 % fewer instructions per run. The training runs are
# fixed command lines that leave the same counts every time, so the build stays
# reproducible.
#
# Only catalogue.cpp takes the profile: it is where the counts pay, and the
# training copy exercises nothing else worth the trouble.
option(TINTCAST_PGO "Optimise the catalogue read with a profile taken at build time (GCC release builds)" ON)

if(NOT TINTCAST_PGO OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
   OR NOT CMAKE_BUILD_TYPE STREQUAL "Release" OR CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  return()
endif()

# Both compiles of catalogue.cpp name their auxiliary files alike, so the
# counts the training copy writes are where the real compile reads them, and
# GCC recognises the file's internal functions as the same functions.
set(TINTCAST_PROFILE_DIR "${CMAKE_BINARY_DIR}/generated/catalogue-profile")
file(MAKE_DIRECTORY "${TINTCAST_PROFILE_DIR}")
set(TINTCAST_PROFILE_NAMING -dumpdir "${TINTCAST_PROFILE_DIR}/" -dumpbase catalogue.cpp)

add_subdirectory(tools/catalogue-profile)

set(profile_stamp "${TINTCAST_PROFILE_DIR}/trained.stamp")
add_custom_command(
  OUTPUT "${profile_stamp}"
  COMMAND ${CMAKE_COMMAND}
          "-DTRAINER=$<TARGET_FILE:tintcast_training>"
          "-DPROFILE=${TINTCAST_PROFILE_DIR}/catalogue.cpp.gcda"
          "-DSTAMP=${profile_stamp}"
          -P "${PROJECT_SOURCE_DIR}/tools/catalogue-profile/train.cmake"
  DEPENDS tintcast_training "${PROJECT_SOURCE_DIR}/tools/catalogue-profile/train.cmake"
  COMMENT "Profiling the catalogue read"
  VERBATIM)
add_custom_target(tintcast_catalogue_profile DEPENDS "${profile_stamp}")
add_dependencies(tintcast_core tintcast_catalogue_profile)

set_property(SOURCE src/catalogue.cpp APPEND PROPERTY OBJECT_DEPENDS "${profile_stamp}")
set_property(SOURCE src/catalogue.cpp APPEND PROPERTY COMPILE_OPTIONS
             "$<$<STREQUAL:$<TARGET_PROPERTY:NAME>,tintcast_core>:-fprofile-use;${TINTCAST_PROFILE_NAMING}>")
