// The man page's options written from the argument table and the page's own words for each.
#include "completions/man_page.hpp"

#include <cctype>
#include <cstddef>
#include <map>
#include <stdexcept>
#include <vector>

namespace tintcast::completions {
namespace {

// `text` for the man macros: a backslash printed as one, and a hyphen as a minus sign where
// `minus` (option names, which are typed).
std::string escaped(std::string_view text, bool minus) {
  std::string out;
  for (char c : text) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-' && minus) {
      out += "\\-";
    } else {
      out += c;
    }
  }
  return out;
}

// The sentences of a help text: split after a full stop that a space and a capital letter follow,
// so that "eg. 1-3" stays whole.
std::vector<std::string_view> sentences(std::string_view help) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (std::size_t i = 0; i + 2 < help.size(); ++i) {
    if (help[i] == '.' && help[i + 1] == ' ' && std::isupper(static_cast<unsigned char>(help[i + 2]))) {
      out.push_back(help.substr(start, i + 1 - start));
      start = i + 2;
    }
  }
  if (start < help.size()) out.push_back(help.substr(start));
  return out;
}

// The first `count` sentences of `help` (all of them when count is 0), one a line, a line that
// begins with a control character guarded; without the last one's full stop where `trim`.
std::string help_lines(std::string_view help, std::size_t count, bool trim) {
  std::vector<std::string_view> all = sentences(help);
  if (count != 0 && count < all.size()) all.resize(count);
  std::string out;
  for (std::size_t i = 0; i < all.size(); ++i) {
    std::string_view sentence = all[i];
    if (trim && i + 1 == all.size() && sentence.ends_with('.')) sentence.remove_suffix(1);
    if (i != 0) out += '\n';
    if (sentence.starts_with('.') || sentence.starts_with('\'')) out += "\\&";
    out += escaped(sentence, false);
  }
  return out;
}

// The page's own words for one option, from its @OPTION line to the next.
struct OptionWords {
  std::string value_name;
  std::string text;  // its lines, each ending in a line feed
};

[[noreturn]] void refuse(const std::filesystem::path& source, const std::string& what) {
  throw std::runtime_error(source.string() + ": " + what);
}

// `words` with the help text of `arg` in place of its placeholder.
std::string with_help(const std::string& words, const cli::ArgSpec& arg, const std::filesystem::path& source) {
  std::size_t at = words.find(kHelpPlaceholder);
  if (at == std::string::npos) return words;
  std::size_t close = words.find('@', at + kHelpPlaceholder.size());
  if (close == std::string::npos) refuse(source, "the words for --" + std::string(arg.long_name) + " hold an unclosed @HELP");
  std::string_view count_text = std::string_view(words).substr(at + kHelpPlaceholder.size(),
                                                                close - at - kHelpPlaceholder.size());
  std::size_t count = 0;
  if (!count_text.empty()) {
    if (count_text.size() < 2 || count_text[0] != ' ') {
      refuse(source, "the words for --" + std::string(arg.long_name) + " hold @HELP" + std::string(count_text) + "@");
    }
    for (char c : count_text.substr(1)) {
      if (!std::isdigit(static_cast<unsigned char>(c))) {
        refuse(source, "the words for --" + std::string(arg.long_name) + " hold @HELP" + std::string(count_text) + "@");
      }
      count = count * 10 + static_cast<std::size_t>(c - '0');
    }
    if (count == 0) refuse(source, "the words for --" + std::string(arg.long_name) + " hold @HELP 0@");
  }
  return words.substr(0, at) + help_lines(arg.help, count, true) + words.substr(close + 1);
}

// Where `line` (without its line feed) stands alone in `text`, once: its offset, or a refusal.
std::size_t line_once(std::string_view text, std::string_view line, const std::filesystem::path& source) {
  std::size_t found = std::string_view::npos;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    if (text.substr(start, end - start) == line) {
      if (found != std::string_view::npos) refuse(source, "the line \"" + std::string(line) + "\" is there twice");
      found = start;
    }
    start = end + 1;
  }
  if (found == std::string_view::npos) refuse(source, "no line \"" + std::string(line) + "\" to write the options at");
  return found;
}

}  // namespace

std::string man_tag(const cli::ArgSpec& arg, std::string_view value_name) {
  std::string tag = arg.short_name != '\0' ? ".BR \\-" + std::string(1, arg.short_name) + " \", \" " : ".B ";
  tag += "\\-\\-" + escaped(arg.long_name, true);
  if (arg.kind == cli::ArgKind::Option) {
    std::string_view value = value_name.empty() ? arg.value_name : value_name;
    if (value.find('"') != std::string_view::npos) {
      throw std::runtime_error("the value name of --" + std::string(arg.long_name) + " holds a '\"'");
    }
    if (arg.short_name == '\0') tag.replace(0, 3, ".BR ");
    tag += " \" \\fI" + escaped(value, false) + "\\fP\"";
  }
  return tag;
}

std::string fill_man_page(std::string_view template_text, const std::filesystem::path& source,
                          const cli::AppSpec& app) {
  const std::size_t begin = line_once(template_text, kOptionsMarker, source);
  const std::size_t end = line_once(template_text, kOptionsEndMarker, source);
  if (end < begin) refuse(source, "the options' end marker comes before their marker");

  // The page's words by long name; before the first @OPTION line, only comments.
  std::map<std::string, OptionWords, std::less<>> words;
  OptionWords* current = nullptr;
  std::string_view region = template_text.substr(begin, end - begin);
  region.remove_prefix(region.find('\n') + 1);
  while (!region.empty()) {
    std::size_t eol = region.find('\n');
    std::string_view line = region.substr(0, eol);
    region.remove_prefix(eol == std::string_view::npos ? region.size() : eol + 1);
    if (line.starts_with(kOptionPrefix) && line.ends_with('@')) {
      std::string_view heading = line.substr(kOptionPrefix.size(), line.size() - kOptionPrefix.size() - 1);
      std::size_t space = heading.find(' ');
      std::string name(heading.substr(0, space));
      if (words.contains(name)) refuse(source, "the page has words for --" + name + " twice");
      current = &words[name];
      if (space != std::string_view::npos) current->value_name = std::string(heading.substr(space + 1));
    } else if (current != nullptr) {
      current->text += line;
      current->text += '\n';
    } else if (!line.starts_with(".\\\"")) {
      refuse(source, "a line before the first option's words: \"" + std::string(line) + "\"");
    }
  }

  std::string entries;
  for (const cli::ArgSpec* arg : cli::declared_args(app)) {
    entries += ".TP\n";
    auto own = words.find(arg->long_name);
    entries += man_tag(*arg, own != words.end() ? std::string_view(own->second.value_name) : std::string_view());
    entries += '\n';
    if (own != words.end()) {
      entries += with_help(own->second.text, *arg, source);
      words.erase(own);
    } else {
      entries += help_lines(arg->help, 0, false) + "\n";
    }
  }
  if (!words.empty()) {
    refuse(source, "the page has words for --" + words.begin()->first + ", which the argument table does not declare");
  }

  std::size_t after = template_text.find('\n', end);
  after = after == std::string_view::npos ? template_text.size() : after + 1;
  return std::string(template_text.substr(0, begin)) + entries + std::string(template_text.substr(after));
}

}  // namespace tintcast::completions
