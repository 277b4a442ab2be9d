// Builds the texts the parser shows: help screen, version line, usage text
// and error messages, to the byte.
#include "cli/messages.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "shared/utf8.hpp"

namespace tintcast::cli {
namespace {

constexpr std::size_t kScreenWidth = 120;
constexpr std::string_view kBoldRed = "\x1b[1;31m";
constexpr std::string_view kYellow = "\x1b[33m";
constexpr std::string_view kGreen = "\x1b[32m";
constexpr std::string_view kReset = "\x1b[0m";

// Each call closes its own colour, so pieces can be joined in any order without one colour running
// into the next.
void append_painted(std::string& out, std::string_view start, std::string_view text, bool colour) {
  if (colour) out += start;
  out += text;
  if (colour) out += kReset;
}

bool by_id(const ArgSpec* a, const ArgSpec* b) { return a->id < b->id; }

// The description of an error about one argument: the text on either side of it.
struct Wording {
  std::string_view before;
  std::string_view after;
};

Wording wording(ParseErrorKind kind) {
  switch (kind) {
    case ParseErrorKind::MissingValue: return {"The argument '", "' requires a value but none was supplied"};
    case ParseErrorKind::RepeatedArgument:
      return {"The argument '", "' was provided more than once, but cannot be used multiple times"};
    case ParseErrorKind::UnexpectedArgument:
    case ParseErrorKind::InvalidUtf8: break;
  }
  // Reached for an unexpected argument; error_message() handles InvalidUtf8 itself and never asks
  // for its wording.
  return {"Found argument '", "' which wasn't expected, or isn't valid in this context"};
}

// Greedy fill at spaces into lines of at most `width` characters; a word
// longer than the width is cut at the width.
std::vector<std::string> wrap(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t line_chars = 0;
  bool line_open = false;
  std::size_t start = 0;
  // Running up to and including the size gives an empty text one empty line, and makes a trailing
  // space produce a last, empty word. Empty words between double spaces are joined like others, so
  // those spaces survive within a line.
  while (start <= text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(start, end - start);
    std::size_t word_chars = count_chars(word);
    if (line_open && line_chars + 1 + word_chars <= width) {
      line += ' ';
      line += word;
      line_chars += 1 + word_chars;
    } else {
      if (line_open) lines.push_back(std::move(line));
      // With a width of 10, a word of 25 characters yields two full lines, and the remaining 5
      // characters open the line that later words may join. A word of exactly 10 is not cut.
      while (word_chars > width) {
        std::size_t cut = 0;
        for (std::size_t n = 0; n < width; ++n) {
          // Advances by whole characters, so a multi-byte one is never split. An ill-formed byte
          // has length 0 and is taken as one character, which matches how count_chars counts it.
          cut += std::max<std::size_t>(1, utf8_sequence_length(word, cut));
        }
        lines.emplace_back(word.substr(0, cut));
        word.remove_prefix(cut);
        word_chars -= width;
      }
      line = std::string(word);
      line_chars = word_chars;
      line_open = true;
    }
    start = end + 1;
  }
  if (line_open) lines.push_back(std::move(line));
  return lines;
}

// One section ("FLAGS:" or "OPTIONS:") of the help screen.
void append_section(std::string& out, std::string_view title, std::vector<const ArgSpec*> args) {
  std::sort(args.begin(), args.end(), by_id);
  std::size_t longest = 0;
  for (const ArgSpec* arg : args) longest = std::max(longest, count_chars(display_form(*arg)));
  // The 12 is 4 for the indent, 4 for the short form or its blanks, and a gap of 4 after the
  // longest entry. With a longest form of 13 the column is 25, so an entry with a form of 7 gets
  // 10 spaces of padding.
  const std::size_t column = longest + 12;

  out += title;
  out += '\n';
  for (const ArgSpec* arg : args) {
    std::string entry = "    ";
    if (arg->short_name != '\0') {
      entry += '-';
      entry += arg->short_name;
      entry += ", ";
    } else {
      entry += "    ";
    }
    entry += display_form(*arg);
    // The subtraction cannot wrap below zero, since the entry so far is at most longest + 8
    // characters wide.
    entry.append(column - count_chars(entry), ' ');

    const std::size_t help_chars = count_chars(arg->help);
    // The second test keeps kScreenWidth - column above zero, as wrap() needs; when the column is
    // at or past the screen edge the help text is written unwrapped. At column 25 the lines get 95
    // characters.
    if (column + help_chars >= kScreenWidth && column < kScreenWidth) {
      const std::vector<std::string> lines = wrap(arg->help, kScreenWidth - column);
      for (std::size_t k = 0; k < lines.size(); ++k) {
        // The first line already follows the padding above, so only continuation lines need the
        // indent.
        if (k != 0) entry.append(column, ' ');
        entry += lines[k];
        entry += '\n';
      }
    } else {
      entry += arg->help;
      entry += '\n';
    }
    out += entry;
  }
}

}  // namespace

std::string usage_text(const AppSpec& app, std::string_view invocation,
                       std::span<const ArgSpec* const> recognised) {
  std::string usage(invocation);
  if (recognised.empty()) {
    usage += " [FLAGS]";  // help and version are always there
    const bool has_options = std::any_of(app.args.begin(), app.args.end(), [](const ArgSpec& arg) {
      return arg.kind == ArgKind::Option;
    });
    if (has_options) usage += " [OPTIONS]";
    return usage;
  }
  std::vector<const ArgSpec*> sorted(recognised.begin(), recognised.end());
  std::sort(sorted.begin(), sorted.end(), by_id);
  // std::unique removes neighbours only, so it depends on the sort above using the same key, the
  // id.
  sorted.erase(std::unique(sorted.begin(), sorted.end(),
                           [](const ArgSpec* a, const ArgSpec* b) { return a->id == b->id; }),
               sorted.end());
  for (const ArgSpec* arg : sorted) {
    usage += ' ';
    usage += display_form(*arg);
  }
  return usage;
}

std::string help_screen(const AppSpec& app, std::string_view invocation) {
  std::vector<const ArgSpec*> flags;
  std::vector<const ArgSpec*> options;
  for (const ArgSpec* arg : declared_args(app)) {
    (arg->kind == ArgKind::Flag ? flags : options).push_back(arg);
  }

  std::string out;
  out += app.name;
  out += ' ';
  out += app.version;
  out += '\n';
  if (!app.about.empty()) {
    out += app.about;
    out += '\n';
  }
  out += "\nUSAGE:\n    ";
  // Passing an empty list selects the general form with [FLAGS] and, where options exist,
  // [OPTIONS].
  out += usage_text(app, invocation, {});
  out += "\n\n";
  append_section(out, "FLAGS:", flags);
  // The flags section needs no such test because help and version are among the declared flags.
  if (!options.empty()) {
    out += '\n';
    append_section(out, "OPTIONS:", options);
  }
  return out;
}

std::string version_line(const AppSpec& app) {
  std::string line(app.name);
  line += ' ';
  line += app.version;
  line += '\n';
  return line;
}

std::string error_message(const AppSpec& app, const ParseError& error, std::string_view invocation,
                          bool colour) {
  std::string out;
  append_painted(out, kBoldRed, "error:", colour);
  out += ' ';
  // The offending bytes are not quoted, so the message stays valid text on any terminal.
  if (error.kind == ParseErrorKind::InvalidUtf8) {
    out += "Invalid UTF-8 was detected in one or more arguments";
  } else {
    const Wording words = wording(error.kind);
    out += words.before;
    append_painted(out, kYellow, error.arg, colour);
    out += words.after;
  }
  // A typed "--shiney" is quoted as the argument, "--shiny" is offered here, and the usage below
  // lists --shiny too, because the parser appended it to the recognised arguments.
  if (error.suggestion != nullptr) {
    out += "\n\tDid you mean ";
    append_painted(out, kGreen, "--", colour);
    append_painted(out, kGreen, error.suggestion->long_name, colour);
    out += '?';
  }
  out += "\n\nUSAGE:\n    ";
  out += usage_text(app, invocation, error.recognised);
  out += "\n\nFor more information try ";
  append_painted(out, kGreen, "--help", colour);
  out += '\n';
  return out;
}

bool want_colour(bool stderr_is_tty, const char* term) {
  // The null test has to come first, as strcmp must not receive a null pointer. An empty TERM, or
  // one that merely starts with "dumb", still allows colour.
  return stderr_is_tty && (term == nullptr || std::strcmp(term, "dumb") != 0);
}

}  // namespace tintcast::cli
