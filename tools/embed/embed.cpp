// Build-time program: turns data/sprites and data/catalogue.json into an
// assembly file that lays their bytes into read-only data unchanged (.incbin)
// and a C++ file that defines the SpriteStore tree over those bytes.
//
// usage: embed SPRITES_DIR CATALOGUE_JSON OUT_DIR
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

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

// Entries in byte order of their names, so the generated tree does not depend
// on the order in which the file system happens to list a directory.
std::vector<fs::directory_entry> sorted_entries(const fs::path& dir) {
  std::vector<fs::directory_entry> entries(fs::directory_iterator(dir), fs::directory_iterator{});
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename().string() < b.path().filename().string(); });
  return entries;
}

Dir walk(const fs::path& source, const std::string& relative) {
  Dir dir{relative, {}, {}};
  for (const auto& entry : sorted_entries(source)) {
    std::string name = entry.path().filename().string();
    std::string path = relative.empty() ? name : relative + "/" + name;
    if (entry.is_directory()) {
      dir.subdirs.push_back(walk(entry.path(), path));
    } else if (entry.is_regular_file()) {
      dir.files.push_back(File{path, entry.path(), 0, entry.file_size()});
    } else {
      throw std::runtime_error(entry.path().string() + ": neither a file nor a directory");
    }
  }
  return dir;
}

void assign_offsets(Dir& dir, std::uintmax_t& offset) {
  for (File& file : dir.files) {
    file.offset = offset;
    offset += file.size;
  }
  for (Dir& sub : dir.subdirs) assign_offsets(sub, offset);
}

// A path as an assembler string: only '"' and '\' need escaping.
std::string asm_string(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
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
    s << "constinit const SpriteFile " << files << "[] = {\n";
    for (const File& f : dir.files) {
      s << "  {" << cpp_string(f.path) << ", {tintcast_sprite_blob + " << f.offset << ", " << f.size << "}},\n";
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: embed SPRITES_DIR CATALOGUE_JSON OUT_DIR\n";
    return 2;
  }
  try {
    fs::path sprites = argv[1];
    fs::path catalogue = argv[2];
    fs::path out_dir = argv[3];
    if (!fs::is_directory(sprites)) throw std::runtime_error(sprites.string() + ": not a directory");
    if (!fs::is_regular_file(catalogue)) throw std::runtime_error(catalogue.string() + ": not a file");
    fs::create_directories(out_dir);

    Dir root = walk(sprites, "");
    std::uintmax_t total = 0;
    assign_offsets(root, total);
    std::uintmax_t catalogue_size = fs::file_size(catalogue);

    std::ostringstream s;
    s << "/* Generated by tools/embed from " << sprites.string() << "; do not edit. */\n"
      << "  .section .rodata.tintcast_data,\"a\",@progbits\n"
      << "  .globl tintcast_catalogue_text\n  .type tintcast_catalogue_text, @object\n"
      << "  .p2align 4\ntintcast_catalogue_text:\n"
      << "  .incbin " << asm_string(fs::absolute(catalogue).string()) << "\n"
      << "  .size tintcast_catalogue_text, " << catalogue_size << "\n"
      << "  .byte 0\n"
      // The pictures start on their own page, so showing one sprite touches
      // only the pages of that sprite.
      << "  .globl tintcast_sprite_blob\n  .type tintcast_sprite_blob, @object\n"
      << "  .p2align 12\ntintcast_sprite_blob:\n";
    emit_incbins(s, root);
    s << "  .size tintcast_sprite_blob, " << total << "\n"
      << "  .byte 0\n"
      << "  .section .note.GNU-stack,\"\",@progbits\n";
    write_or_touch(out_dir / "embedded_data.S", s.str());

    std::ostringstream c;
    c << "// Generated by tools/embed from " << sprites.string() << "; do not edit.\n"
      << "#include <string_view>\n#include \"catalogue.hpp\"\n#include \"sprite_store.hpp\"\n\n"
      << "extern \"C\" const char tintcast_catalogue_text[" << catalogue_size << "];\n"
      << "extern \"C\" const char tintcast_sprite_blob[" << (total == 0 ? 1 : total) << "];\n\n"
      << "namespace tintcast {\nnamespace {\n";
    int counter = 0;
    std::string root_name = emit_dir(c, root, counter);
    c << "}  // namespace\n\n"
      << "const SpriteStore& builtin_sprite_store() { return " << root_name << "; }\n\n"
      << "std::string_view builtin_catalogue_text() { return {tintcast_catalogue_text, " << catalogue_size
      << "}; }\n\n}  // namespace tintcast\n";
    write_or_touch(out_dir / "embedded_data.cpp", c.str());
  } catch (const std::exception& e) {
    std::cerr << "embed: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
