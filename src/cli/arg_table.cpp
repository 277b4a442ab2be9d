// tintcast's declared arguments, and what every application's table implies:
// the parser's own two flags after the declared ones, and the display form.
#include "cli/arg_table.hpp"

#include <array>

namespace tintcast::cli {
namespace {

constexpr std::string_view kRandomHelp =
    "Show a random pokemon. This flag can optionally be followed by a generation number or "
    "range (1-8) to show random pokemon from a specific generation or range of generations. "
    "The generations can be provided as a continuous range (eg. 1-3) or as a list of "
    "generations (1,3,6)";

constexpr std::array<ArgSpec, 7> kTintcastArgs{{
    {"list", 'l', "list", ArgKind::Flag, "", "Print list of all pokemon"},
    {"name", 'n', "name", ArgKind::Option, "POKEMON NAME",
     "Select pokemon by name. Generally spelled like in the games."},
    {"form", 'f', "form", ArgKind::Option, "FORM", "Show an alternate form of a pokemon"},
    {"no-title", '\0', "no-title", ArgKind::Flag, "", "Do not display pokemon name"},
    {"shiny", 's', "shiny", ArgKind::Flag, "", "Show the shiny version of the pokemon instead"},
    {"big", 'b', "big", ArgKind::Flag, "", "Show a larger version of the sprite"},
    {"random", 'r', "random", ArgKind::Option, "GENERATION", kRandomHelp},
}};

}  // namespace

std::vector<const ArgSpec*> declared_args(const AppSpec& app) {
  std::vector<const ArgSpec*> all;
  all.reserve(app.args.size() + 2);
  for (const ArgSpec& arg : app.args) all.push_back(&arg);
  all.push_back(&kHelpArg);
  all.push_back(&kVersionArg);
  return all;
}

const AppSpec& tintcast_app() {
  static const AppSpec app{"tintcast", "",
                           "CLI utility to print out unicode image of a pokemon in your shell",
                           kTintcastArgs};
  return app;
}

std::string display_form(const ArgSpec& arg) {
  std::string form = "--";
  form += arg.long_name;
  if (arg.kind == ArgKind::Option) {
    form += " <";
    form += arg.value_name;
    form += '>';
  }
  return form;
}

}  // namespace tintcast::cli
