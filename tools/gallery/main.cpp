// gallery: the pages and pictures of docs/gallery/, made from what the built tintcast prints.
// Every form of the data set is run through the real binary, regular and shiny, and its output
// read back through a terminal emulator; the catalogue and generation table only say what there
// is to show and on which page.
//
// usage: gallery --tintcast BINARY --data DIR --out DIR [--jobs N]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "gallery/pages.hpp"
#include "dataset/data_directory.hpp"
#include "dataset/data_error.hpp"
#include "gallery/png_writer.hpp"
#include "gallery/screen.hpp"
#include "shared/sprite_path.hpp"

namespace fs = std::filesystem;

namespace tintcast {
namespace {

constexpr std::string_view kUsage = "usage: gallery --tintcast BINARY --data DIR --out DIR [--jobs N]\n";

// Wide and tall enough for every small picture of the built-in set under its title; output that
// does not fit is refused, never read back wrapped or scrolled.
constexpr int kRows = 64;
constexpr int kCols = 160;

// The terminal's own background, where a picture is transparent: the dark grey of the README's
// screenshot.
constexpr Rgb kBackground{0x1e, 0x1e, 0x1e};
// Around each picture and between the two, in picture pixels.
constexpr std::size_t kMargin = 2;
constexpr std::size_t kGap = 6;
// Screen pixels per picture pixel: a half block is 3 x 3, plain to see at any zoom.
constexpr std::size_t kScale = 4;

struct Options {
  fs::path tintcast;
  fs::path data;
  fs::path out;
  unsigned jobs = 0;
};

struct Failure {
  std::string what;
};

std::optional<Options> parse_options(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; i += 2) {
    const std::string_view flag = argv[i];
    if (i + 1 >= argc) return std::nullopt;
    const char* value = argv[i + 1];
    if (flag == "--tintcast") {
      options.tintcast = value;
    } else if (flag == "--data") {
      options.data = value;
    } else if (flag == "--out") {
      options.out = value;
    } else if (flag == "--jobs") {
      char* end = nullptr;
      const unsigned long jobs = std::strtoul(value, &end, 10);
      if (*value == '\0' || *end != '\0' || jobs == 0 || jobs > 1024) return std::nullopt;
      options.jobs = static_cast<unsigned>(jobs);
    } else {
      return std::nullopt;
    }
  }
  if (options.tintcast.empty() || options.data.empty() || options.out.empty()) return std::nullopt;
  return options;
}

std::string read_all(int fd) {
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
      bytes.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      return bytes;
    }
  }
}

// Runs the program with `args` and an empty environment; gives its standard output, or throws
// when it does not end with status 0 and nothing on standard error.
std::string run(const fs::path& program, const std::vector<std::string>& args) {
  int out[2];
  int err[2];
  // Close-on-exec, so that a child started by another thread at the same time holds no end.
  if (pipe2(out, O_CLOEXEC) != 0) throw Failure{std::string("pipe: ") + std::strerror(errno)};
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    throw Failure{std::string("pipe: ") + std::strerror(errno)};
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  std::vector<char*> argv;
  std::string argv0 = program.string();
  argv.push_back(argv0.data());
  std::vector<std::string> copies(args);
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  char* envp[] = {nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv0.c_str(), &actions, nullptr, argv.data(), envp);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  close(err[1]);
  std::string output;
  std::string errors;
  if (spawned == 0) {
    // The output of one picture fits in the pipes' buffers many times over, so stdout can be
    // read to its end before stderr.
    output = read_all(out[0]);
    errors = read_all(err[0]);
  }
  close(out[0]);
  close(err[0]);
  std::string command = "tintcast";
  for (const std::string& arg : args) command += " " + arg;
  if (spawned != 0) throw Failure{program.string() + ": " + std::strerror(spawned)};
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw Failure{std::string("waitpid: ") + std::strerror(errno)};
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !errors.empty()) {
    throw Failure{"`" + command + "` failed (status " + std::to_string(status) + "): " + errors};
  }
  return output;
}

// The two pictures side by side, regular on the left, on the terminal's background.
Image side_by_side(const Image& left, const Image& right) {
  const std::size_t height = std::max(left.height, right.height);
  Image image = make_image(kMargin + left.width + kGap + right.width + kMargin, kMargin + height + kMargin, kBackground);
  const auto place = [&image](const Image& part, std::size_t left_edge) {
    for (std::size_t y = 0; y < part.height; ++y) {
      for (std::size_t x = 0; x < part.width; ++x) image.at(left_edge + x, kMargin + y) = part.at(x, y);
    }
  };
  place(left, kMargin);
  place(right, kMargin + left.width + kGap);
  return image;
}

