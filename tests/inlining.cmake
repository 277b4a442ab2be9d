# The inline parameters on src/catalogue.cpp keep applying (the rest of the
# machinery start-up rests on is held elsewhere: the stream's specialisations
# and the recursive reader by unit tests, catalogue_stream_test.cpp, the link
# order by scripts/link-order --verify). Checked in GCC's optimised native
# builds, where they are set and their effect is known.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT CMAKE_CROSSCOMPILING
   AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  add_test(NAME build.catalogue_reader_inlined
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/shell/check-reader-inlined ${CMAKE_NM} $<TARGET_FILE:tintcast>)
  set_tests_properties(build.catalogue_reader_inlined PROPERTIES LABELS build)
endif()
