# The release files (scripts/release): made once into the build tree, then
# the archives and checksums checked (with a second run that must give the
# same bytes), every link of each archive's README followed inside it, and
# each archive's executable run alone in an empty root. A
# native build makes every target whose toolchain is installed (under CI,
# every target, installing a missing toolchain) and runs the other
# architectures' under qemu-user; a cross build its own target. Built by
# debian/rules with g++, static, like the package: other builds leave it out.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND TINTCAST_STATIC)
  set(tintcast_release_dir "${CMAKE_CURRENT_BINARY_DIR}/release")
  set(tintcast_release_targets "")
  if(CMAKE_CROSSCOMPILING)
    set(tintcast_release_targets ${TINTCAST_CROSS_TRIPLET})
  endif()
  set(check_release bash ${CMAKE_CURRENT_SOURCE_DIR}/packaging/check-release)
  add_test(NAME release.made
           COMMAND ${check_release} make ${PROJECT_SOURCE_DIR} ${tintcast_release_dir} ${tintcast_release_targets})
  add_test(NAME release.archives_and_checksums_the_same_on_every_run
           COMMAND ${check_release} archives ${PROJECT_SOURCE_DIR} ${tintcast_release_dir})
  add_test(NAME release.archive_readme_links_lead_into_the_archive
           COMMAND ${check_release} readme-links ${PROJECT_SOURCE_DIR} ${tintcast_release_dir})
  add_test(NAME release.runs_alone_in_an_empty_root
           COMMAND ${check_release} empty-root ${PROJECT_SOURCE_DIR} ${tintcast_release_dir})
  set_tests_properties(release.made PROPERTIES FIXTURES_SETUP tintcast_release)
  set_tests_properties(release.archives_and_checksums_the_same_on_every_run
                       release.archive_readme_links_lead_into_the_archive release.runs_alone_in_an_empty_root
                       PROPERTIES FIXTURES_REQUIRED tintcast_release)
  set_tests_properties(release.made release.archives_and_checksums_the_same_on_every_run
                       release.archive_readme_links_lead_into_the_archive release.runs_alone_in_an_empty_root
                       PROPERTIES LABELS "slow;release;once" SKIP_RETURN_CODE 77 TIMEOUT 1800)
  # A second compiler makes none of it (debian/rules builds with g++), and a
  # cross build's target is one the native build's release makes and runs
  # already: the ci build checks it all once.
endif()
