# A clang build that links with lld links with the lld of clang's own version:
# -fuse-ld=lld alone runs /usr/bin/ld.lld, the release's default lld (14 on
# Debian 12) whatever the clang, so the clang presets' toolchain file names
# its clang's with --ld-path. The
# linker writes its name and version into the executable's .comment.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND CMAKE_EXE_LINKER_FLAGS MATCHES "-fuse-ld=lld" AND CMAKE_READELF)
  string(REGEX MATCH "^[0-9]+" tintcast_clang_major "${CMAKE_CXX_COMPILER_VERSION}")
  add_test(NAME build.linked_by_the_lld_of_clangs_version
           COMMAND sh -c [[comment=$("$1" -p .comment "$2") || exit 1
                           printf '%s\n' "$comment" | grep -q "Linker: .*LLD $3\." && exit 0
                           printf 'want the linker of clang %s, found:\n%s\n' "$3" "$comment"; exit 1]]
                   sh ${CMAKE_READELF} $<TARGET_FILE:tintcast> ${tintcast_clang_major})
  set_tests_properties(build.linked_by_the_lld_of_clangs_version PROPERTIES LABELS build)
endif()
