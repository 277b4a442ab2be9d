// The completion scripts written from what they complete: the argument table declares the
// options once, the data set's generation table gives the keys of --random, and each shell's
// template in completions/ holds only what is particular to that shell. A library, so that a
// test can write the scripts of a table of its own.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "cli/arg_table.hpp"
#include "dataset/generations.hpp"

namespace tintcast::completions {

enum class Shell { Bash, Zsh, Fish };

// One shell's script: its template in the source directory and the file written from it.
struct Script {
  Shell shell;
  std::string_view template_file;
  std::string_view file;
};

// The three scripts, as the shells look them up by the command's name.
std::span<const Script> scripts();

// The lines of a template that the writer replaces, each standing alone on a line once.
inline constexpr std::string_view kArgumentsMarker = "# @ARGUMENTS@";
inline constexpr std::string_view kGenerationsMarker = "# @GENERATIONS@";

// How `shell` describes argument `arg` beside its names: the help screen's text, except for the
// option whose values are generation keys, whose help text speaks of the built-in set's eight:
// its first sentence, then the keys of `generations`.
std::string description(const cli::ArgSpec& arg, const Generations& generations);

// What replaces the arguments marker: every argument of `app` (with the parser's help and
// version) in the shell's own syntax. Throws std::runtime_error for a name the scripts could not
// carry unquoted (a long name of other than letters, digits and "-", a short name other than a
// letter or digit).
std::string arguments_block(Shell shell, const cli::AppSpec& app, const Generations& generations);

// What replaces the generations marker: the keys of `generations` and, for zsh and fish, their
// labels, quoted for the shell.
std::string generations_block(Shell shell, const Generations& generations);

// The script written from `template_text` (read from `source`, named in errors): each marker line
// replaced by its block, every other byte copied. Throws std::runtime_error when a marker is not
// there exactly once as a whole line.
std::string fill_template(Shell shell, std::string_view template_text, const std::filesystem::path& source,
                          const cli::AppSpec& app, const Generations& generations);

}  // namespace tintcast::completions
