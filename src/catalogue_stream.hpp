// How RapidJSON reads the catalogue text: straight from the constant bytes,
// which are never written, with the decoded strings going to a buffer of their
// own, plain runs of string bytes copied a block at a time, and their encoding
// checked on the way instead of in a second pass over the whole text.
// Included by catalogue.cpp alone: the specialisations below must be seen
// before the reader is instantiated for this stream.
#pragma once

#include <array>
#include <cstring>
#include <cstddef>
#include <string_view>
#include <type_traits>

#include <rapidjson/document.h>

// The specialisations below replace RapidJSON internals (SkipWhitespace, the
// same-encoding Transcoder) that its reader calls by these names and
// signatures; another RapidJSON may call others, and then they would quietly
// stop applying. Its version number does not tell (Debian's later snapshots
// still say 1.1.0), so tests/unit/catalogue_stream_test.cpp reads through a
// stream specialised the same way and fails when the reader calls neither.

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "json_document.hpp"
#include "shared/utf8.hpp"

namespace tintcast {

// How parse_catalogue reads: in place, so that strings without escapes stay
// in the text (see CatalogueStream), and up to the end of the first value,
// the rest being checked by hand. The iterative reader is asked for on top.
inline constexpr unsigned kCatalogueParseFlags = rapidjson::kParseInsituFlag | rapidjson::kParseStopWhenDoneFlag;

// The run of plain string bytes at `p`: up to the first '"', '\\' or control
// character, which the NUL at `end` is at the latest; `high` when a byte of it
// (or one just after it) has its top bit set, so it may not be ASCII.
struct PlainRun {
  std::size_t length;
  bool high;
};

// Elsewhere (ARM, for one) the byte loop alone does it: it stops at the NUL
// without looking at `end`.
inline PlainRun scan_plain_run(const char* p, [[maybe_unused]] const char* end) {
  const char* const start = p;
  unsigned high = 0;
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  const __m128i control = _mm_set1_epi8(0x1f);
  while (end - p >= 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i special = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, quote), _mm_cmpeq_epi8(block, backslash)),
                                         _mm_cmpeq_epi8(_mm_max_epu8(block, control), control));
    high |= static_cast<unsigned>(_mm_movemask_epi8(block));
    if (const auto stops = static_cast<unsigned>(_mm_movemask_epi8(special)); stops != 0) {
      return {static_cast<std::size_t>(p - start) + static_cast<unsigned>(__builtin_ctz(stops)), high != 0};
    }
    p += 16;
  }
#endif
  for (unsigned char c; (c = static_cast<unsigned char>(*p)) != '"' && c != '\\' && c >= 0x20; ++p) high |= c & 0x80u;
  return {static_cast<std::size_t>(p - start), high != 0};
}

// The reader's input and output in one. RapidJSON's in-place mode keeps in the
// tree the pointer PutBegin gives for each string, and writes the decoded
// bytes there with Put. A string without escapes is its own bytes in the text,
// so PutBegin gives the text itself and nothing is written: the tree points
// into the text, which is never changed, and such strings have no NUL after
// them. A string with escapes is decoded into `out`.
struct CatalogueStream {
  using Ch = char;
  static constexpr std::size_t kNone = std::string_view::npos;

  const char* src;    // the next byte to read
  const char* begin;  // the text's first byte: offsets count from here
  const char* end;    // the text's end, where a NUL byte follows
  // The tree's allocator, which gives `out` at the first string with escapes.
  rapidjson::MemoryPoolAllocator<ReaderAllocator>* pool;
  char* out = nullptr;  // where the next decoded byte of a string with escapes goes
  // The closing quote of the string being read straight from the text, or
  // nullptr while one with escapes is decoded into `out`.
  const char* direct_end = nullptr;
  // Offset of the first string byte that starts no well-formed UTF-8 sequence.
  std::size_t first_invalid_utf8 = kNone;
  // Offset of the first "\u" escape of a low surrogate with no high one before
  // it: RapidJSON decodes that into three bytes that are not UTF-8.
  std::size_t first_lone_low_surrogate = kNone;

  Ch Peek() const { return *src; }
  Ch Take() { return *src++; }
  std::size_t Tell() const { return static_cast<std::size_t>(src - begin); }
  Ch* PutBegin();
  void Put(Ch c) {
    if (direct_end == nullptr) *out++ = c;
  }
  std::size_t PutEnd(Ch* start) {
    // Straight from the text, the reader has taken the closing quote where a
    // decoded string has its NUL: either way one more than the length.
    return static_cast<std::size_t>((direct_end != nullptr ? src : out) - start);
  }
  void Flush() {}

