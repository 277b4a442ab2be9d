# The shell completions the build writes, each driven headless in its own
# shell against the built tintcast (tests/shell/check-completions runs the
# cases of tests/shell/completion-cases), and against a tintcast built over a
# set of one's own with awkward names (tests/fixtures/completion-names). A
# shell that is not installed is skipped.
foreach(shell bash zsh fish)
  add_test(NAME completion.${shell}
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/shell/check-completions
                   ${shell} $<TARGET_FILE:tintcast> ${PROJECT_SOURCE_DIR} ${TINTCAST_COMPLETIONS_DIR})
  set_tests_properties(completion.${shell} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600 LABELS "shell;slow")
endforeach()

# The awkward set's cases run its own tintcast, built by the default preset
# whatever compiler built this tree, with the scripts this build writes, the
# same bytes from every native build: a second compiler changes nothing
# there, so natively they are the ci build's. A cross build's set is a cross
# build too, run under the emulator, and is checked there.
set(tintcast_completion_set_dir "${CMAKE_CURRENT_BINARY_DIR}/completion-set")
add_test(NAME completion.awkward_names_built
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/shell/build-completion-set
                 $<TARGET_FILE:sprite-import> ${PROJECT_SOURCE_DIR} ${tintcast_completion_set_dir})
set_tests_properties(completion.awkward_names_built PROPERTIES
                     FIXTURES_SETUP completion_set SKIP_RETURN_CODE 77 TIMEOUT 600 LABELS "shell;slow")
set(tintcast_awkward_tests completion.awkward_names_built)
foreach(shell bash zsh fish)
  add_test(NAME completion.awkward_names.${shell}
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/shell/check-completions
                   --own ${tintcast_completion_set_dir}/build/tintcast --own-only
                   ${shell} $<TARGET_FILE:tintcast> ${PROJECT_SOURCE_DIR} ${TINTCAST_COMPLETIONS_DIR})
  set_tests_properties(completion.awkward_names.${shell} PROPERTIES
                       FIXTURES_REQUIRED completion_set SKIP_RETURN_CODE 77 TIMEOUT 600 LABELS "shell;slow")
  list(APPEND tintcast_awkward_tests completion.awkward_names.${shell})
endforeach()
if(CMAKE_CROSSCOMPILING)
  set_property(TEST completion.awkward_names_built APPEND PROPERTY ENVIRONMENT
               "TINTCAST_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}")
else()
  set_property(TEST ${tintcast_awkward_tests} APPEND PROPERTY LABELS once)
endif()

# An argument declared in the table reaches every shell: the scripts written
# from tintcast's table with a flag and an option added
# (tests/support/extra_arguments.hpp) offer them as they offer tintcast's own
# (tests/shell/completion-cases-extra-arguments).
add_executable(write_extra_completions support/write_extra_completions.cpp)
target_include_directories(write_extra_completions PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(write_extra_completions PRIVATE completions_writer tintcast_warnings)
set(tintcast_extra_completions_dir "${CMAKE_CURRENT_BINARY_DIR}/extra-completions")
add_test(NAME completion.extra_arguments_written
         COMMAND write_extra_completions ${TINTCAST_DATA_DIR}/generations.json ${PROJECT_SOURCE_DIR}/completions
                 ${tintcast_extra_completions_dir})
set_tests_properties(completion.extra_arguments_written PROPERTIES FIXTURES_SETUP extra_completions LABELS shell)
foreach(shell bash zsh fish)
  add_test(NAME completion.extra_arguments.${shell}
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/shell/check-completions
                   --cases ${PROJECT_SOURCE_DIR}/tests/shell/completion-cases-extra-arguments
                   ${shell} $<TARGET_FILE:tintcast> ${PROJECT_SOURCE_DIR} ${tintcast_extra_completions_dir})
  set_tests_properties(completion.extra_arguments.${shell} PROPERTIES
                       FIXTURES_REQUIRED extra_completions SKIP_RETURN_CODE 77 TIMEOUT 600 LABELS shell)
endforeach()

# The writer the build runs (the build machine's copy in a cross build): what
# it writes, and what it refuses with status 1.
if(TARGET write-completions)
  set(tintcast_write_completions_file $<TARGET_FILE:write-completions>)
else()
  set(tintcast_write_completions_file ${TINTCAST_WRITE_COMPLETIONS})
endif()
add_test(NAME completion.writer_writes_and_refuses
         COMMAND bash ${PROJECT_SOURCE_DIR}/tests/shell/check-write-completions
                 ${tintcast_write_completions_file} ${PROJECT_SOURCE_DIR})
set_tests_properties(completion.writer_writes_and_refuses PROPERTIES LABELS shell)
