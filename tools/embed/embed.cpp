// Build-time program: turns a data directory (catalogue.json, generations.json
// and sprites/) into an assembly file that lays the catalogue's and the
// pictures' bytes into read-only data unchanged (.incbin), and a C++ file that
// defines the SpriteStore tree over those bytes and the generation table,
// checked against the catalogue first. The catalogue's names are held to the
// importer's rules and each sprite text to the grammar the renderer writes,
// since the program writes both to a terminal as they are; and the sprite tree
// to the catalogue, a text for every size, variant and form and nothing else,
// so that every form the listing offers can be shown.
//
// It walks the directory itself and writes a depfile of everything it read,
// so no file name passes through CMake or Ninja's own syntax: a picture may be
// named anything the importer accepts.
//
// usage: embed DATA_DIR OUT_DIR
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/catalogue_file.hpp"
#include "dataset/data_directory.hpp"
#include "dataset/data_error.hpp"
#include "dataset/generations.hpp"
#include "dataset/json_text.hpp"
#include "dataset/names.hpp"
#include "dataset/regular_file.hpp"
#include "dataset/render.hpp"
#include "dataset/sprite_tree.hpp"
#include "dataset/swap_state.hpp"
#include "sprite_path.hpp"
#include "utf8.hpp"

namespace fs = std::filesystem;

namespace {

struct File {
  std::string path;  // relative to the sprites root, "/"-separated
  fs::path source;
  std::uintmax_t offset = 0;
  std::uintmax_t size = 0;
};

struct Dir {
  std::string path;
  std::vector<File> files;
  std::vector<Dir> subdirs;
};

// Letters, digits and "/._-": bytes that mean nothing but themselves to the
// assembler and to Ninja.
bool plain_path_byte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '.' ||
         c == '_' || c == '-';
}

// The depfile Ninja reads to know what the generated files were made from.
// Ninja's depfile syntax has no way to write many bytes a picture's name may
// hold (";", "|", quotes...), and CMake, which rewrites the depfile for Ninja,
// keeps only an escaped space intact ("#" and "$" lose their escapes). So a
// path with anything else is given through a symbolic link of a plain name in
// the build tree: Ninja follows the link and sees the real file's time, and a
// picture that goes away leaves the link dangling, which Ninja takes as changed.
class Depfile {
 public:
  Depfile(fs::path links, std::string target) : links_(std::move(links)), text_(escape(target) + ":") {
    fs::remove_all(links_);
  }

  void add(const fs::path& input) {
    std::string path = input.string();
    if (!spellable(path)) {
      if (count_ == 0) fs::create_directories(links_);
      fs::path link = links_ / std::to_string(++count_);
      fs::create_symlink(fs::absolute(input), link);
      // Relative to the top of the build tree, where Ninja runs this, so the
      // build directory's own path need not be spellable either.
      path = link.lexically_relative(fs::current_path()).string();
      if (!spellable(path)) throw std::runtime_error(path + ": the build directory's path cannot be written in a depfile");
    }
    text_ += " \\\n  " + escape(path);
  }

  std::string text() const { return text_ + "\n"; }

 private:
  static bool spellable(const std::string& path) {
    return std::all_of(path.begin(), path.end(), [](char c) {
      auto byte = static_cast<unsigned char>(c);
      return plain_path_byte(byte) || byte >= 0x80 || c == ' ' || c == '+' || c == ',' || c == '~' || c == '=' ||
             c == '@' || c == '%' || c == '!';
    });
  }
  static std::string escape(const std::string& path) {
    std::string out;
    for (char c : path) {
      if (c == ' ') out += '\\';
      out += c;
    }
    return out;
  }

  fs::path links_;
  std::string text_;
  std::size_t count_ = 0;
};

