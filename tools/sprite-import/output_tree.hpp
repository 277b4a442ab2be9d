// The output transaction of an import: the data tree staged in a temporary directory inside the
// output directory and swapped in only once all is written.
#pragma once

#include <filesystem>

#include "sprite-import/sources.hpp"

namespace tintcast {

// Renders every picture of the checked source into a staging directory inside out_dir (made if
// missing) and only then replaces out_dir/catalogue.json, generations.json and sprites/. Throws
// DataError naming the file at fault, with out_dir left as it was.
void write_output_tree(const ImportSource& source, const std::filesystem::path& out_dir);

}  // namespace tintcast