// Runs both colourings of `form`, keeps their titles and writes the picture of the two.
void make_picture(Screen& screen, const Options& options, GalleryForm& form) {
  Image pictures[2];
  for (const bool shiny : {false, true}) {
    const std::vector<std::string> args = show_args(form, shiny);
    const std::string output = run(options.tintcast, args);
    std::string command = "tintcast";
    for (const std::string& arg : args) command += " " + arg;
    screen.reset();
    std::string fault;
    if (!screen.feed(output, fault)) throw Failure{"`" + command + "`: " + fault};
    std::optional<std::string> title = screen.plain_line(0, fault);
    if (!title || title->empty()) throw Failure{"`" + command + "`: no title line" + (title ? "" : ": " + fault)};
    std::optional<Image> picture = screen.cells_as_pixels(1, kBackground, fault);
    if (!picture) throw Failure{"`" + command + "`: " + fault};
    if (picture->width == 0) throw Failure{"`" + command + "`: no picture under the title"};
    form.titles[shiny] = *title;
    pictures[shiny] = std::move(*picture);
  }
  const std::string png = png_file(side_by_side(pictures[0], pictures[1]), kScale);
  const fs::path file = options.out / "images" / (form.stem + ".png");
  std::ofstream stream(file, std::ios::binary);
  stream.write(png.data(), static_cast<std::streamsize>(png.size()));
  stream.close();
  if (!stream) throw Failure{file.string() + ": could not be written"};
}

// Runs every form on `jobs` threads, each with a screen of its own.
void make_pictures(const Options& options, std::vector<GalleryForm>& forms) {
  std::atomic<std::size_t> next{0};
  std::mutex mutex;
  std::optional<std::string> first_failure;
  const auto work = [&] {
    Screen screen(kRows, kCols);
    for (std::size_t i = next++; i < forms.size(); i = next++) {
      try {
        make_picture(screen, options, forms[i]);
      } catch (const Failure& failure) {
        const std::lock_guard lock(mutex);
        if (!first_failure) first_failure = failure.what;
        next = forms.size();
      }
    }
  };
  std::vector<std::thread> threads;
  for (unsigned i = 1; i < options.jobs; ++i) threads.emplace_back(work);
  work();
  for (std::thread& thread : threads) thread.join();
  if (first_failure) throw Failure{*first_failure};
}

void write_file(const fs::path& file, const std::string& text) {
  std::ofstream stream(file, std::ios::binary);
  stream << text;
  stream.close();
  if (!stream) throw Failure{file.string() + ": could not be written"};
}

int run_gallery(const Options& options) {
  const DataDirectory source = read_data_directory(options.data);
  std::vector<GalleryForm> forms;
  for (std::size_t i = 0; i < source.entries.size(); ++i) {
    const CatalogueEntry& entry = source.entries[i];
    for (const std::string& form : entry.forms) {
      forms.push_back(GalleryForm{i + 1, entry.name, form, sprite_stem(entry.name, form), {}});
    }
  }
  std::error_code error;
  if (!fs::create_directory(options.out, error) || !fs::create_directory(options.out / "images", error)) {
    throw Failure{options.out.string() + ": could not be made, or is there already" +
                  (error ? ": " + error.message() : std::string())};
  }
  make_pictures(options, forms);
  for (const GalleryPage& page : gallery_pages(source.generations, source.entries.size(), forms, kScale)) {
    write_file(options.out / page.file, page.text);
  }
  return 0;
}

}  // namespace
}  // namespace tintcast

int main(int argc, char** argv) {
  std::optional<tintcast::Options> options = tintcast::parse_options(argc, argv);
  if (!options) {
    std::cerr << "gallery: bad command line\n" << tintcast::kUsage;
    return 1;
  }
  if (options->jobs == 0) options->jobs = std::max(1u, std::thread::hardware_concurrency());
  try {
    return tintcast::run_gallery(*options);
  } catch (const tintcast::Failure& failure) {
    std::cerr << "gallery: " << failure.what << "\n";
  } catch (const tintcast::DataError& error) {
    std::cerr << "gallery: " << error.file << ": " << error.what << "\n";
  } catch (const std::exception& error) {
    std::cerr << "gallery: " << error.what() << "\n";
  }
  return 1;
}
