// The catalogue listing: names as the walk produces them, then a footer.
#include "listing.hpp"

#include <cstdint>
#include <string>

#include "outcome.hpp"

namespace tintcast {

// Parses the catalogue first, so one that fails to parse stops the run before any name is written;
// the total is counted during the walk and so matches the lines above it.
void list_pokemon(Output& out, std::string_view catalogue_text) {
  auto parsed = parse_catalogue(catalogue_text);
  if (auto* error = std::get_if<ShowError>(&parsed)) fatal_show_error(*error);

  std::int32_t count = 0;
  walk_listed_names(std::get<0>(parsed)->root(), [&](std::string_view name) {
    out.write_together(name, "\n", {});
    ++count;
  });
  std::string footer = "-------------------\nTotal: ";
  footer += std::to_string(count);
  footer +=
      " Pok\xC3\xA9mons\n"
      "Use the --name flag to view a specific Pok\xC3\xA9mon\n"
      "Tip: Use `grep` to search for a specific Pok\xC3\xA9mon\n";
  // The footer may still be queued in `out`; the caller has to flush, as run does after dispatch.
  out.write(footer);
}

}  // namespace tintcast
