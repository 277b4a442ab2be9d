// tintcast's command line: the declared arguments and the parser that reads them.
//
// Written for the purpose rather than taken from a library: no C++ argument
// library reproduces tintcast's reading rules, help screen and error messages
// to the byte (clap-2-style wording and colours, "Did you mean" suggestions by
// Jaro-Winkler similarity, usage text built from the arguments recognised so
// far). The parser works over a plain array of strings and returns help,
// version and errors as results, so it is unit-tested without a process.
//
// Reading rules, left to right over the arguments after argument zero:
// - "--name" / "--name=v" / "--name v": long form. All leading hyphens are
//   taken off and the name ends at the first "="; "=" characters at the start
//   of an attached value are dropped ("--name==x" gives "x"). A flag written
//   with an attached value ("--shiny=yes") counts as the flag.
// - "-sbn v" / "-npikachu" / "-n=pikachu": short form, letters read one by
//   one; an option letter takes the rest of the argument ("=" at its start
//   dropped) or, when nothing follows it, the next argument.
// - A value taken from the next argument: that argument, unless it begins with
//   "-" and is longer than one character; then it is read as an argument of
//   its own and the option stays without a value. A lone "-" is a value.
// - A lone "--" ends the options; the next argument is rejected as an
//   unexpected positional word (there are none declared).
// - "-h"/"--help" and "-V"/"--version" act as soon as they are read, also
//   inside a group and where a value was expected; later arguments are never
//   looked at.
// - An undeclared argument or a positional word stops the reading at once.
//   After the last argument: an option left without a value by the last
//   argument read; then, in order of first appearance on the command line,
//   an option that never got a value or an argument given more than once.
//
// Arguments that are not valid UTF-8: every value the program uses is text,
// so reading stops with an error of its own, laid out like the other parser
// messages: "error: Invalid UTF-8 was detected in one or more arguments",
// no suggestion line, and the usage text built from what was recognised
// before it. Reading goes in text order and stops at the first ill-formed
// byte it reaches: the name of a long argument is read before its attached
// text ("--name=\xff" has recognised --name, "--bogus=\xff" is an undeclared
// argument), the letters of a short group one by one ("-s\xff" has recognised
// --shiny, "-h\xff" shows the help). An argument after "-h" is never looked at.
// Nothing is converted lossily and nothing crashes.
#pragma once

#include <optional>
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

// What was given: per declared argument, whether present and (options) its
// value, borrowed from the strings handed to parse_args; ids are borrowed
// from the AppSpec. Unknown ids are simply not given.
class ParsedArgs {
 public:
  bool given(std::string_view id) const;
  std::optional<std::string_view> value(std::string_view id) const;

 private:
  struct Entry {
    std::string_view id;
    std::optional<std::string_view> value;
  };
  std::vector<Entry> entries_;  // one per argument given, in order of first appearance

  friend class ArgReader;  // the parser in args.cpp fills entries_
};

enum class ParseStatus { Parsed, Help, Version, Error };

struct ParseOutcome {
  ParseStatus status;
  ParsedArgs args;            // what was read (complete only for Parsed)
  std::string error_message;  // for Error: the complete text for stderr, final line feed included
};

// Reads `args` (the arguments after argument zero) left to right by the rules
// above. `invocation` goes into usage lines; `colour` paints error messages.
ParseOutcome parse_args(const AppSpec& app, std::span<const std::string_view> args,
                        std::string_view invocation, bool colour);

// Last path component of argument zero as a path (trailing "/" and "."
// components do not count, so "/usr/bin/" gives "bin"), or `app_name` when
// argv0 is null, has no last component ("", "/", ".", a last ".."), or that
// component is not valid UTF-8.
std::string_view invocation_name(const char* argv0, std::string_view app_name);

// True when parser errors are to be coloured: standard error is a terminal and
// TERM is unset or anything but exactly "dumb". Main passes isatty(2) and
// getenv("TERM").
bool want_colour(bool stderr_is_tty, const char* term);

}  // namespace tintcast::cli
