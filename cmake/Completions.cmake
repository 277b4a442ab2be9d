# The shell completions as installed: each template in completions/ filled
# with the arguments of tintcast's argument table and the generations of the
# data set's table, so they offer what this build of tintcast reads and has.
# They land in the build tree (completions/), written again when a template or
# the writer changes (with it, the argument table it is linked with) and
# whenever the data are embedded again: the embedding step touches
# embedded_data.cpp each time it runs, and it runs whenever generations.json
# changes, after checking the table.
set(TINTCAST_COMPLETIONS_DIR "${CMAKE_BINARY_DIR}/completions")
set(tintcast_completion_scripts tintcast.bash _tintcast tintcast.fish)
set(tintcast_completion_sources "")
set(tintcast_completion_outputs "")
foreach(script ${tintcast_completion_scripts})
  list(APPEND tintcast_completion_sources "${PROJECT_SOURCE_DIR}/completions/${script}.in")
  list(APPEND tintcast_completion_outputs "${TINTCAST_COMPLETIONS_DIR}/${script}")
endforeach()

add_custom_command(
  OUTPUT ${tintcast_completion_outputs}
  COMMAND ${TINTCAST_WRITE_COMPLETIONS} "${TINTCAST_DATA_DIR}/generations.json" "${PROJECT_SOURCE_DIR}/completions"
          "${TINTCAST_COMPLETIONS_DIR}"
  DEPENDS ${TINTCAST_WRITE_COMPLETIONS} ${TINTCAST_WRITE_COMPLETIONS_DEPENDS} ${tintcast_completion_sources} "${TINTCAST_GENERATED_DIR}/embedded_data.cpp"
  COMMENT "Writing the shell completions for tintcast's arguments and the generations of ${TINTCAST_DATA_DIR}"
  VERBATIM)
add_custom_target(completions ALL DEPENDS ${tintcast_completion_outputs})
