// Catalogue parsing and queries over RapidJSON's value tree.
#include "catalogue.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include <rapidjson/error/en.h>

#include "catalogue_stream.hpp"
#include "shared/sprite_path.hpp"
#include "shared/utf8.hpp"

namespace tintcast {

namespace {

// Out of line, so the walks that may end here stay small.
[[noreturn, gnu::noinline, gnu::cold]] void stop_on_nameless_entry(rapidjson::SizeType index) {
  fatal_stop("catalogue entry " + std::to_string(index + 1) + " has no string member \"name\"");
}

// The `name` of element `index`, which the queries require to be a string.
std::string_view required_name(const JsonValue& element, rapidjson::SizeType index) {
  const JsonValue* name = json_member(element, "name");
  if (name == nullptr || !name->IsString()) stop_on_nameless_entry(index);
  return json_text(*name);
}

const JsonValue& required_array(const JsonValue& document) {
  if (!document.IsArray()) fatal_stop("catalogue document is not an array");
  return document;
}

// The value of a hex digit, or -1 for any other character.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') return (c | 0x20) - 'a' + 10;
  return -1;
}

// The up to four hex digits of a "\u" escape that start at `at`: their value
// and how many there are (fewer than four when the text ends or another
// character comes first).
struct EscapeDigits {
  unsigned code = 0;
  std::size_t count = 0;
};

EscapeDigits escape_digits(std::string_view text, std::size_t at) {
  EscapeDigits digits;
  while (digits.count < 4 && at + digits.count < text.size()) {
    const int value = hex_value(text[at + digits.count]);
    if (value < 0) break;
    digits.code = digits.code * 16 + static_cast<unsigned>(value);
    ++digits.count;
  }
  return digits;
}

// Whether `rest`, which starts at a backslash, ends before an escape sequence
// (or a surrogate pair of them) is complete.
bool ends_inside_escape(std::string_view rest) {
  std::size_t i = 0;
  for (int escape = 0; escape < 2; ++escape) {
    if (i == rest.size()) return escape == 1;
    if (rest[i++] != '\\') return false;
    if (i == rest.size()) return true;
    if (rest[i++] != 'u') return false;
    const EscapeDigits digits = escape_digits(rest, i);
    if (digits.count < 4) return i + digits.count == rest.size();
    i += 4;
    if (digits.code < 0xd800 || digits.code > 0xdbff) return false;  // no second half to wait for
  }
  return false;
}

// Whether the parser gave up because the text ran out inside a value. RapidJSON
// reports that as an error at the very end of the input (or an empty document),
// except inside an escape sequence, where it points at the backslash.
bool is_unexpected_end(rapidjson::ParseErrorCode code, std::size_t offset, std::string_view text) {
  switch (code) {
    case rapidjson::kParseErrorDocumentEmpty: return true;
    case rapidjson::kParseErrorDocumentRootNotSingular: return false;
    case rapidjson::kParseErrorStringEscapeInvalid:
    case rapidjson::kParseErrorStringUnicodeEscapeInvalidHex:
    case rapidjson::kParseErrorStringUnicodeSurrogateInvalid:
      if (offset < text.size() && ends_inside_escape(text.substr(offset))) return true;
      break;
    default: break;
  }
  return offset >= text.size();
}

// The block the run's first catalogue takes and every later one reuses, so
// that a random pick's second parse lands on the pages the first one touched.
// It is sized from the compiled-in catalogue (catalogue_block_size); a tree
// that still outgrows it goes on in chunks of the heap.
char* g_block = nullptr;
bool g_block_taken = false;

// The tree's allocator: from the arena's block when it has one.
rapidjson::MemoryPoolAllocator<ReaderAllocator> pool_for(const CatalogueArena& arena) {
  if (arena.block() == nullptr) return rapidjson::MemoryPoolAllocator<ReaderAllocator>();
  return rapidjson::MemoryPoolAllocator<ReaderAllocator>(arena.block(), CatalogueArena::block_size());
}

// The deepest text the recursive reader is given: a few kilobytes of the
// call stack.
constexpr unsigned kRecursiveDepth = 64;

// Room for the reader's stack at its deepest on the built-in catalogue: one
// value per entry, held until the closing bracket, plus one entry's members.
constexpr std::size_t kStackCapacity = 16 * 1024;

}  // namespace

void* ReaderAllocator::Malloc(std::size_t size) {
  if (size == 0) return nullptr;  // RapidJSON's own allocators give null for nothing, too
  void* memory = std::malloc(size);
  if (memory == nullptr) fatal_out_of_memory();
  return memory;
}

void* ReaderAllocator::Realloc(void* original, std::size_t, std::size_t new_size) {
  if (new_size == 0) {
    std::free(original);
    return nullptr;
  }
  void* memory = std::realloc(original, new_size);
  if (memory == nullptr) fatal_out_of_memory();
  return memory;
}

void ReaderAllocator::Free(void* pointer) { std::free(pointer); }

std::size_t catalogue_block_size(std::size_t values) {
  // Enough for the built-in catalogue's tree (about 92 KiB), and below the
  // size the C library maps on its own, so it comes from the heap the run has.
  constexpr std::size_t kMinimum = 120 * 1024;
  constexpr std::size_t kPage = 4096;
  // Each value but the document itself lies in one array of the tree: an
  // array's elements, or an object's members, each a name and a value. The
  // page on top holds the pool's own header and rounds up.
  const std::size_t tree = values * sizeof(JsonValue) + 2 * kPage - 1;
  return std::max(kMinimum, tree / kPage * kPage);
}

