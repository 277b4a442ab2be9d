# A real terminal emulator in the loop: libvterm reads every compiled-in sprite
# text, and the program's own output, back into the pixels a user would see.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VTERM REQUIRED IMPORTED_TARGET vterm)

add_executable(tintcast_terminal_tests
  ${CMAKE_CURRENT_SOURCE_DIR}/terminal/vterm_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/cli/run.cpp)
target_include_directories(tintcast_terminal_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tools)
target_link_libraries(tintcast_terminal_tests PRIVATE
  tintcast_core tintcast_data sprite_render PkgConfig::VTERM GTest::gtest_main util)
target_compile_definitions(tintcast_terminal_tests PRIVATE
  TINTCAST_BINARY="$<TARGET_FILE:tintcast>" TINTCAST_DATA_DIR="${TINTCAST_DATA_DIR}")
add_dependencies(tintcast_terminal_tests tintcast)
gtest_discover_tests(tintcast_terminal_tests DISCOVERY_TIMEOUT 60)
