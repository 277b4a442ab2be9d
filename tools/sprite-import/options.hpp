// The importer's command line: its two modes, the help text, and the parse that turns the
// arguments into options or a usage error.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tintcast {

// The usage lines, printed with --help and after a usage error.
extern const std::string_view kImportUsage;

// The rest of the --help text.
extern const std::string_view kImportHelp;

// The command line, once parsed: either help, or --out with one of the two sources.
struct ImportOptions {
  bool help = false;
  std::optional<std::filesystem::path> pokesprite;
  std::optional<std::filesystem::path> catalogue;
  std::optional<std::filesystem::path> pictures;
  std::optional<std::filesystem::path> out;
};

// The options the arguments (without the program name) give; throws DataError without a file
// (see fail_usage) for an unknown or repeated argument, a missing or empty value, or a
// combination that names no single source.
ImportOptions parse_import_options(const std::vector<std::string_view>& args);

}  // namespace tintcast
