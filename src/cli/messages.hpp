// Everything users see of the parser, rendered from the argument table and the
// parse result: the help screen, the version line, and the error messages with
// their usage text, suggestion line and colour. Main decides the colour.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/arg_table.hpp"
#include "cli/args.hpp"

namespace tintcast::cli {

// The help screen, exactly the bytes to write: name and version, about text,
// usage, then FLAGS and OPTIONS sorted by identifier with help texts aligned
// at (longest display form + 12) and wrapped for 120 columns; it ends with
// one line feed after the last line. No colour.
std::string help_screen(const AppSpec& app, std::string_view invocation);

// Name, a space, version, line feed: "tintcast \n".
std::string version_line(const AppSpec& app);

// "{invocation} [FLAGS] [OPTIONS]" when nothing is recognised, otherwise the
// invocation and, per distinct argument in byte order of identifiers, a space
// and its display form.
std::string usage_text(const AppSpec& app, std::string_view invocation,
                       std::span<const ArgSpec* const> recognised);

// The complete message for standard error, final line feed included.
// With `colour`: "error:" bold red, the argument yellow, the suggestion's "--"
// and name and the final "--help" green, each piece closed by "\e[0m".
std::string error_message(const AppSpec& app, const ParseError& error, std::string_view invocation,
                          bool colour);

// True when parser errors are to be coloured: standard error is a terminal and
// TERM is unset or anything but exactly "dumb". Main passes isatty(2) and
// getenv("TERM").
bool want_colour(bool stderr_is_tty, const char* term);

}  // namespace tintcast::cli
