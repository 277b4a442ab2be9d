# What `cmake --install` puts where, and the Debian package that debian/rules
# makes of it: every file in its place, nothing else, and the installed
# program working on its own.
add_test(NAME install.tree
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/packaging/check-install
                 ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR} $<CONFIG> ${PROJECT_SOURCE_DIR} ${PROJECT_VERSION})
set_tests_properties(install.tree PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600 LABELS install)
# A second compiler installs the same files, so a native build's are checked once, by the ci build.
if(NOT CMAKE_CROSSCOMPILING)
  set_property(TEST install.tree APPEND PROPERTY LABELS once)
endif()

# The offline build docs/packaging.md gives other distributions' packagers,
# run as written there, network cut off: its own configure and build of the
# source, so it is slow, and the same everywhere, so once.
add_test(NAME install.offline_build_staged_with_destdir
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/shell/check-offline-build ${PROJECT_SOURCE_DIR})
set_tests_properties(install.offline_build_staged_with_destdir PROPERTIES
                     SKIP_RETURN_CODE 77 TIMEOUT 900 LABELS "install;slow;once")

# The package is built by debian/rules from the source tree with g++, static,
# for this machine or a cross target, whatever this build directory's
# settings: a build with another compiler or linked otherwise (clang, the
# sanitizers) has nothing of its own to show there, so it leaves the package
# out. The packages checked are those of the release (tests/release.cmake),
# which in a native build holds every architecture's, each checked here,
# a foreign one's program run under qemu-user; so a cross build's suite
# shows nothing of its own there either, and labels it once like the native
# build.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND TINTCAST_STATIC)
  add_test(NAME install.debian_package
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/packaging/check-package ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR} ${PROJECT_VERSION}
                   ${TINTCAST_DEBIAN_ARCH})
  # The package checked is the one the release tests make (tests/release.cmake),
  # so that the suite builds it once; their second run shows the same bytes
  # come under umask 077.
  set_tests_properties(install.debian_package PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900 LABELS "install;slow;once"
                       FIXTURES_REQUIRED tintcast_release
                       ENVIRONMENT "TINTCAST_RELEASE_DIR=${CMAKE_CURRENT_BINARY_DIR}/release")
  # A package of a picture set of one's own says what it holds; the same
  # rules on every architecture, so natively only.
  if(NOT CMAKE_CROSSCOMPILING)
    add_test(NAME install.debian_package_of_an_own_set
             COMMAND bash ${PROJECT_SOURCE_DIR}/tests/packaging/check-package-own-set
                     $<TARGET_FILE:sprite-import> ${PROJECT_SOURCE_DIR})
    set_tests_properties(install.debian_package_of_an_own_set PROPERTIES
                         SKIP_RETURN_CODE 77 TIMEOUT 600 LABELS "install;slow;once")
  endif()
endif()
