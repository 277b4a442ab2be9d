# The command lines of scripts/ and tests/shell/: a bad one is refused with
# the script's usage line before anything is built, installed or fetched.
add_test(NAME scripts.bad_arguments_refused
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/shell/check-script-args ${PROJECT_SOURCE_DIR})
set_tests_properties(scripts.bad_arguments_refused PROPERTIES LABELS shell)
