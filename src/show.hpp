// Showing one catalogue entry by name: the only place a sprite is written.
#pragma once

#include <optional>
#include <string_view>

#include "catalogue.hpp"
#include "outcome.hpp"
#include "output.hpp"
#include "sprite_store.hpp"

namespace tintcast {

// Where a show operation reads its data and writes its output, and how a user
// error ends the process; the defaults are the compiled-in data, standard
// output and the real exit, tests bring their own.
struct ShowContext {
  Output* out = &stdout_output();
  std::string_view catalogue_text = builtin_catalogue_text();
  const SpriteStore* store = &builtin_sprite_store();
  ProcessEnd end = &end_process;
};

// Checks `name` (and `form`, when given) against the catalogue, prints the
// title line when asked, then the sprite; user errors end the process with 1.
std::optional<ShowError> show_pokemon_by_name(std::string_view name, bool show_title, bool shiny, bool big,
                                              std::optional<std::string_view> form,
                                              const ShowContext& context = {});

// Writes the text at `path` followed by a line feed, or gives the not-found
// error without writing anything; a text that is not UTF-8 is a fatal stop.
std::optional<ShowError> print_sprite(std::string_view path, const ShowContext& context = {});

}  // namespace tintcast