CatalogueArena::CatalogueArena() : block_(nullptr) {
  if (g_block_taken) return;
  // Kept for the rest of the run; a failure is the fatal stop, as for any
  // memory of the reader's.
  if (g_block == nullptr) g_block = static_cast<char*>(ReaderAllocator().Malloc(block_size()));
  g_block_taken = true;
  block_ = g_block;
}

CatalogueArena::~CatalogueArena() {
  if (block_ != nullptr) g_block_taken = false;
}

std::size_t CatalogueArena::block_size() { return catalogue_block_size(builtin_catalogue_values()); }

Catalogue::Catalogue() : allocator(pool_for(arena)), document(&allocator, kStackCapacity) {}

bool reads_recursively(const char* source) {
  return source == builtin_catalogue_text().data() && builtin_catalogue_depth() <= kRecursiveDepth;
}

std::variant<std::unique_ptr<Catalogue>, ShowError> parse_catalogue(std::string_view text) {
  auto catalogue = std::make_unique<Catalogue>();
  // The reader reads up to a NUL byte, which follows the built-in text; any
  // other text is copied to have one. The tree's strings point into it.
  const char* source = text.data();
  if (text.data() != builtin_catalogue_text().data() || text.size() != builtin_catalogue_text().size()) {
    catalogue->text_copy = std::make_unique_for_overwrite<char[]>(text.size() + 1);
    if (!text.empty()) std::memcpy(catalogue->text_copy.get(), text.data(), text.size());
    catalogue->text_copy[text.size()] = '\0';
    source = catalogue->text_copy.get();
  }
  CatalogueStream stream{source, source, source + text.size(), &catalogue->allocator};

  // The encoding of string bytes is checked as the stream reads them, which
  // costs far less than RapidJSON's check of every character. RapidJSON's
  // recursive reader takes fewer instructions than its iterative one, but
  // nests on the call stack: it reads only the built-in text, which the build
  // has found valid and counted the depth of. Any other text, however deep,
  // goes to the iterative reader, which keeps its stack on the heap. For a
  // valid text both give the same tree.
  constexpr unsigned kFlags = kCatalogueParseFlags;
  if (reads_recursively(source)) {
    catalogue->document.ParseStream<kFlags, CatalogueEncoding>(stream);
  } else {
    catalogue->document.ParseStream<kFlags | rapidjson::kParseIterativeFlag, CatalogueEncoding>(stream);
  }
  auto& doc = catalogue->document;
  rapidjson::ParseErrorCode code = doc.GetParseError();
  std::size_t offset = doc.GetErrorOffset();
  if (code == rapidjson::kParseErrorNone) {
    // The text must hold one value and nothing but white space after it. An
    // embedded NUL also ends RapidJSON's reading early, so check the rest by hand.
    std::size_t end = stream.Tell();
    for (std::size_t i = end; i < text.size(); ++i) {
      char c = text[i];
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
      code = rapidjson::kParseErrorDocumentRootNotSingular;
      offset = i;
      break;
    }
    if (code == rapidjson::kParseErrorNone) {
      // Bytes outside strings are ASCII in a text that parsed, so these are
      // the text's first bytes that are not UTF-8, or not text once decoded.
      offset = stream.first_invalid_utf8;
      code = rapidjson::kParseErrorStringInvalidEncoding;
      if (offset == CatalogueStream::kNone) {
        offset = stream.first_lone_low_surrogate;
        code = rapidjson::kParseErrorStringUnicodeSurrogateInvalid;
      }
      if (offset == CatalogueStream::kNone) return catalogue;
    }
  }
  ShowErrorKind kind =
      is_unexpected_end(code, offset, text) ? ShowErrorKind::UnexpectedEof : ShowErrorKind::InvalidData;
  std::string message = rapidjson::GetParseError_En(code);
  message += " (at byte ";
  message += std::to_string(offset);
  message += ')';
  return ShowError{kind, std::move(message)};
}

std::vector<std::string_view> catalogue_names(const JsonValue& document) {
  const auto& entries = required_array(document);
  std::vector<std::string_view> names;
  names.reserve(entries.Size());
  for (rapidjson::SizeType i = 0; i < entries.Size(); ++i) names.push_back(required_name(entries[i], i));
  return names;
}

std::vector<std::string_view> forms_of(const JsonValue& document, std::string_view name) {
  const auto& entries = required_array(document);
  std::vector<std::string_view> forms;
  for (rapidjson::SizeType i = 0; i < entries.Size(); ++i) {
    if (required_name(entries[i], i) != name) continue;
    const JsonValue* list = json_member(entries[i], "forms");
    if (list == nullptr || !list->IsArray()) {
      fatal_stop("catalogue entry " + std::to_string(i + 1) + " has no array member \"forms\"");
    }
    for (const auto& form : list->GetArray()) {
      if (!form.IsString()) fatal_stop("catalogue entry " + std::to_string(i + 1) + " has a form that is not a string");
      forms.push_back(json_text(form));
    }
  }
  return forms;
}

std::vector<std::string_view> alternate_forms(const std::vector<std::string_view>& forms) {
  std::vector<std::string_view> alternates;
  for (std::string_view form : forms) {
    if (form != kRegularForm) alternates.push_back(form);
  }
  return alternates;
}

}  // namespace tintcast
