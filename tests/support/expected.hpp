// Texts the program must print to the byte, written out once for the unit
// tests and the end-to-end tests alike.
#pragma once

#include <string>
#include <vector>

namespace tintcast::testing {

// The lines of the help screen, each without its line feed.
inline std::vector<std::string> expected_help_lines(const std::string& invocation = "tintcast") {
  const std::string indent(33, ' ');
  return {
      "tintcast ",
      "CLI utility to print out unicode image of a pokemon in your shell",
      "",
      "USAGE:",
      "    " + invocation + " [FLAGS] [OPTIONS]",
      "",
      "FLAGS:",
      "    -b, --big         Show a larger version of the sprite",
      "    -h, --help        Prints help information",
      "    -l, --list        Print list of all pokemon",
      "        --no-title    Do not display pokemon name",
      "    -s, --shiny       Show the shiny version of the pokemon instead",
      "    -V, --version     Prints version information",
      "",
      "OPTIONS:",
      "    -f, --form <FORM>            Show an alternate form of a pokemon",
      "    -n, --name <POKEMON NAME>    Select pokemon by name. Generally spelled like in the games.",
      "    -r, --random <GENERATION>    Show a random pokemon. This flag can optionally be followed by a "
      "generation number or",
      indent + "range (1-8) to show random pokemon from a specific generation or range of generations.",
      indent + "The generations can be provided as a continuous range (eg. 1-3) or as a list of",
      indent + "generations (1,3,6)",
  };
}

// Each line followed by a line feed.
inline std::string join_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The whole help screen as written to standard output.
inline std::string expected_help_screen(const std::string& invocation = "tintcast") {
  return join_lines(expected_help_lines(invocation));
}

// The four lines after the names of a listing, for a total of `count`.
inline std::string listing_footer(long count) {
  return "-------------------\nTotal: " + std::to_string(count) +
         " Pok\xC3\xA9mons\n"
         "Use the --name flag to view a specific Pok\xC3\xA9mon\n"
         "Tip: Use `grep` to search for a specific Pok\xC3\xA9mon\n";
}

}  // namespace tintcast::testing