  // Notes the first byte of the `length` string bytes at `at` that is not
  // UTF-8. Runs end at an ASCII byte, so no well-formed sequence is split
  // between two and the offset is the one a check of the whole text gives.
  void check_utf8(const char* at, std::size_t length) {
    if (first_invalid_utf8 != kNone) return;
    std::size_t bad = tintcast::first_invalid_utf8(std::string_view(at, length));
    if (bad != std::string_view::npos) first_invalid_utf8 = static_cast<std::size_t>(at - begin) + bad;
  }
};

// Called after a string's opening quote.
inline char* CatalogueStream::PutBegin() {
  PlainRun run = scan_plain_run(src, end);
  if (src[run.length] == '"') {
    if (run.high) check_utf8(src, run.length);
    direct_end = src + run.length;
    return const_cast<char*>(src);  // Put writes nothing while direct_end is set
  }
  direct_end = nullptr;
  // Room for every string with escapes, whose decoded bytes and NUL take no
  // more than the text does.
  if (out == nullptr) out = static_cast<char*>(pool->Malloc(static_cast<std::size_t>(end - begin)));
  return out;
}

// Takes the run of plain bytes at `s.src` (the reader has seen that the first
// is one): straight from the text, the rest of the string, which PutBegin has
// checked; otherwise the run, checked and copied to `out`.
inline void take_plain_run(CatalogueStream& s) {
  if (s.direct_end != nullptr) {
    s.src = s.direct_end;
    return;
  }
  PlainRun run = scan_plain_run(s.src, s.end);
  if (run.high) s.check_utf8(s.src, run.length);
  std::memcpy(s.out, s.src, run.length);
  s.out += run.length;
  s.src += run.length;
}

// UTF-8 as RapidJSON writes it, noting escapes that decode to a lone low
// surrogate; the string bytes themselves go through take_plain_run.
struct CatalogueEncoding : rapidjson::UTF8<char> {
  template <typename OutputStream>
  static void Encode(OutputStream& os, unsigned codepoint) {
    static_assert(std::is_same_v<OutputStream, CatalogueStream>);
    // A high surrogate arrives here joined with its low half, so a code point
    // in the low range came alone, from the six bytes the reader just took.
    if (codepoint >= 0xDC00 && codepoint <= 0xDFFF && os.first_lone_low_surrogate == CatalogueStream::kNone) {
      os.first_lone_low_surrogate = os.Tell() - 6;
    }
    rapidjson::UTF8<char>::Encode(os, codepoint);
  }
};

}  // namespace tintcast

namespace rapidjson {

// JSON white space between tokens, one table look-up per byte (counted
// cheaper than RapidJSON's four comparisons, and than skipping the
// indentation's spaces a word or a block at a time); the NUL after the text
// ends any run.
template <>
inline void SkipWhitespace(tintcast::CatalogueStream& is) {
  static constexpr auto kWhiteSpace = [] {
    std::array<bool, 256> table{};
    table[' '] = table['\n'] = table['\r'] = table['\t'] = true;
    return table;
  }();
  const char* p = is.src;
  while (kWhiteSpace[static_cast<unsigned char>(*p)]) ++p;
  is.src = p;
}

// The reader calls Transcode at each string byte that is not '"', '\\' or a
// control character; this one takes the whole run of such bytes.
template <>
struct Transcoder<tintcast::CatalogueEncoding, tintcast::CatalogueEncoding> {
  template <typename InputStream, typename OutputStream>
  static bool Transcode(InputStream& is, OutputStream& os) {
    static_assert(std::is_same_v<InputStream, tintcast::CatalogueStream> &&
                  std::is_same_v<OutputStream, tintcast::CatalogueStream>);
    // In place, the reader passes the one stream as both.
    (void)os;
    tintcast::take_plain_run(is);
    return true;
  }
  // What the reader would call instead with kParseValidateEncodingFlag, which
  // parse_catalogue does not set: one character, checked, as RapidJSON does it.
  // Never called, but it must be here: the reader names it beside Transcode in
  // one expression, chosen between by the flags, so the build needs both.
  template <typename InputStream, typename OutputStream>
  static bool Validate(InputStream& is, OutputStream& os) {
    return UTF8<char>::Validate(is, os);
  }
};

}  // namespace rapidjson
