// The man page's options written from the argument table, as the completion scripts are: the
// table gives each option's names, its value and the first sentences of its description (its
// help text), and the page's template in man/ holds what only the page says, beside each option
// by its long name. A library, so that a test can write the page of a table of its own.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "cli/arg_table.hpp"

namespace tintcast::completions {

// The lines of the template that open and close what the writer replaces, each once, whole.
inline constexpr std::string_view kOptionsMarker = ".\\\" @OPTIONS@";
inline constexpr std::string_view kOptionsEndMarker = ".\\\" @END OPTIONS@";
// Between them, a line that opens the page's own words for one option: the option's long name,
// then, optionally, the name the page gives its value where the table's is not the page's.
inline constexpr std::string_view kOptionPrefix = ".\\\" @OPTION ";
// In those words, where the help text goes: "@HELP@" for every sentence of it, "@HELP N@" for its
// first N, each on a line of its own and without the full stop of the last, so that the page
// goes on with its own punctuation.
inline constexpr std::string_view kHelpPlaceholder = "@HELP";

// The tag line of `arg` in the man macros: its short and long names in bold, and an option's
// value, `value_name` or else the table's, in italics. Throws std::runtime_error for a value name
// the macros' quoted argument could not carry (a '"').
std::string man_tag(const cli::ArgSpec& arg, std::string_view value_name = {});

// The page written from `template_text` (read from `source`, named in errors): the lines from the
// options marker to the end marker replaced by an entry for every argument of `app` (with the
// parser's help and version) in the table's order: ".TP", its tag line, then the page's own words
// for it with its help text in place of the placeholder, or, where the page has none, its help
// text alone; every other byte copied. Throws std::runtime_error when a marker is not there
// exactly once, or the page has words for an option the table does not declare, or twice.
std::string fill_man_page(std::string_view template_text, const std::filesystem::path& source,
                          const cli::AppSpec& app);

}  // namespace tintcast::completions
