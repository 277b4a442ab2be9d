# The importer as a user feature: a picture set of one's own, imported, built
# into a binary of its own and shown; bad inputs refused.
add_test(NAME importer.own_sprites
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/shell/check-own-sprites $<TARGET_FILE:sprite-import> ${PROJECT_SOURCE_DIR})
set_tests_properties(importer.own_sprites PROPERTIES LABELS "importer;slow" TIMEOUT 600 SKIP_RETURN_CODE 77)
if(CMAKE_CROSSCOMPILING)
  # Its builds of a set of one's own are cross builds too.
  set_property(TEST importer.own_sprites APPEND PROPERTY ENVIRONMENT "TINTCAST_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}")
else()
  # Natively its builds are the default preset's whichever compiler built the importer, so a
  # second compiler changes only its imports, which the unit tables and check-importer-runs
  # take through that compiler's importer.
  set_property(TEST importer.own_sprites APPEND PROPERTY LABELS once)
endif()

# Whole runs where the process is the subject: limits, signals, kills, the lock, an old tree
# that cannot be removed. What the importer refuses is a table over its library in tests/unit.
add_test(NAME importer.limits_signals_kills_and_the_lock
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/shell/check-importer-runs $<TARGET_FILE:sprite-import> ${PROJECT_SOURCE_DIR})
set_tests_properties(importer.limits_signals_kills_and_the_lock PROPERTIES LABELS "importer;slow" TIMEOUT 300)

# The embedding step as a process: the imported set embeds, a refusal is one line with status 1
# and generates nothing. What it refuses is a table over its library (tests/unit/embed).
add_test(NAME importer.embed_refusals
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/shell/check-embed-refusals ${TINTCAST_EMBED_FILE} $<TARGET_FILE:sprite-import>
          ${PROJECT_SOURCE_DIR})
set_tests_properties(importer.embed_refusals PROPERTIES LABELS importer TIMEOUT 120)

# A kill during the swap never splits a picture set: kills aimed at each rename and exchange of
# the swap, then at every call that changes the file system; after each, --out holds one whole
# set or is marked as a swap in progress (which embed refuses), and the next import completes it.
# Again where --out lies in the lower layer of an overlay mount, which needs root (skipped else).
foreach(where IN ITEMS plain overlay)
  add_test(NAME importer.kills_never_split_a_set_${where}
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/shell/check-importer-kills $<TARGET_FILE:sprite-import> ${TINTCAST_EMBED_FILE}
            ${PROJECT_SOURCE_DIR} ${where})
  # The swap's states are unit tables (swap_in_test, swap_journal_test) in every build; these whole
  # runs, a few hundred kills each, are the ci build's.
  set_tests_properties(importer.kills_never_split_a_set_${where} PROPERTIES LABELS "importer;slow;once" TIMEOUT 300
                       SKIP_RETURN_CODE 77)
endforeach()

# A power cut at any moment of an import leaves one whole set or a journal the next run finishes:
# a traced import replayed against a file system that keeps only what was flushed, cut at every
# call; the same replay checks that no rename comes before the flush of what it publishes.
add_test(NAME importer.power_cuts_leave_one_set_or_a_journal
  COMMAND sh -c "command -v python3 >/dev/null || { echo 'SKIPPED: python3 is not installed'; exit 77; }; exec python3 \"$0\" \"$@\""
          ${CMAKE_CURRENT_SOURCE_DIR}/shell/check-importer-power-cuts $<TARGET_FILE:sprite-import> ${TINTCAST_EMBED_FILE}
          ${PROJECT_SOURCE_DIR})
set_tests_properties(importer.power_cuts_leave_one_set_or_a_journal PROPERTIES LABELS "importer;slow" TIMEOUT 300
                     SKIP_RETURN_CODE 77)

# Every fault says what it is: errors injected by strace at each call in turn of the calls an
# import depends on, over a first import and over the run that finishes a swap; a table of each
# message and what --out held. About a thousand runs, so the ci build's alone.
add_test(NAME importer.faults_are_named_as_themselves
  COMMAND sh -c "command -v python3 >/dev/null || { echo 'SKIPPED: python3 is not installed'; exit 77; }; exec python3 \"$0\" \"$@\""
          ${CMAKE_CURRENT_SOURCE_DIR}/shell/check-importer-faults $<TARGET_FILE:sprite-import> ${PROJECT_SOURCE_DIR})
set_tests_properties(importer.faults_are_named_as_themselves PROPERTIES LABELS "importer;slow;once" TIMEOUT 900
                     SKIP_RETURN_CODE 77)

# A signal at any moment ends the run as --help says: SIGTERM sent at each call in turn of an
# import over another set and over itself; by the signal after one line saying what was left,
# never swallowed.
add_test(NAME importer.signals_at_every_call_end_the_run_as_help_says
  COMMAND sh -c "command -v python3 >/dev/null || { echo 'SKIPPED: python3 is not installed'; exit 77; }; exec python3 \"$0\" \"$@\""
          ${CMAKE_CURRENT_SOURCE_DIR}/shell/check-importer-signals $<TARGET_FILE:sprite-import> ${PROJECT_SOURCE_DIR})
set_tests_properties(importer.signals_at_every_call_end_the_run_as_help_says PROPERTIES LABELS "importer;slow;once"
                     TIMEOUT 600 SKIP_RETURN_CODE 77)
