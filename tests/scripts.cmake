# The command lines of scripts/ and of the tests' drivers: a bad one is refused
# with the script's usage line before anything is built, installed or fetched.
add_test(NAME scripts.bad_arguments_refused
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/shell/check-script-args ${PROJECT_SOURCE_DIR})
set_tests_properties(scripts.bad_arguments_refused PROPERTIES LABELS "shell;once")

# A failed fetch of the picture set shows npm's own message, not only a guess at the cause.
add_test(NAME scripts.fetch_pokesprite_shows_npms_error
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/shell/check-fetch-error ${PROJECT_SOURCE_DIR})
set_tests_properties(scripts.fetch_pokesprite_shows_npms_error PROPERTIES LABELS "shell;once" SKIP_RETURN_CODE 77 TIMEOUT 120)
