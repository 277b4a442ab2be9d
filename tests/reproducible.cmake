# The executable is the same bytes whatever the build machine's paths,
# processor and environment: a clean build of a copy of the source elsewhere
# is compared with this build's tintcast. Only for a build the copy can
# repeat: the default preset's settings over the built-in data, natively.
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND TINTCAST_STATIC AND NOT CMAKE_CROSSCOMPILING
   AND "${CMAKE_CXX_FLAGS}${CMAKE_EXE_LINKER_FLAGS}" STREQUAL ""
   AND TINTCAST_DATA_DIR STREQUAL "${PROJECT_SOURCE_DIR}/data")
  add_test(NAME build.reproducible
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/shell/check-reproducible ${PROJECT_SOURCE_DIR} $<TARGET_FILE:tintcast>
            ${CMAKE_C_COMPILER} ${CMAKE_CXX_COMPILER} ${TINTCAST_LINK_ORDER})
  set_tests_properties(build.reproducible PROPERTIES LABELS "build;slow;once" TIMEOUT 600 SKIP_RETURN_CODE 77)
endif()
