// What users see of the parser: the help screen, the version line, and the
// error messages with their usage text and suggestion line.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/args.hpp"

namespace tintcast::cli {

// The help screen, exactly the bytes to write: name and version, about text,
// usage, then FLAGS and OPTIONS sorted by identifier with help texts aligned
// at (longest display form + 12) and wrapped for 120 columns; it ends with
// one line feed after the last line. No colour.
std::string help_screen(const AppSpec& app, std::string_view invocation);

// Name, a space, version, line feed: "tintcast \n".
std::string version_line(const AppSpec& app);

// "--" and the long name, and for an option " <VALUE NAME>".
std::string display_form(const ArgSpec& arg);

// "{invocation} [FLAGS] [OPTIONS]" when nothing is recognised, otherwise the
// invocation and, per distinct argument in byte order of identifiers, a space
// and its display form.
std::string usage_text(const AppSpec& app, std::string_view invocation,
                       std::span<const ArgSpec* const> recognised);

enum class ParseErrorKind { UnexpectedArgument, MissingValue, RepeatedArgument, InvalidUtf8 };

struct ParseError {
  ParseErrorKind kind;
  std::string arg;         // as shown between the quotes; unused for InvalidUtf8
  std::string suggestion;  // long name for the "Did you mean" line, or empty
  std::string usage;       // the usage text
};

// The complete message for standard error, final line feed included.
// With `colour`: "error:" bold red, the argument yellow, the suggestion's "--"
// and name and the final "--help" green, each piece closed by "\e[0m".
std::string error_message(const ParseError& error, bool colour);

}  // namespace tintcast::cli
