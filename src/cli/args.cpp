// Reads a command line into what was given, or into help, version or the
// error found; also the invocation name.
#include "cli/args.hpp"

#include <algorithm>

#include "cli/similarity.hpp"
#include "shared/utf8.hpp"

namespace tintcast::cli {
namespace {

// A candidate must score strictly above this to be suggested. Typing "shiney" for "shiny" matches
// 5 characters, so Jaro is (5/6 + 5/5 + 5/5) / 3 = 0.944; the common prefix of 4 lifts it to about
// 0.967, which passes.
constexpr double kSuggestionThreshold = 0.8;

std::string_view drop_leading(std::string_view text, char c) {
  while (!text.empty() && text.front() == c) text.remove_prefix(1);
  return text;
}

}  // namespace

bool ParsedArgs::given(std::string_view id) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [id](const Entry& entry) { return entry.id == id; });
}

// An empty result means the id was not given, names a flag, or names an option read without a
// value; given() tells the first case from the other two.
std::optional<std::string_view> ParsedArgs::value(std::string_view id) const {
  for (const Entry& entry : entries_) {
    if (entry.id == id) return entry.value;
  }
  return std::nullopt;
}

// One reading of a command line; keeps what has been recognised so far.
class ArgReader {
 public:
  // Keeps a reference to the spec, so the spec must outlive the reader. Reading adds to seen_ and
  // never clears it, which is why a reader serves one command line.
  explicit ArgReader(const AppSpec& app) : app_(app), declared_(declared_args(app)) {}

  ParseOutcome read(std::span<const std::string_view> args) {
    const ArgSpec* pending = nullptr;  // option waiting for the next argument as its value
    bool options_ended = false;
    for (std::string_view arg : args) {
      if (options_ended) return positional(arg);
      // A lone "-" and an empty string both count as words here: either can fill a waiting option,
      // and with none waiting either one ends in positional().
      const bool new_arg = arg.size() > 1 && arg.front() == '-';
      if (pending != nullptr && !new_arg) {
        if (!is_valid_utf8(arg)) return fail(ParseErrorKind::InvalidUtf8, "");
        set_value(*pending, arg);
        pending = nullptr;
        continue;
      }
      if (arg == "--") {
        options_ended = true;  // an option still waiting stays the last one left without value
        continue;
      }
      // The waiting option gives up its claim but stays in seen_ without a value. "--name --shiny"
      // is therefore reported by the loop in finish(), while "--name --bogus" fails on the
      // undeclared name first.
      pending = nullptr;
      std::optional<ParseOutcome> stop;
      if (arg.starts_with("--")) {
        stop = read_long(arg, pending);
      } else if (new_arg) {
        stop = read_short(arg, pending);
      } else {
        return positional(arg);
      }
      // A filled `stop` ends the reading, be it help, version or an error; an empty one means the
      // argument was absorbed and `pending` says whether it still wants a value.
      if (stop) return std::move(*stop);
    }
    return finish(pending);
  }

 private:
  struct Seen {
    const ArgSpec* arg;
    std::optional<std::string_view> value;
    unsigned count;
  };

  std::optional<ParseOutcome> read_long(std::string_view arg, const ArgSpec*& pending) {
    const std::string_view body = drop_leading(arg, '-');
    const std::size_t eq = body.find('=');
    const std::string_view name = body.substr(0, eq);
    std::optional<std::string_view> attached;
    // Without "=" this stays empty and take() makes an option wait for the next argument.
    // "--name=" attaches an empty text instead, which is a value, so nothing waits.
    if (eq != std::string_view::npos) attached = body.substr(eq + 1);

    // Checked before the lookup because an undeclared name is copied into the error text, which
    // must be valid UTF-8.
    if (!is_valid_utf8(name)) return fail(ParseErrorKind::InvalidUtf8, "");
    const auto found = std::find_if(declared_.begin(), declared_.end(),
                                    [name](const ArgSpec* decl) { return decl->long_name == name; });
    if (found == declared_.end()) {
      const ArgSpec* suggested = suggest(name);
      return fail(ParseErrorKind::UnexpectedArgument, "--" + std::string(name), suggested);
    }
    return take(**found, attached, pending);
  }

  std::optional<ParseOutcome> read_short(std::string_view arg, const ArgSpec*& pending) {
    const std::string_view body = arg.substr(1);
    std::size_t pos = 0;
    while (pos < body.size()) {
      const std::size_t len = utf8_sequence_length(body, pos);
      if (len == 0) return fail(ParseErrorKind::InvalidUtf8, "");
      const std::string_view letter = body.substr(pos, len);
      pos += len;
      // Declared letters are single chars, so a multi-byte character never matches. It is still
      // cut out whole, which puts the complete character into the error text.
      const auto found = std::find_if(declared_.begin(), declared_.end(), [letter](const ArgSpec* decl) {
        return decl->short_name != '\0' && letter.size() == 1 && decl->short_name == letter[0];
      });
      if (found == declared_.end()) {
        return fail(ParseErrorKind::UnexpectedArgument, std::string("-").append(letter));
      }
      if ((*found)->kind == ArgKind::Option) {
        std::optional<std::string_view> rest;
        // For "-npikachu" pos is 1 after the letter and the rest is "pikachu"; for "-n" pos equals
        // the body size, the rest stays empty and take() waits for the next argument.
        if (pos < body.size()) rest = body.substr(pos);
        return take(**found, rest, pending);
      }
      if (auto stop = take(**found, std::nullopt, pending)) return stop;
    }
    return std::nullopt;
  }

