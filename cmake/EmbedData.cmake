# Compiles the data directory into the executable: tools/embed writes an
# assembly file that .incbin's every sprite text and the catalogue, and a C++
# file with the SpriteStore tree over them and the generation table, which it
# checks against the catalogue first. Both land in the build tree.
#
# No data file name passes through CMake or Ninja: the embed tool walks the
# directory itself and writes a depfile of every file and directory it read,
# so touching a picture, or adding or removing one, embeds again.
enable_language(ASM)

set(TINTCAST_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")

add_custom_command(
  OUTPUT "${TINTCAST_GENERATED_DIR}/embedded_data.s" "${TINTCAST_GENERATED_DIR}/embedded_data.cpp"
  COMMAND ${TINTCAST_EMBED} "${TINTCAST_DATA_DIR}" "${TINTCAST_GENERATED_DIR}"
  DEPENDS ${TINTCAST_EMBED} ${TINTCAST_EMBED_DEPENDS}
  DEPFILE "${TINTCAST_GENERATED_DIR}/embedded_data.d"
  WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
  COMMENT "Embedding ${TINTCAST_DATA_DIR}"
  VERBATIM)

add_library(tintcast_data STATIC
  "${TINTCAST_GENERATED_DIR}/embedded_data.s"
  "${TINTCAST_GENERATED_DIR}/embedded_data.cpp")
# The generated C++ includes the program's sprite-store and catalogue headers,
# and with them RapidJSON's and the shared room's.
target_include_directories(tintcast_data PRIVATE "${PROJECT_SOURCE_DIR}/src" ${RAPIDJSON_INCLUDE_DIRS})
target_link_libraries(tintcast_data PRIVATE tintcast_shared)
# Each table in a section of its own, so the link can drop or lay out each.
target_compile_options(tintcast_data PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-ffunction-sections -fdata-sections>)
# clang passes the assembly straight to its assembler and reports the
# preprocessor and dependency flags CMake gives every compile as unused.
target_compile_options(tintcast_data PRIVATE
  $<$<AND:$<COMPILE_LANGUAGE:ASM>,$<C_COMPILER_ID:Clang>>:-Wno-unused-command-line-argument>)
