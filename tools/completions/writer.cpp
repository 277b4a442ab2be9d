// Each shell's restatement of the command line, written from the one declaration of it.
#include "completions/writer.hpp"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>
#include <stdexcept>

namespace tintcast::completions {

namespace {

// The option whose value is a generation key (or a list or range of them).
constexpr std::string_view kGenerationOption = "random";

constexpr std::array<Script, 3> kScripts{{
    {Shell::Bash, "tintcast.bash.in", "tintcast.bash"},
    {Shell::Zsh, "_tintcast.in", "_tintcast"},
    {Shell::Fish, "tintcast.fish.in", "tintcast.fish"},
}};

bool is_letter_or_digit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// The scripts write names bare, in patterns and as words of arrays, which letters, digits and
// inner hyphens need no quoting for.
void check_names(const cli::ArgSpec& arg) {
  bool fits = !arg.long_name.empty() && is_letter_or_digit(arg.long_name.front());
  for (const char c : arg.long_name) fits = fits && (is_letter_or_digit(c) || c == '-');
  if (!fits) throw std::runtime_error("the long name \"" + std::string(arg.long_name) + "\" is not letters, digits and \"-\"");
  if (arg.short_name != '\0' && !is_letter_or_digit(arg.short_name)) {
    throw std::runtime_error("the short name of --" + std::string(arg.long_name) + " is not a letter or digit");
  }
}

// The parser's own help and version end the reading of the line; the completions offer nothing
// after them.
bool ends_reading(const cli::ArgSpec& arg) { return &arg == &cli::kHelpArg || &arg == &cli::kVersionArg; }

std::string_view kind_word(const cli::ArgSpec& arg) {
  if (ends_reading(arg)) return "stop";
  return arg.kind == cli::ArgKind::Option ? "option" : "flag";
}

// `text` single-quoted for bash and zsh: a quote closes, is written escaped, and opens again.
std::string posix_quoted(std::string_view text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// `text` single-quoted for fish, where a quote and a backslash are escaped with a backslash.
std::string fish_quoted(std::string_view text) {
  std::string out = "'";
  for (const char c : text) {
    if (c == '\'' || c == '\\') out += '\\';
    out += c;
  }
  return out + "'";
}

// `text` as it may stand in a part of one of _arguments' argument descriptions: zsh ends an
// explanation at "]" and a message at ":", and takes a backslash as the escape of the character
// after it.
std::string zsh_spec_escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\' || c == '[' || c == ']' || c == ':') out += '\\';
    out += c;
  }
  return out;
}

std::string bash_arguments(std::span<const cli::ArgSpec* const> args) {
  std::string longs, shorts, kinds;
  for (const cli::ArgSpec* arg : args) {
    const char* space = longs.empty() ? "" : " ";
    longs += space + std::string(arg->long_name);
    shorts += space + (arg->short_name == '\0' ? std::string("''") : std::string(1, arg->short_name));
    kinds += space + std::string(kind_word(*arg));
  }
  return "_tintcast_longs=(" + longs + ")\n_tintcast_shorts=(" + shorts + ")\n_tintcast_kinds=(" + kinds + ")\n";
}

std::string zsh_arguments(std::span<const cli::ArgSpec* const> args, const Generations& generations) {
  std::string out = "_tintcast_arguments=(\n";
  for (const cli::ArgSpec* arg : args) {
    const std::string long_form = "--" + std::string(arg->long_name);
    const std::string short_form = arg->short_name == '\0' ? "" : std::string("-") + arg->short_name;
    // Each may be given once, and after help or version nothing is read.
    const std::string excluded =
        ends_reading(*arg) ? "(- :)" : "(" + (short_form.empty() ? "" : short_form + " ") + long_form + ")";
    const std::string explained = "[" + zsh_spec_escaped(description(*arg, generations)) + "]";
    std::string value;
    if (arg->kind == cli::ArgKind::Option) {
      value = ":" + zsh_spec_escaped(arg->value_name) + ":{_tintcast_values " + std::string(arg->long_name) + "}";
    }
    // A short option's value may follow it in the same word or the next, a long one's after "="
    // or in the next word.
    const bool option = arg->kind == cli::ArgKind::Option;
    if (!short_form.empty()) out += "  " + posix_quoted(excluded + short_form + (option ? "+" : "") + explained + value) + "\n";
    out += "  " + posix_quoted(excluded + long_form + (option ? "=" : "") + explained + value) + "\n";
  }
  return out + ")\n";
}

std::string fish_arguments(std::string_view command, std::span<const cli::ArgSpec* const> args,
                           const Generations& generations) {
  std::string longs, shorts, kinds, lines;
  for (const cli::ArgSpec* arg : args) {
    const std::string long_name(arg->long_name);
    longs += " " + long_name;
    shorts += " " + (arg->short_name == '\0' ? std::string("''") : std::string(1, arg->short_name));
    kinds += " " + std::string(kind_word(*arg));
    // A line for each spelling, each offered by a condition of its own: fish 4 would bring the long
    // name along with a letter added to a word of short ones.
    const std::string values =
        arg->kind == cli::ArgKind::Option ? " -x -a '(__tintcast_values " + long_name + ")'" : "";
    const std::string described = " -d " + fish_quoted(description(*arg, generations)) + "\n";
    const std::string line = "complete -c " + std::string(command) + " -n '__tintcast_offer " + long_name;
    if (arg->short_name != '\0') {
      lines += line + " -" + arg->short_name + "' -s " + arg->short_name + values + described;
    }
    lines += line + " --" + long_name + "' -l " + long_name + values + described;
  }
  return "set -g __tintcast_longs" + longs + "\nset -g __tintcast_shorts" + shorts + "\nset -g __tintcast_kinds" + kinds +
         "\n" + lines;
}

// Keys hold only letters, digits and "_" (the table's own rule), so they need no quoting.
std::string keys_of(const Generations& table) {
  std::string out;
  for (const auto& row : table) out += (out.empty() ? "" : " ") + row.key;
  return out;
}

template <typename Quote>
std::string labels_of(const Generations& table, Quote quote) {
  std::string out;
  for (const auto& row : table) out += (out.empty() ? "" : " ") + quote(row.label);
  return out;
}

// Where the one line of `script` equal to `marker` begins.
std::size_t marker_line(const std::filesystem::path& source, std::string_view script, std::string_view marker) {
  std::size_t found = std::string_view::npos;
  for (std::size_t start = 0; start < script.size();) {
    std::size_t end = script.find('\n', start);
    if (end == std::string_view::npos) end = script.size();
    if (script.substr(start, end - start) == marker) {
      if (found != std::string_view::npos) {
        throw std::runtime_error(source.string() + ": the line \"" + std::string(marker) + "\" is there twice");
      }
      found = start;
    }
    start = end + 1;
  }
  if (found == std::string_view::npos) {
    throw std::runtime_error(source.string() + ": no line \"" + std::string(marker) + "\" to write the block at");
  }
  return found;
}

}  // namespace

