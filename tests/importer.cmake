# The importer as a user feature: a picture set of one's own, imported, built
# into a binary of its own and shown; bad inputs refused.
add_test(NAME importer.own_sprites
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/shell/check-own-sprites $<TARGET_FILE:sprite-import> ${PROJECT_SOURCE_DIR})
set_tests_properties(importer.own_sprites PROPERTIES LABELS importer TIMEOUT 600)

# What the importer refuses, one table: the message, status 1, --out untouched and
# nothing written beside it; and interrupted or killed runs cleaning up after themselves.
add_test(NAME importer.refusals
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/shell/check-importer-refusals $<TARGET_FILE:sprite-import> ${PROJECT_SOURCE_DIR})
set_tests_properties(importer.refusals PROPERTIES LABELS importer TIMEOUT 300)
