// Fuzzes the argument parser: whatever the command line, the reading gives one
// outcome, a parser error has the fixed layout, and reading twice agrees.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/args.hpp"
#include "cli/messages.hpp"
#include "shared/utf8.hpp"

namespace {

using namespace tintcast::cli;

[[noreturn]] void broken(const char* invariant, const std::string& detail = {}) {
  std::fprintf(stderr, "invariant broken: %s\n%s\n", invariant, detail.c_str());
  std::abort();
}

void require(bool ok, const char* invariant, const std::string& detail = {}) {
  if (!ok) broken(invariant, detail);
}

// Control bytes that stand for what the reading rules turn on, so mutation
// reaches hyphens, "=" and ill-formed UTF-8 far more often than by chance.
std::string_view token(unsigned char byte) {
  switch (byte) {
    case 0x01: return "-";
    case 0x02: return "--";
    case 0x03: return "=";
    case 0x04: return "\xff";          // never part of UTF-8
    case 0x05: return "\xc3";          // a lead byte with nothing after it
    case 0x06: return "\xed\xa0\x80";  // an encoded surrogate
    case 0x07: return "--name";
    case 0x08: return "-n";
    default: return {};
  }
}

// The input is argument zero, then the arguments, separated by NUL bytes;
// two NULs in a row make an empty argument.
std::vector<std::string> split(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      words.emplace_back();
    } else if (std::string_view t = token(data[i]); !t.empty()) {
      words.back() += t;
    } else {
      words.back() += static_cast<char>(data[i]);
    }
  }
  return words;
}

constexpr std::string_view kIds[] = {"list", "name", "form", "no-title", "shiny", "big", "random", "help", "version"};

bool same_error(const std::optional<ParseError>& a, const std::optional<ParseError>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || (a->kind == b->kind && a->arg == b->arg && a->suggestion == b->suggestion &&
                a->recognised == b->recognised);
}

bool same(const ParseOutcome& a, const ParseOutcome& b) {
  if (a.status != b.status || !same_error(a.error, b.error)) return false;
  for (std::string_view id : kIds) {
    if (a.args.given(id) != b.args.given(id) || a.args.value(id) != b.args.value(id)) return false;
  }
  return true;
}

bool borrowed_from(std::string_view value, const std::vector<std::string_view>& args) {
  for (std::string_view arg : args) {
    if (value.data() >= arg.data() && value.data() + value.size() <= arg.data() + arg.size()) return true;
  }
  return false;
}

// The description's opening for each kind of error.
std::string_view description_start(ParseErrorKind kind) {
  switch (kind) {
    case ParseErrorKind::UnexpectedArgument: return "Found argument '";
    case ParseErrorKind::MissingValue:
    case ParseErrorKind::RepeatedArgument: return "The argument '--";
    case ParseErrorKind::InvalidUtf8: return "Invalid UTF-8 was detected in one or more arguments\n";
  }
  return "?";
}

void check_plain_message(const ParseError& error, const std::string& message, std::string_view invocation) {
  require(message.starts_with("error: "), "message starts with \"error: \"", message);
  std::string_view description = std::string_view(message).substr(7);
  require(description.starts_with(description_start(error.kind)), "the description matches the kind", message);
  require(error.kind != ParseErrorKind::InvalidUtf8 || error.arg.empty(),
          "ill-formed UTF-8 shows no argument", message);
  require(error.suggestion == nullptr ||
              message.find("\n\tDid you mean --" + std::string(error.suggestion->long_name) + "?\n\nUSAGE:\n") !=
                  std::string::npos,
          "a suggestion has its line", message);
  require(error.suggestion == nullptr || error.kind == ParseErrorKind::UnexpectedArgument,
          "only an undeclared argument gets a suggestion", message);
  require(message.find("\nUSAGE:\n    " + std::string(invocation)) != std::string::npos,
          "usage line with the invocation", message);
  require(message.ends_with("\n\nFor more information try --help\n"), "message ends with the --help line", message);
}

