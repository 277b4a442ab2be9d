# Every include of this build points down the layers (scripts/layers): every tool over the data
# set's rules and the shared room (src/shared) only, the completions writer over the argument
# table (src/cli/arg_table) too, the program over both.
add_test(NAME build.includes_point_down COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/layers ${CMAKE_BINARY_DIR})
set_tests_properties(build.includes_point_down PROPERTIES LABELS build SKIP_RETURN_CODE 77)