std::span<const Script> scripts() { return kScripts; }

std::string description(const cli::ArgSpec& arg, const Generations& generations) {
  if (arg.id != kGenerationOption || generations.empty()) return std::string(arg.help);
  std::string_view sentence = arg.help.substr(0, arg.help.find(". "));
  if (sentence.ends_with('.')) sentence.remove_suffix(1);
  std::string out(sentence);
  if (generations.size() == 1) return out + " of generation " + generations.front().key;
  return out + " of generations " + generations.front().key + " to " + generations.back().key;
}

std::string arguments_block(Shell shell, const cli::AppSpec& app, const Generations& generations) {
  const std::vector<const cli::ArgSpec*> args = cli::declared_args(app);
  for (const cli::ArgSpec* arg : args) check_names(*arg);
  switch (shell) {
    case Shell::Bash: return bash_arguments(args);
    case Shell::Zsh: return zsh_arguments(args, generations);
    case Shell::Fish: return fish_arguments(app.name, args, generations);
  }
  throw std::logic_error("no such shell");
}

std::string generations_block(Shell shell, const Generations& generations) {
  const std::string keys = keys_of(generations);
  switch (shell) {
    case Shell::Bash: return "_tintcast_generation_keys=(" + keys + ")\n";
    case Shell::Zsh:
      return "_tintcast_generation_keys=(" + keys + ")\n_tintcast_generation_labels=(" +
             labels_of(generations, posix_quoted) + ")\n";
    case Shell::Fish:
      return "set -g __tintcast_generation_keys " + keys + "\nset -g __tintcast_generation_labels " +
             labels_of(generations, fish_quoted) + "\n";
  }
  throw std::logic_error("no such shell");
}

std::string fill_template(Shell shell, std::string_view template_text, const std::filesystem::path& source,
                          const cli::AppSpec& app, const Generations& generations) {
  // Both markers are found in the template itself, so that no text a block brings is taken for one.
  struct Fill {
    std::size_t at;
    std::string_view marker;
    std::string block;
  };
  std::array<Fill, 2> fills{{
      {marker_line(source, template_text, kArgumentsMarker), kArgumentsMarker, arguments_block(shell, app, generations)},
      {marker_line(source, template_text, kGenerationsMarker), kGenerationsMarker, generations_block(shell, generations)},
  }};
  if (fills[1].at < fills[0].at) std::swap(fills[0], fills[1]);
  std::string out;
  std::size_t copied = 0;
  for (const Fill& fill : fills) {
    out += template_text.substr(copied, fill.at - copied);
    out += fill.block;
    copied = std::min(template_text.size(), fill.at + fill.marker.size() + 1);
  }
  out += template_text.substr(copied);
  return out;
}

}  // namespace tintcast::completions