// The message with the colour sequences the parser adds taken out again.
std::string without_colour(std::string_view text) {
  static constexpr std::string_view kSequences[] = {"\x1b[1;31m", "\x1b[33m", "\x1b[32m", "\x1b[0m"};
  std::string plain;
  for (std::size_t i = 0; i < text.size();) {
    bool skipped = false;
    for (std::string_view seq : kSequences) {
      if (text.substr(i).starts_with(seq)) {
        i += seq.size();
        skipped = true;
        break;
      }
    }
    if (!skipped) plain += text[i++];
  }
  return plain;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> words = split(data, size);
  const AppSpec& app = tintcast_app();

  // Argument zero: the invocation is the application name or one path
  // component of it, never something made up.
  const std::string_view invocation = invocation_name(words[0].c_str(), app.name);
  if (invocation != app.name) {
    require(!invocation.empty() && invocation != "." && invocation != "..", "invocation is a real component");
    require(invocation.find('/') == std::string_view::npos, "invocation holds no '/'");
    require(tintcast::is_valid_utf8(invocation), "invocation is UTF-8");
    require(words[0].find(invocation) != std::string::npos, "invocation comes from argument zero");
  }

  std::vector<std::string_view> args(words.begin() + 1, words.end());
  const ParseOutcome outcome = parse_args(app, args);

  require((outcome.status == ParseStatus::Error) == outcome.error.has_value(),
          "an error exactly when the status is Error");
  require(same(outcome, parse_args(app, args)), "reading twice gives the same outcome");

  std::string plain;
  if (outcome.error) {
    plain = error_message(app, *outcome.error, invocation, false);
    check_plain_message(*outcome.error, plain, invocation);
  }

  if (outcome.status == ParseStatus::Parsed) {
    for (const ArgSpec& declared : app.args) {
      const auto value = outcome.args.value(declared.id);
      if (declared.kind == ArgKind::Flag || !outcome.args.given(declared.id)) {
        require(!value, "only a given option has a value");
        continue;
      }
      require(value.has_value(), "a given option has its value");
      require(tintcast::is_valid_utf8(*value), "values are UTF-8");
      require(value->empty() || borrowed_from(*value, args), "values are borrowed from the arguments");
    }
  }

  // The coloured message is the plain one with colour around some pieces,
  // and colour changes nothing else.
  bool escape_free = invocation.find('\x1b') == std::string_view::npos;
  for (std::string_view arg : args) escape_free = escape_free && arg.find('\x1b') == std::string_view::npos;
  if (outcome.error && escape_free) {
    const std::string coloured = error_message(app, *outcome.error, invocation, true);
    require(coloured.starts_with("\x1b[1;31merror:\x1b[0m "), "coloured \"error:\"", coloured);
    require(coloured.ends_with("try \x1b[32m--help\x1b[0m\n"), "coloured --help", coloured);
    require(without_colour(coloured) == plain, "colour only adds sequences", coloured);
  }

  // Help, version, an undeclared argument and ill-formed UTF-8 stop the
  // reading where they stand: nothing after them can change the outcome.
  const bool stops_at_once = outcome.status == ParseStatus::Help || outcome.status == ParseStatus::Version ||
                             (outcome.error && (outcome.error->kind == ParseErrorKind::UnexpectedArgument ||
                                                outcome.error->kind == ParseErrorKind::InvalidUtf8));
  if (stops_at_once) {
    static const std::vector<std::string_view> kTails[] = {{"--bogus"}, {"\xff"}, {"-s", "-s"}, {"--name"}};
    for (const auto& tail : kTails) {
      std::vector<std::string_view> longer = args;
      longer.insert(longer.end(), tail.begin(), tail.end());
      const ParseOutcome extended = parse_args(app, longer);
      require(extended.status == outcome.status && same_error(extended.error, outcome.error),
              "arguments after a stop are never looked at", plain);
    }
  }
  return 0;
}
