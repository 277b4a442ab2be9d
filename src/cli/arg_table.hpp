// The argument table: what an application declares (its name, about text and
// arguments) and tintcast's own declarations. The parser reads a command line
// against it and the messages describe it; it depends on neither.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tintcast::cli {

enum class ArgKind { Flag, Option };

// One declared argument; `short_name` is '\0' when the argument has no short
// form. Every argument has a long name; `value_name` is used by options only.
struct ArgSpec {
  std::string_view id;
  char short_name;
  std::string_view long_name;
  ArgKind kind;
  std::string_view value_name;
  std::string_view help;
};

// The application as the parser and the help screen see it.
struct AppSpec {
  std::string_view name;
  std::string_view version;
  std::string_view about;
  std::span<const ArgSpec> args;
};

// The two flags the parser adds after the application's own arguments.
inline constexpr ArgSpec kHelpArg{"help", 'h', "help", ArgKind::Flag, "", "Prints help information"};
inline constexpr ArgSpec kVersionArg{"version", 'V', "version", ArgKind::Flag, "",
                                     "Prints version information"};

// The application's arguments in order of definition, then help and version.
std::vector<const ArgSpec*> declared_args(const AppSpec& app);

// tintcast's name, empty version, about text and seven arguments in order of
// definition, shared by main and the tests.
const AppSpec& tintcast_app();

// How an argument is shown in the help screen and in parser errors: "--" and
// the long name, and for an option " <VALUE NAME>".
std::string display_form(const ArgSpec& arg);

}  // namespace tintcast::cli
