# What `cmake --install` puts where, and the Debian package that cpack makes
# of it: every file in its place, nothing else, and the installed program
# working on its own.
add_test(NAME install.tree
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/shell/check-install
                 ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR} $<CONFIG> ${PROJECT_SOURCE_DIR} ${PROJECT_VERSION})
add_test(NAME install.debian_package
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/shell/check-package
                 ${CMAKE_CPACK_COMMAND} ${CMAKE_BINARY_DIR} $<CONFIG> ${PROJECT_SOURCE_DIR} ${PROJECT_VERSION}
                 $<IF:$<BOOL:${TINTCAST_STATIC}>,static,dynamic> ${TINTCAST_DEBIAN_ARCH})
set_tests_properties(install.tree install.debian_package PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600 LABELS install)
set_property(TEST install.debian_package APPEND PROPERTY LABELS slow)
# A second compiler installs and packages the same files, so a native build's are checked once,
# by the ci build; a cross build's package is its architecture's own, and is checked there too.
if(NOT CMAKE_CROSSCOMPILING)
  set_property(TEST install.tree install.debian_package APPEND PROPERTY LABELS once)
endif()