  // A declared argument has been read; `attached` is the text written with it.
  std::optional<ParseOutcome> take(const ArgSpec& decl, std::optional<std::string_view> attached,
                                   const ArgSpec*& pending) {
    // Help and version are recognised by address, so the declared list has to point at these very
    // objects. Both return before record(), which keeps them out of seen_ and the parsed result.
    if (&decl == &kHelpArg) return ParseOutcome{ParseStatus::Help, parsed(), std::nullopt};
    if (&decl == &kVersionArg) return ParseOutcome{ParseStatus::Version, parsed(), std::nullopt};
    // Must precede everything below: set_value() only fills an entry that already exists, and
    // fail() lists the argument as recognised only once it is in seen_.
    record(decl);
    if (decl.kind == ArgKind::Flag) {
      // The attached text of a flag is ignored, but it is text all the same.
      if (attached && !is_valid_utf8(*attached)) return fail(ParseErrorKind::InvalidUtf8, "");
      return std::nullopt;
    }
    if (!attached) {
      pending = &decl;
      return std::nullopt;
    }
    // Only the leading run goes: "-n=a=b" attaches "=a=b" and yields the value "a=b".
    const std::string_view value = drop_leading(*attached, '=');
    if (!is_valid_utf8(value)) return fail(ParseErrorKind::InvalidUtf8, "");
    set_value(decl, value);
    return std::nullopt;
  }

  ParseOutcome positional(std::string_view word) {
    if (!is_valid_utf8(word)) return fail(ParseErrorKind::InvalidUtf8, "");
    return fail(ParseErrorKind::UnexpectedArgument, std::string(word));
  }

  ParseOutcome finish(const ArgSpec* pending) {
    // Tested ahead of the loop, so "-s -s --name" reports the missing value of --name and not the
    // repeated flag.
    if (pending != nullptr) return fail(ParseErrorKind::MissingValue, display_form(*pending));
    for (const Seen& seen : seen_) {
      if (seen.arg->kind == ArgKind::Option && !seen.value) {
        return fail(ParseErrorKind::MissingValue, display_form(*seen.arg));
      }
      if (seen.count > 1) return fail(ParseErrorKind::RepeatedArgument, display_form(*seen.arg));
    }
    return ParseOutcome{ParseStatus::Parsed, parsed(), std::nullopt};
  }

  // Candidates: the flags in order of definition, help, version, then the
  // options; the first above the threshold wins unless a later one is higher.
  const ArgSpec* suggest(std::string_view typed) const {
    std::vector<const ArgSpec*> candidates;
    for (const ArgSpec& arg : app_.args) {
      if (arg.kind == ArgKind::Flag) candidates.push_back(&arg);
    }
    candidates.push_back(&kHelpArg);
    candidates.push_back(&kVersionArg);
    for (const ArgSpec& arg : app_.args) {
      if (arg.kind == ArgKind::Option) candidates.push_back(&arg);
    }
    const ArgSpec* best = nullptr;
    double best_score = 0.0;
    for (const ArgSpec* candidate : candidates) {
      const double score = similarity(typed, candidate->long_name);
      if (score > kSuggestionThreshold && (best == nullptr || score > best_score)) {
        best = candidate;
        best_score = score;
      }
    }
    return best;
  }

  void record(const ArgSpec& decl) {
    for (Seen& seen : seen_) {
      if (seen.arg == &decl) {
        ++seen.count;
        return;
      }
    }
    seen_.push_back(Seen{&decl, std::nullopt, 1});
  }

  void set_value(const ArgSpec& decl, std::string_view value) {
    for (Seen& seen : seen_) {
      // The first value stays. "--name a --name b" keeps "a" with a count of 2, and finish() then
      // rejects it as repeated.
      if (seen.arg == &decl && !seen.value) seen.value = value;
    }
  }

  // The error, with what was recognised so far and the suggestion, if any.
  ParseOutcome fail(ParseErrorKind kind, std::string shown, const ArgSpec* suggestion = nullptr) const {
    ParseError error{kind, std::move(shown), suggestion, {}};
    for (const Seen& seen : seen_) error.recognised.push_back(seen.arg);
    // Can add an argument that is already listed, as after "--shiny --shiney"; usage_text() drops
    // the duplicate.
    if (suggestion != nullptr) error.recognised.push_back(suggestion);
    return ParseOutcome{ParseStatus::Error, parsed(), std::move(error)};
  }

  ParsedArgs parsed() const {
    ParsedArgs result;
    // Ids and values are views, so the result may outlive this reader but not the spec or the
    // argument strings.
    for (const Seen& seen : seen_) result.entries_.push_back({seen.arg->id, seen.value});
    return result;
  }

  const AppSpec& app_;
  std::vector<const ArgSpec*> declared_;
  std::vector<Seen> seen_;  // in order of first appearance
};

ParseOutcome parse_args(const AppSpec& app, std::span<const std::string_view> args) {
  return ArgReader(app).read(args);
}

// The returned view borrows from argv0 or from app_name, so whichever it came from must stay
// alive.
std::string_view invocation_name(const char* argv0, std::string_view app_name) {
  if (argv0 == nullptr) return app_name;
  const std::string_view path(argv0);
  std::size_t end = path.size();
  // Each pass strips trailing slashes, then looks at the last component. For "/usr/bin/." the
  // first pass finds "." and moves end back to 9; the second drops the slash, giving end 8 and
  // start 5, hence "bin". Since end shrinks on every repeat, the loop terminates.
  while (true) {
    while (end > 0 && path[end - 1] == '/') --end;
    if (end == 0) return app_name;
    const std::size_t slash = path.rfind('/', end - 1);
    const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
    const std::string_view component = path.substr(start, end - start);
    if (component == ".") {
      end = start;
      continue;
    }
    if (component == ".." || !is_valid_utf8(component)) return app_name;
    return component;
  }
}

}  // namespace tintcast::cli
