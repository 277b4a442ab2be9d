# Every include of this build points down the layers: tools over the data set's rules and the
# shared base only, the program over the base.
add_test(NAME build.includes_point_down COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/layers ${CMAKE_BINARY_DIR})
set_tests_properties(build.includes_point_down PROPERTIES LABELS build SKIP_RETURN_CODE 77)
