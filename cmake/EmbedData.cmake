# Compiles data/ into the executable: tools/embed writes an assembly file that
# .incbin's every sprite text and the catalogue, and a C++ file with the
# SpriteStore tree over them. Both land in the build tree, regenerated whenever
# any data file changes (every file is a real dependency).
enable_language(ASM)

file(GLOB_RECURSE TINTCAST_SPRITE_FILES CONFIGURE_DEPENDS "${TINTCAST_DATA_DIR}/sprites/*")
set(TINTCAST_GENERATED_DIR "${CMAKE_CURRENT_BINARY_DIR}/generated")

add_custom_command(
  OUTPUT "${TINTCAST_GENERATED_DIR}/embedded_data.S" "${TINTCAST_GENERATED_DIR}/embedded_data.cpp"
  COMMAND embed "${TINTCAST_DATA_DIR}/sprites" "${TINTCAST_DATA_DIR}/catalogue.json" "${TINTCAST_GENERATED_DIR}"
  DEPENDS embed "${TINTCAST_DATA_DIR}/catalogue.json" ${TINTCAST_SPRITE_FILES}
  COMMENT "Embedding the catalogue and ${TINTCAST_DATA_DIR}/sprites"
  VERBATIM)

add_library(tintcast_data STATIC
  "${TINTCAST_GENERATED_DIR}/embedded_data.S"
  "${TINTCAST_GENERATED_DIR}/embedded_data.cpp")
target_include_directories(tintcast_data PRIVATE "${PROJECT_SOURCE_DIR}/src")
