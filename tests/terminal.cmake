# A real terminal emulator in the loop: libvterm reads every compiled-in sprite
# text, and the program's own output, back into the pixels a user would see
# (PkgConfig::VTERM, looked up by the top level).

tintcast_add_test_binary(tintcast_terminal_tests
  LABEL terminal
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/terminal/vterm_test.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/run.cpp
  INCLUDES ${PROJECT_SOURCE_DIR}/tools
  LIBRARIES tintcast_core tintcast_dataset gallery_lib PkgConfig::VTERM util
  DEFINITIONS TINTCAST_BINARY="$<TARGET_FILE:tintcast>" TINTCAST_DATA_DIR="${TINTCAST_DATA_DIR}"
              TINTCAST_EMULATOR="${TINTCAST_EMULATOR}"
  DEPENDS tintcast)
