// Reads a command line against an argument table: what was given, or help,
// version, or the error as a value for the messages module to render.
//
// Written for the purpose rather than taken from a library: no C++ argument
// library reproduces tintcast's reading rules, help screen and error messages
// to the byte (clap-2-style wording and colours, "Did you mean" suggestions by
// Jaro-Winkler similarity, usage text built from the arguments recognised so
// far). The parser works over a plain array of strings and returns help,
// version and errors as values, so it is unit-tested without a process; the
// words users see are all in cli/messages.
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

#include "cli/arg_table.hpp"

namespace tintcast::cli {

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

enum class ParseErrorKind { UnexpectedArgument, MissingValue, RepeatedArgument, InvalidUtf8 };

// Why a command line was rejected, with what its message needs.
struct ParseError {
  ParseErrorKind kind;
  std::string arg;                      // as displayed between the quotes; empty for InvalidUtf8
  const ArgSpec* suggestion = nullptr;  // for the "Did you mean" line, or none
  // What the usage line lists: the arguments recognised before the error, in
  // order of first appearance, then the suggestion when there is one.
  std::vector<const ArgSpec*> recognised;
};

struct ParseOutcome {
  ParseStatus status;
  ParsedArgs args;                  // what was read (complete only for Parsed)
  std::optional<ParseError> error;  // exactly when status is Error
};

// Reads `args` (the arguments after argument zero) left to right by the rules above.
ParseOutcome parse_args(const AppSpec& app, std::span<const std::string_view> args);

// Last path component of argument zero as a path (trailing "/" and "."
// components do not count, so "/usr/bin/" gives "bin"), or `app_name` when
// argv0 is null, has no last component ("", "/", ".", a last ".."), or that
// component is not valid UTF-8.
std::string_view invocation_name(const char* argv0, std::string_view app_name);

}  // namespace tintcast::cli