// Refuses a sprite text (at `relative` under sprites/) that is not, byte for
// byte, what the renderer writes for some picture in the size its first
// directory names: only its colour sequences, its reset, half blocks, spaces
// and line feeds. tintcast writes a text as it is stored, so this is what
// keeps any data directory, whoever made it, from sending a terminal other
// escape sequences.
void check_sprite_text(const fs::path& file, const std::string& relative) {
  const std::string size_name = relative.substr(0, relative.find('/'));
  const tintcast::SpriteSize size = size_name == "large" ? tintcast::SpriteSize::large : tintcast::SpriteSize::small;
  // A text of the largest picture the importer takes stays far below this.
  const std::string text = tintcast::read_regular_file(file, std::size_t{16} << 20);
  if (const std::size_t bad = tintcast::first_invalid_utf8(text); bad != std::string::npos) {
    tintcast::fail(file, "not UTF-8 text: the byte at " + std::to_string(bad) + " starts no character");
  }
  if (!tintcast::decode_sprite_text(text, size)) {
    tintcast::fail(file, "not a " + size_name + " sprite text as sprite-import writes it: only its colour sequences, "
                         "its reset, half blocks, spaces and line feeds stand in one");
  }
}

// The tree of the texts the catalogue calls for (list_sprite_texts has held
// sprites/ to it), each text checked; every directory and file is added to
// `depfile`, so a picture that changes, comes or goes embeds again.
Dir sprite_dirs(const fs::path& sprites, const std::vector<tintcast::SpriteText>& texts, Depfile& depfile) {
  Dir root{"", {}, {}};
  depfile.add(sprites);
  auto text = texts.begin();
  for (const bool big : {true, false}) {
    const std::string size(tintcast::sprite_size(big));
    Dir& size_dir = root.subdirs.emplace_back(Dir{size, {}, {}});
    depfile.add(sprites / size);
    for (const bool shiny : {false, true}) {
      const std::string path = size + "/" + std::string(tintcast::sprite_variant(shiny));
      Dir& variant_dir = size_dir.subdirs.emplace_back(Dir{path, {}, {}});
      depfile.add(sprites / path);
      for (; text != texts.end() && text->path.starts_with(path + "/"); ++text) {
        depfile.add(text->file);
        check_sprite_text(text->file, text->path);
        variant_dir.files.push_back(File{text->path, text->file, 0, fs::file_size(text->file)});
      }
    }
  }
  return root;
}

void assign_offsets(Dir& dir, std::uintmax_t& offset) {
  for (File& file : dir.files) {
    file.offset = offset;
    offset += file.size;
  }
  for (Dir& sub : dir.subdirs) assign_offsets(sub, offset);
}

// A path as an assembler string. Every byte but letters, digits and "/._-" is
// written as an octal escape, so quotes, backslashes, "#", ";" and bytes of
// UTF-8 reach the assembler as the bytes they are.
std::string asm_string(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (plain_path_byte(c)) {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    }
  }
  return out + "\"";
}

// A C++ string literal that keeps every byte as it is.
std::string cpp_string(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f || c == '?') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

void emit_incbins(std::ostream& s, const Dir& dir) {
  for (const File& file : dir.files) s << "  .incbin " << asm_string(fs::absolute(file.source).string()) << "\n";
  for (const Dir& sub : dir.subdirs) emit_incbins(s, sub);
}

// Emits the arrays of `dir`'s subtree, leaves first, and returns the name of
// the variable that holds `dir` itself.
std::string emit_dir(std::ostream& s, const Dir& dir, int& counter) {
  std::vector<std::string> subdir_names;
  for (const Dir& sub : dir.subdirs) subdir_names.push_back(emit_dir(s, sub, counter));
  int id = counter++;
  std::string files = "kFiles" + std::to_string(id);
  std::string subdirs = "kSubdirs" + std::to_string(id);
  if (!dir.files.empty()) {
    // The paths in one array beside their table, not as string literals,
    // which the link would pool with every other string of the program:
    // the walk of one directory then reads two neighbouring blocks.
    std::string paths = "kPaths" + std::to_string(id);
    s << "constexpr char " << paths << "[] =\n";
    for (const File& f : dir.files) s << "  " << cpp_string(f.path) << "\n";
    s << "  ;\n";
    s << "constinit const SpriteFile " << files << "[] = {\n";
    std::size_t at = 0;
    for (const File& f : dir.files) {
      s << "  {{" << paths << " + " << at << ", " << f.path.size() << "}, {tintcast_sprite_blob + " << f.offset
        << ", " << f.size << "}},\n";
      at += f.path.size();
    }
    s << "};\n";
  }
  if (!dir.subdirs.empty()) {
    s << "constinit const SpriteDir " << subdirs << "[] = {\n";
    for (const std::string& name : subdir_names) s << "  " << name << ",\n";
    s << "};\n";
  }
  std::string self = "kDir" + std::to_string(id);
  s << "constexpr SpriteDir " << self << "{" << cpp_string(dir.path) << ", "
    << (dir.files.empty() ? std::string("{}") : "std::span<const SpriteFile>(" + files + ")") << ", "
    << (dir.subdirs.empty() ? std::string("{}") : "std::span<const SpriteDir>(" + subdirs + ")") << "};\n";
  return self;
}

