# The sample command lines (scripts/lib/sample-runs.txt) end with the statuses
# they are given there.
add_test(NAME scripts.sample_runs_end_with_their_status
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/shell/check-sample-runs ${PROJECT_SOURCE_DIR} $<TARGET_FILE:tintcast>)
set_tests_properties(scripts.sample_runs_end_with_their_status PROPERTIES LABELS shell)
