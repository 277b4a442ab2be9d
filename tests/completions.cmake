# The shell completions the build writes, each driven headless in its own
# shell against the built tintcast (tests/shell/check-completions runs the
# cases of tests/shell/completion-cases). A shell that is not installed is
# skipped.
foreach(shell bash zsh fish)
  add_test(NAME completion.${shell}
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/shell/check-completions
                   ${shell} $<TARGET_FILE:tintcast> ${PROJECT_SOURCE_DIR} ${TINTCAST_COMPLETIONS_DIR})
  set_tests_properties(completion.${shell} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600 LABELS "shell;slow")
endforeach()

# Built over the data in the repository, the completions are the checked-in
# scripts byte for byte: the generation block each holds is the one the build
# writes from data/generations.json.
if(TINTCAST_DATA_DIR STREQUAL "${PROJECT_SOURCE_DIR}/data")
  add_test(NAME completion.built_in_generations_as_checked_in
           COMMAND diff -r ${PROJECT_SOURCE_DIR}/completions ${TINTCAST_COMPLETIONS_DIR})
  set_tests_properties(completion.built_in_generations_as_checked_in PROPERTIES LABELS shell)
endif()
