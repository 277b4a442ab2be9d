# The gallery in docs/gallery/ is what tools/gallery makes from the built tintcast: the check
# makes it again and compares it byte for byte with the committed one. Only a build of the
# built-in data can match it. A cross build is not checked: the terminal and end-to-end tests
# already hold its output to the same texts, and the gallery's two runs of every form under an
# emulator would tell nothing more.
add_subdirectory(${PROJECT_SOURCE_DIR}/tools/gallery ${PROJECT_BINARY_DIR}/tools/gallery)
if(TINTCAST_DATA_DIR STREQUAL "${PROJECT_SOURCE_DIR}/data" AND NOT CMAKE_CROSSCOMPILING)
  add_test(NAME gallery.matches_the_build
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/shell/check-gallery $<TARGET_FILE:gallery> $<TARGET_FILE:tintcast>
                   ${PROJECT_SOURCE_DIR}/data ${PROJECT_SOURCE_DIR}/docs/gallery)
  set_tests_properties(gallery.matches_the_build PROPERTIES LABELS "gallery;once")
endif()