// Writes the content to the file, or, when the file already holds exactly it, only touches the
// file: the assembler must still run again, as a picture it includes may have changed.
void write_or_touch(const fs::path& path, const std::string& content) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream old;
  old << in.rdbuf();
  if (in && old.str() == content) {
    fs::last_write_time(path, fs::file_time_type::clock::now());
    return;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out) throw std::runtime_error(path.string() + ": cannot write");
}

// What the build learns from the catalogue document: its entries, which the
// sprite tree and the generation table's ranges are held to, how deep it
// nests and how many values it holds.
struct CatalogueShape {
  std::vector<tintcast::CatalogueEntry> entries;
  unsigned depth;
  std::size_t values;
};

// How many JSON values `document` is, counting itself, every element and
// every member's name and value: the program sizes its tree's block from it.
// A walk with its own stack, as nesting_depth's, however deep the text.
std::size_t value_count(const tintcast::DataValue& document) {
  std::size_t count = 0;
  std::vector<const tintcast::DataValue*> pending{&document};
  while (!pending.empty()) {
    const tintcast::DataValue* value = pending.back();
    pending.pop_back();
    ++count;
    if (value->IsArray()) {
      for (const auto& element : value->GetArray()) pending.push_back(&element);
    } else if (value->IsObject()) {
      for (const auto& member : value->GetObject()) {
        ++count;  // the name
        pending.push_back(&member.value);
      }
    }
  }
  return count;
}

// The catalogue is read as the importer reads one, and its names are held to
// the importer's rules: the listing prints them as they are.
CatalogueShape catalogue_shape(const fs::path& file) {
  const std::string text = tintcast::read_catalogue_text(file);
  std::vector<tintcast::CatalogueEntry> entries = tintcast::parse_catalogue_text(text, file);
  tintcast::check_catalogue_names(entries, file);
  const tintcast::DataDocument document = tintcast::parse_json_document(text, file);
  return {std::move(entries), tintcast::nesting_depth(document), value_count(document)};
}

// The data set's generation table, held to the importer's rules against the
// catalogue it comes with; a table that breaks one fails the build here.
tintcast::Generations checked_generations(const fs::path& file, std::size_t entries) {
  if (!fs::is_regular_file(file)) {
    tintcast::fail(file, "missing; the generation table is written by sprite-import beside catalogue.json");
  }
  tintcast::Generations table = tintcast::parse_generations(tintcast::read_generations_text(file), file);
  tintcast::check_generations(table, entries, file);
  return table;
}

