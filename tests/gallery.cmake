# The gallery in docs/gallery/ is what tools/gallery makes from the built tintcast: the check
# makes it again and compares it byte for byte with the committed one, and holds the index's
# links to the headings of the pages. Only a native build of the built-in data, the one
# scripts/gallery makes it from, can match it (TINTCAST_GALLERY is on by default there alone); a
# cross build's terminal and end-to-end tests already hold its output to the same texts.
if(TARGET gallery AND TINTCAST_BUILTIN_DATA AND NOT CMAKE_CROSSCOMPILING)
  add_test(NAME gallery.matches_the_build
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/gallery/check-gallery $<TARGET_FILE:gallery> $<TARGET_FILE:tintcast>
                   ${PROJECT_SOURCE_DIR}/data ${PROJECT_SOURCE_DIR}/docs/gallery)
  set_tests_properties(gallery.matches_the_build PROPERTIES LABELS "gallery;once")
endif()
