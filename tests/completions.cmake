# The shell completions, each driven headless in its own shell against the
# built tintcast (tests/shell/check-completions runs the cases of
# tests/shell/completion-cases). A shell that is not installed is skipped.
foreach(shell bash zsh fish)
  add_test(NAME completion.${shell}
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/shell/check-completions
                   ${shell} $<TARGET_FILE:tintcast> ${PROJECT_SOURCE_DIR})
  set_tests_properties(completion.${shell} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600 LABELS shell)
endforeach()
