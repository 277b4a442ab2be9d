# The man page as installed: man/tintcast.1.in with its options' entries
# written from tintcast's argument table, as the completions are, so the page
# names the options the parser reads, each with its help text. It lands in
# the build tree (man/tintcast.1), written again when the template or the
# writer changes (with it, the argument table it is linked with).
set(TINTCAST_MAN_PAGE "${CMAKE_BINARY_DIR}/man/tintcast.1")
add_custom_command(
  OUTPUT "${TINTCAST_MAN_PAGE}"
  COMMAND ${TINTCAST_WRITE_MAN_PAGE} "${PROJECT_SOURCE_DIR}/man/tintcast.1.in" "${TINTCAST_MAN_PAGE}"
  DEPENDS ${TINTCAST_WRITE_MAN_PAGE} ${TINTCAST_WRITE_COMPLETIONS_DEPENDS} "${PROJECT_SOURCE_DIR}/man/tintcast.1.in"
  COMMENT "Writing the man page's options from tintcast's argument table"
  VERBATIM)
add_custom_target(man-page ALL DEPENDS "${TINTCAST_MAN_PAGE}")
