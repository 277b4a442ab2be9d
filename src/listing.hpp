// The --list action, apart from main so it can be run on fixture catalogues.
#pragma once

#include <string_view>

#include "catalogue.hpp"
#include "output.hpp"

namespace tintcast {

// Writes every listed name on a line of its own, then the footer with the total.
void list_pokemon(Output& out = stdout_output(), std::string_view catalogue_text = builtin_catalogue_text());

}  // namespace tintcast