void emit_generations(std::ostream& c, const tintcast::Generations& table) {
  c << "constinit const GenerationRow kGenerationRows[] = {\n";
  for (const auto& row : table) {
    c << "  {" << cpp_string(row.key) << ", {" << row.first << "u, " << row.last << "u}},\n";
  }
  c << "};\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: embed DATA_DIR OUT_DIR\n";
    return 1;
  }
  try {
    const fs::path data = argv[1];
    const fs::path out_dir = argv[2];
    const fs::path sprites = data / "sprites";
    const fs::path catalogue = data / "catalogue.json";
    const fs::path generations = data / tintcast::kGenerationsFile;
    if (!fs::is_directory(data)) throw std::runtime_error(data.string() + ": not a directory");
    // An import killed inside its swap may have left one set's catalogue beside another's sprites.
    tintcast::check_no_unfinished_swap(data);
    tintcast::refuse_linked_data_file(catalogue);
    tintcast::refuse_linked_data_file(generations);
    if (!fs::is_regular_file(catalogue)) throw std::runtime_error(catalogue.string() + ": not a file");
    fs::create_directories(out_dir);

    // Ninja runs this in the top of the build tree and names the outputs
    // relative to it.
    const fs::path assembly = out_dir / "embedded_data.s";
    Depfile depfile(out_dir / "depfile-links", fs::relative(fs::absolute(assembly)).string());
    depfile.add(data);  // catches a generations.json that comes or goes
    depfile.add(catalogue);
    if (fs::exists(generations)) depfile.add(generations);

    const CatalogueShape shape = catalogue_shape(catalogue);
    const tintcast::Generations table = checked_generations(generations, shape.entries.size());
    Dir root = sprite_dirs(sprites, tintcast::list_sprite_texts(sprites, shape.entries), depfile);
    std::uintmax_t total = 0;
    assign_offsets(root, total);
    std::uintmax_t catalogue_size = fs::file_size(catalogue);

    std::ostringstream s;
    // Section and symbol types are written with '%', which every ELF
    // assembler reads, where '@' starts a comment in 32-bit ARM's.
    s << "/* Generated by tools/embed from the data directory; do not edit. */\n"
      // The catalogue in a section of its own, so the link can lay it out
      // beside the rest of what every run reads.
      << "  .section .rodata.tintcast_catalogue,\"a\",%progbits\n"
      << "  .globl tintcast_catalogue_text\n  .type tintcast_catalogue_text, %object\n"
      << "  .p2align 4\ntintcast_catalogue_text:\n"
      << "  .incbin " << asm_string(fs::absolute(catalogue).string()) << "\n"
      << "  .size tintcast_catalogue_text, " << catalogue_size << "\n"
      // parse_catalogue reads the text where it lies, up to this NUL.
      << "  .byte 0\n"
      // The pictures start on their own page, so showing one sprite touches
      // only the pages of that sprite; and in a section of their own, not
      // .rodata, so the link keeps them out of the read-only data every run
      // reads (lld puts the section after .rodata as a whole) instead of
      // spreading that data across the picture set.
      << "  .section .tintcast_sprites,\"a\",%progbits\n"
      << "  .globl tintcast_sprite_blob\n  .type tintcast_sprite_blob, %object\n"
      << "  .p2align 12\ntintcast_sprite_blob:\n";
    emit_incbins(s, root);
    s << "  .size tintcast_sprite_blob, " << total << "\n"
      << "  .byte 0\n"
      << "  .section .note.GNU-stack,\"\",%progbits\n";
    write_or_touch(assembly, s.str());

    std::ostringstream c;
    c << "// Generated by tools/embed from the data directory; do not edit.\n"
      << "#include <string_view>\n#include \"catalogue.hpp\"\n#include \"generation_table.hpp\"\n"
      << "#include \"sprite_store.hpp\"\n\n"
      << "extern \"C\" const char tintcast_catalogue_text[" << catalogue_size << "];\n"
      << "extern \"C\" const char tintcast_sprite_blob[" << (total == 0 ? 1 : total) << "];\n\n"
      << "namespace tintcast {\nnamespace {\n";
    int counter = 0;
    std::string root_name = emit_dir(c, root, counter);
    emit_generations(c, table);
    c << "}  // namespace\n\n"
      << "const SpriteStore& builtin_sprite_store() { return " << root_name << "; }\n\n"
      << "std::string_view builtin_catalogue_text() { return {tintcast_catalogue_text, " << catalogue_size
      << "}; }\n\n"
      << "unsigned builtin_catalogue_depth() { return " << shape.depth << "; }\n\n"
      << "std::size_t builtin_catalogue_values() { return " << shape.values << "; }\n\n"
      << "GenerationTable builtin_generation_table() { return kGenerationRows; }\n\n}  // namespace tintcast\n";
    write_or_touch(out_dir / "embedded_data.cpp", c.str());
    // Written last: what Ninja will compare the outputs' time with next time.
    std::ofstream deps(out_dir / "embedded_data.d", std::ios::binary | std::ios::trunc);
    deps << depfile.text();
    if (!deps.flush()) throw std::runtime_error((out_dir / "embedded_data.d").string() + ": cannot write");
  } catch (const tintcast::DataError& error) {
    std::cerr << "embed: " << error.file << ": " << error.what << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "embed: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
