// Reading an input file whole: only a regular file, and only up to its bound; anything else is
// refused with the file and the reason, without waiting on a FIFO or reading a device for ever.
#include "dataset/regular_file.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/refusal.hpp"

namespace tintcast {
namespace {

namespace fs = std::filesystem;

// A directory of its own for the test, removed when it ends.
struct ScratchDir {
  fs::path path;
  ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "regular-file-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
  }
  ~ScratchDir() { fs::remove_all(path); }
};

TEST(ReadRegularFile, RefusesWhatIsNotABoundedRegularFile) {
  const ScratchDir scratch;
  const fs::path fifo = scratch.path / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path big = scratch.path / "big";
  std::ofstream(big) << std::string(101, 'x');
  const fs::path link = scratch.path / "zero";
  fs::create_symlink("/dev/zero", link);
  const struct {
    fs::path file;
    std::string what;
  } cases[] = {
      {fifo, "not a regular file: it is a FIFO"},
      {link, "not a regular file: it is a character device"},
      {big, "too large: more than 100 bytes"},
      {scratch.path / "none", "cannot open: No such file or directory"},
      {scratch.path, "cannot read: Is a directory"},
  };
  for (const auto& c : cases) {
    const auto error = refusal_of([&] { read_regular_file(c.file, 100); });
    ASSERT_TRUE(error) << c.file;
    EXPECT_EQ(error->file, c.file.string());
    EXPECT_EQ(error->what, c.what);
  }
}

TEST(ReadRegularFile, ReadsAFileUpToItsBound) {
  const ScratchDir scratch;
  const fs::path file = scratch.path / "exact";
  std::ofstream(file) << std::string(100, 'x');
  EXPECT_EQ(read_regular_file(file, 100), std::string(100, 'x'));
}

}  // namespace
}  // namespace tintcast
