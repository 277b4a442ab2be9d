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
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "gallery/png_writer.hpp"
#include "gallery/screen.hpp"
#include "dataset/data_error.hpp"
#include "dataset/data_directory.hpp"
#include "sprite_path.hpp"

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

// One form of one entry, and what the program showed for it.
struct Form {
  std::size_t number = 0;  // catalogue number, from 1
  std::string name;
  std::string form;
  std::string stem;
  std::string titles[2];  // the title lines of the regular and the shiny run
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

// The arguments that show a form, as a user types them after `tintcast`.
std::vector<std::string> show_args(const Form& form, bool shiny) {
  std::vector<std::string> args{"-n", form.name};
  if (form.form != kRegularForm) {
    args.push_back("-f");
    args.push_back(form.form);
  }
  if (shiny) args.push_back("-s");
  return args;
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
void make_picture(Screen& screen, const Options& options, Form& form) {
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
void make_pictures(const Options& options, std::vector<Form>& forms) {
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

// --- the pages -----------------------------------------------------------------------------

// A number with a comma between each group of three digits, as the README writes them.
std::string grouped(std::size_t number) {
  std::string digits = std::to_string(number);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

// A word as a shell takes it: as it is when it is made of letters, digits and "-._", else in
// single quotes.
std::string shell_word(std::string_view word) {
  const bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
  });
  if (plain) return std::string(word);
  std::string quoted = "'";
  for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string command_line(const Form& form, bool shiny) {
  std::string line = "tintcast";
  for (const std::string& arg : show_args(form, shiny)) line += " " + shell_word(arg);
  return line;
}

// A file name as a link target: bytes other than letters, digits and "-._" percent-encoded.
std::string link_target(std::string_view path) {
  std::string target;
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '/') {
      target += c;
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", byte);
      target += hex;
    }
  }
  return target;
}

// One page: a generation, or the entries outside every generation.
struct Page {
  std::string file;
  std::string title;      // the page's heading
  std::string link_text;  // in the index
  std::string pick;       // the random pick of this page's entries, if there is one
  std::uint32_t first = 0;
  std::uint32_t last = 0;          // catalogue numbers; first > last for no range
  std::vector<std::size_t> forms;  // indices into the forms
  std::size_t entries = 0;
};

void write_file(const fs::path& file, const std::string& text) {
  std::ofstream stream(file, std::ios::binary);
  stream << text;
  stream.close();
  if (!stream) throw Failure{file.string() + ": could not be written"};
}

std::string page_text(const Page& page, const std::vector<Form>& forms, const Page* previous, const Page* following) {
  std::ostringstream text;
  text << "# " << page.title << "\n\n";
  text << "[All generations](README.md)";
  if (previous) text << " · previous: [" << previous->link_text << "](" << previous->file << ")";
  if (following) text << " · next: [" << following->link_text << "](" << following->file << ")";
  text << "\n\n";
  text << grouped(page.entries) << " species, " << grouped(page.forms.size())
       << (page.forms.size() == 1 ? " form" : " forms")
       << ", each as `tintcast` shows it in the small size: the regular colouring on the left, the"
          " shiny one on the right.";
  if (!page.pick.empty()) text << " A random one of them: `" << page.pick << "`.";
  text << "\n";
  std::size_t entry = 0;
  for (const std::size_t index : page.forms) {
    const Form& form = forms[index];
    if (form.number != entry) {
      entry = form.number;
      text << "\n## " << form.number << " " << form.name << "\n";
    }
    text << "\n" << (form.form == kRegularForm ? std::string("Regular form") : "Form **" + form.form + "**") << ": `"
         << command_line(form, false) << "` · shiny: `" << command_line(form, true) << "`\n\n";
    text << "![" << form.titles[0] << " | " << form.titles[1] << "](" << link_target("images/" + form.stem + ".png")
         << ")\n";
  }
  return text.str();
}

std::string index_text(const std::vector<Page>& pages, const std::vector<Form>& forms, std::size_t entries) {
  std::ostringstream text;
  text << "# Gallery\n\n"
       << "Every picture `tintcast` shows: all " << grouped(entries) << " species with all their "
       << grouped(forms.size())
       << " forms, each in its regular colouring (left) and its shiny one (right), with the command"
          " that shows it.\n\n"
       << "The pictures are the small size, the one `tintcast` shows without `-b`: one character a"
          " pixel wide and half a line high. `-b` shows the same pixels twice as wide and high (two"
          " characters a pixel), so it would tell nothing more here.\n\n"
       << "Each picture is `build/tintcast`'s own output, read back cell by cell from a terminal"
          " emulator (libvterm) and drawn with every pixel a " << kScale << "×" << kScale
       << " square on the dark background of a terminal; the title line the program prints above"
          " a picture is the picture's alternative text. `scripts/gallery` makes this directory"
          " again, and a test fails when it is not what the current build shows.\n\n"
       << "| Page | Species | Forms | Random pick |\n|---|---:|---:|---|\n";
  for (const Page& page : pages) {
    text << "| [" << page.link_text << "](" << page.file << ") | " << grouped(page.entries) << " | "
         << grouped(page.forms.size()) << " | " << (page.pick.empty() ? std::string("—") : "`" + page.pick + "`")
         << " |\n";
  }
  return text.str();
}

void write_pages(const Options& options, const DataDirectory& source, const std::vector<Form>& forms) {
  std::vector<Page> pages;
  for (const Generation& generation : source.generations) {
    Page page;
    page.file = "generation-" + generation.key + ".md";
    page.title = "Generation " + generation.key + (generation.label.empty() ? "" : ": " + generation.label);
    page.link_text = "Generation " + generation.key + (generation.label.empty() ? "" : " (" + generation.label + ")");
    page.pick = "tintcast -r " + generation.key;
    page.first = generation.first;
    page.last = generation.last;
    pages.push_back(page);
  }
  // The pages of the generations in catalogue order, each entry outside every generation on a
  // page after them.
  std::sort(pages.begin(), pages.end(), [](const Page& a, const Page& b) { return a.first < b.first; });
  Page rest;
  rest.file = "by-name-only.md";
  rest.title = "Shown only by name";
  rest.link_text = "Shown only by name";
  rest.first = 1;
  rest.last = 0;
  for (std::size_t i = 0; i < forms.size(); ++i) {
    const std::size_t number = forms[i].number;
    Page* page = &rest;
    for (Page& candidate : pages) {
      if (number >= candidate.first && number <= candidate.last) page = &candidate;
    }
    if (page->forms.empty() || forms[page->forms.back()].number != number) ++page->entries;
    page->forms.push_back(i);
  }
  if (!rest.forms.empty()) pages.push_back(rest);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const Page* previous = i > 0 ? &pages[i - 1] : nullptr;
    const Page* following = i + 1 < pages.size() ? &pages[i + 1] : nullptr;
    write_file(options.out / pages[i].file, page_text(pages[i], forms, previous, following));
  }
  write_file(options.out / "README.md", index_text(pages, forms, source.entries.size()));
}

int run_gallery(const Options& options) {
  const DataDirectory source = read_data_directory(options.data);
  std::vector<Form> forms;
  for (std::size_t i = 0; i < source.entries.size(); ++i) {
    const CatalogueEntry& entry = source.entries[i];
    for (const std::string& form : entry.forms) {
      forms.push_back(Form{i + 1, entry.name, form, sprite_stem(entry.name, form), {}});
    }
  }
  std::error_code error;
  if (!fs::create_directory(options.out, error) || !fs::create_directory(options.out / "images", error)) {
    throw Failure{options.out.string() + ": could not be made, or is there already" +
                  (error ? ": " + error.message() : std::string())};
  }
  make_pictures(options, forms);
  write_pages(options, source, forms);
  return 0;
}

}  // namespace
}  // namespace tintcast

int main(int argc, char** argv) {
  std::optional<tintcast::Options> options = tintcast::parse_options(argc, argv);
  if (!options) {
    std::cerr << "gallery: bad command line\n" << tintcast::kUsage;
    return 2;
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
