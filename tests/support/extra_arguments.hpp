// tintcast's argument table with a flag and an option added, for the tests that show an argument
// declared once reaching every shell's completions: the writer's unit test, and the scripts
// written from it that the shells are driven with.
#pragma once

#include <array>
#include <vector>

#include "cli/arg_table.hpp"

namespace tintcast::testing {

// Help texts that hold what each shell's quoting must carry: quotes, a backslash, brackets, a
// colon, "$" and a backquote.
inline constexpr std::array<cli::ArgSpec, 2> kExtraArgs{{
    {"zap", 'z', "zap", cli::ArgKind::Flag, "", "Zap it's \"odd\" [x]: \\ $HOME `pwd`"},
    {"colour", 'c', "colour", cli::ArgKind::Option, "COLOUR: [a-z]", "Paint in 'a' colour ]["},
}};

// tintcast's application with kExtraArgs after its own seven.
inline const cli::AppSpec& extra_app() {
  static const std::vector<cli::ArgSpec> args = [] {
    std::vector<cli::ArgSpec> all(cli::tintcast_app().args.begin(), cli::tintcast_app().args.end());
    all.insert(all.end(), kExtraArgs.begin(), kExtraArgs.end());
    return all;
  }();
  static const cli::AppSpec app{cli::tintcast_app().name, cli::tintcast_app().version, cli::tintcast_app().about, args};
  return app;
}

}  // namespace tintcast::testing
