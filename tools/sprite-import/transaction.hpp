// The output transaction of an import: the data tree staged in a temporary directory inside the
// output directory and swapped in only once all is written.
#pragma once

#include <filesystem>
#include <optional>

#include "dataset/data_error.hpp"
#include "sprite-import/sources.hpp"

namespace tintcast {

// Renders every picture of the checked source into a staging directory inside out_dir (made if
// missing) and only then replaces out_dir/catalogue.json, generations.json and sprites/, after
// finishing any swap that a killed run left there. Throws DataError naming the file at fault,
// with out_dir left as it was (or, when the swap itself stopped halfway, marked as unfinished for
// the next run, which the message says). Gives a note for the user when the new set is in place
// but something of the old one was left behind.
std::optional<DataError> write_output_tree(const ImportSource& source, const std::filesystem::path& out_dir);

}  // namespace tintcast
