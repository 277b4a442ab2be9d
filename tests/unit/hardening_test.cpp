// Faults the shipped data never shows but a damaged build input could: huge and
// deep catalogues, NUL bytes and bad escapes in names, odd and interrupted writes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <string>
#include <vector>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include "catalogue.hpp"
#include "support/parse.hpp"
#include "listing.hpp"
#include "outcome.hpp"
#include "output.hpp"
#include "show.hpp"
#include "support/capture.hpp"

namespace tintcast {
namespace {

using namespace std::string_literals;
using testing::CaptureOutput;
using testing::ProcessEnded;
using ::testing::ElementsAre;
using ::testing::ExitedWithCode;

const std::string kFooterTail =
    " Pok\xC3\xA9mons\nUse the --name flag to view a specific Pok\xC3\xA9mon\n"
    "Tip: Use `grep` to search for a specific Pok\xC3\xA9mon\n";

using testing::parse_ok;

std::string listed(std::string_view catalogue) {
  CaptureOutput out;
  list_pokemon(out, catalogue);
  return out.bytes();
}

std::string repeat(std::string_view piece, std::size_t times) {
  std::string text;
  text.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// --- size -------------------------------------------------------------------

constexpr std::size_t kEntries = 100'000;

std::string catalogue_of(std::size_t entries) {
  std::string text = "[";
  for (std::size_t i = 1; i <= entries; ++i) {
    if (i > 1) text += ",\n";
    text += R"({"name": "n)" + std::to_string(i) + R"(", "forms": ["regular", "x"]})";
  }
  return text + "]";
}

constexpr SpriteFile kLastEntryFiles[] = {{"small/regular/n100000-x", "L\n\x1b[0m"}};
constexpr SpriteDir kLastEntryLeaves[] = {{"small/regular", kLastEntryFiles, {}}};
constexpr SpriteDir kLastEntrySizes[] = {{"small", {}, kLastEntryLeaves}};
constexpr SpriteStore kLastEntryStore{"", {}, kLastEntrySizes};

TEST(HugeCatalogue, EveryOneOfAHundredThousandEntriesIsNamedListedAndShown) {
  const std::string text = catalogue_of(kEntries);
  auto catalogue = parse_ok(text);
  ASSERT_TRUE(catalogue);
  auto names = catalogue_names(catalogue->root());
  ASSERT_EQ(names.size(), kEntries);
  EXPECT_EQ(names.front(), "n1");
  EXPECT_EQ(names.back(), "n100000");
  EXPECT_THAT(forms_of(catalogue->root(), "n100000"), ElementsAre("regular", "x"));

  const std::string listing = listed(text);
  EXPECT_TRUE(listing.starts_with("n1\nn2\n"));
  EXPECT_TRUE(listing.ends_with("\nn100000\n-------------------\nTotal: 100000" + kFooterTail));

  CaptureOutput out;
  ShowContext context{&out, text, &kLastEntryStore};
  EXPECT_FALSE(show_pokemon_by_name("n100000", true, false, false, "x", context));
  EXPECT_EQ(out.bytes(), "n100000-x\nL\n\x1b[0m\n");
}

// --- depth ------------------------------------------------------------------

// Deeper than any call stack holds: a recursive parse of an optimised build
// survives 100,000 levels of arrays, but not a million.
constexpr std::size_t kDepth = 1'000'000;

struct DeepCase {
  const char* name;
  std::string text;
  std::optional<ShowErrorKind> failure;  // nothing: the text parses
};

std::vector<DeepCase> deep_cases() {
  return {
      {"UnclosedArrays", repeat("[", kDepth), ShowErrorKind::UnexpectedEof},
      {"UnclosedObjects", repeat(R"({"a":)", kDepth), ShowErrorKind::UnexpectedEof},
      {"ClosedArrays", repeat("[", kDepth) + repeat("]", kDepth), std::nullopt},
      {"ClosedObjects", repeat(R"({"a":)", kDepth) + "1" + repeat("}", kDepth), std::nullopt},
      {"OneTooManyClosings", repeat("[", kDepth) + repeat("]", kDepth + 1), ShowErrorKind::InvalidData},
      {"DeepFormsOfAnEntry",
       R"([{"name": "a", "forms": )" + repeat("[", kDepth) + repeat("]", kDepth) + "}]", std::nullopt},
  };
}

TEST(DeepCatalogue, MillionLevelsNeitherOverflowTheStackNorPassForEntries) {
  for (const DeepCase& c : deep_cases()) {
    SCOPED_TRACE(c.name);
    auto parsed = parse_catalogue(c.text);
    if (c.failure) {
      ASSERT_TRUE(std::holds_alternative<ShowError>(parsed));
      EXPECT_EQ(std::get<ShowError>(parsed).kind, *c.failure) << std::get<ShowError>(parsed).message;
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<Catalogue>>(parsed)) << std::get<ShowError>(parsed).message;
    // Only the top level is ever walked: a nested array is no entry.
    std::vector<std::string_view> walked;
    walk_listed_names(std::get<0>(parsed)->root(), [&](std::string_view name) { walked.push_back(name); });
    EXPECT_EQ(walked.size(), std::string_view(c.name) == "DeepFormsOfAnEntry" ? 1u : 0u);
  }
}

TEST(DeepCatalogue, QueriesRefuseWhatIsNestedInsteadOfDescending) {
  auto arrays = parse_ok(repeat("[", kDepth) + repeat("]", kDepth));
  ASSERT_TRUE(arrays);
  EXPECT_EXIT(catalogue_names(arrays->root()), ExitedWithCode(101), "catalogue entry 1 has no string member");
  auto forms = parse_ok(R"([{"name": "a", "forms": )" + repeat("[", kDepth) + repeat("]", kDepth) + "}]");
  ASSERT_TRUE(forms);
  EXPECT_EXIT(forms_of(forms->root(), "a"), ExitedWithCode(101), "entry 1 has a form that is not a string");
  EXPECT_EQ(listed(repeat("[", kDepth) + repeat("]", kDepth)), "-------------------\nTotal: 0" + kFooterTail);
}

// --- NUL bytes ----------------------------------------------------------------

// "a\0b" is a name of three bytes and must never be taken for "a"; its forms
// and its sprite path keep their NUL bytes as well.
constexpr std::string_view kNulCatalogue = R"([
  {"name": "a\u0000b", "forms": ["regular", "x\u0000y"]},
  {"name": "a", "forms": ["regular", "z"]}
])";
const std::string kNulName = "a\0b"s;
const std::string kNulForm = "x\0y"s;
const std::string kNulPath = "small/regular/a\0b-x\0y"s;
const SpriteFile kNulFiles[] = {{kNulPath, "N\n\x1b[0m"}, {"small/regular/a-z", "Z\n\x1b[0m"}};
const SpriteDir kNulLeaves[] = {{"small/regular", kNulFiles, {}}};
const SpriteDir kNulSizes[] = {{"small", {}, kNulLeaves}};
const SpriteStore kNulStore{"", {}, kNulSizes};

TEST(NulInNames, NamesAndFormsKeepEveryByte) {
  auto catalogue = parse_ok(kNulCatalogue);
  ASSERT_TRUE(catalogue);
  const auto& doc = catalogue->root();
  EXPECT_THAT(catalogue_names(doc), ElementsAre(std::string_view(kNulName), "a"));
  EXPECT_THAT(forms_of(doc, "a"), ElementsAre("regular", "z"));
  EXPECT_THAT(forms_of(doc, kNulName), ElementsAre("regular", std::string_view(kNulForm)));
  EXPECT_TRUE(forms_of(doc, "a\0"s).empty());
  EXPECT_EQ(listed(kNulCatalogue), kNulName + "\na\n-------------------\nTotal: 2" + kFooterTail);
}

TEST(NulInNames, ShowMatchesTheWholeNameAndForm) {
  {
    CaptureOutput out;
    ShowContext context{&out, kNulCatalogue, &kNulStore};
    EXPECT_FALSE(show_pokemon_by_name(kNulName, true, false, false, std::string_view(kNulForm), context));
    EXPECT_EQ(out.bytes(), "a\0b-x\0y\nN\n\x1b[0m\n"s);
  }
  struct Refusal {
    std::string name;
    std::string form;
    std::string expected;
  } refusals[] = {
      {"a", "x", "Invalid form 'x' for pokemon a\nAvailable alternate forms are\n- z\n"},
      {"a", kNulForm, "Invalid form 'x\0y' for pokemon a\nAvailable alternate forms are\n- z\n"s},
      {kNulName, "x", "Invalid form 'x' for pokemon a\0b\nAvailable alternate forms are\n- x\0y\n"s},
      {"a\0"s, "z", "Invalid pokemon a\0\n"s},
  };
  for (const auto& r : refusals) {
    CaptureOutput out;
    ShowContext context{&out, kNulCatalogue, &kNulStore, &testing::throw_process_ended};
    try {
      show_pokemon_by_name(r.name, true, false, false, std::string_view(r.form), context);
      ADD_FAILURE() << "accepted " << ::testing::PrintToString(r.name);
    } catch (const ProcessEnded& ended) {
      EXPECT_EQ(ended.status, ExitCode::UserError);
      EXPECT_EQ(out.bytes(), r.expected);
    }
  }
}

TEST(NulInNames, KeyWithANulIsNotTheNameMember) {
  constexpr std::string_view kDocument = R"([{"name\u0000": "a"}, {"na\u0000me": "b"}, {"name": "c"}])";
  EXPECT_EQ(listed(kDocument), "c\n-------------------\nTotal: 1" + kFooterTail);
  auto catalogue = parse_ok(kDocument);
  ASSERT_TRUE(catalogue);
  EXPECT_EXIT(catalogue_names(catalogue->root()), ExitedWithCode(101), "catalogue entry 1 has no string member");
}

// --- escapes that are not text ----------------------------------------------------

// RapidJSON refuses a lone high surrogate escape but decodes a lone low one
// into the bytes ED B0 80, which are not UTF-8: the listing would print them.
TEST(ParseCatalogue, LoneLowSurrogateEscapeIsInvalidDataNotBytesThatAreNotUtf8) {
  for (const char* text : {R"(["\udc00"])", R"([{"name": "a\uDFFFb", "forms": ["regular"]}])",
                           R"({"\udc00": 1})", R"(["\ud83d\ude00\ude00"])", R"(["\u00e9\udc00"])"}) {
    auto parsed = parse_catalogue(text);
    ASSERT_TRUE(std::holds_alternative<ShowError>(parsed)) << text;
    EXPECT_EQ(std::get<ShowError>(parsed).kind, ShowErrorKind::InvalidData) << text;
  }
  // A pair is one character; an escaped backslash before "udc00" is no escape.
  auto pair = parse_ok(R"(["\ud83d\ude00", "\\udc00", "\\\ud83d\ude00"])");
  ASSERT_TRUE(pair);
  EXPECT_EQ(std::string_view(pair->root()[0].GetString()), "\xF0\x9F\x98\x80");
  EXPECT_EQ(std::string_view(pair->root()[1].GetString()), "\\udc00");
  EXPECT_EQ(std::string_view(pair->root()[2].GetString()), "\\\xF0\x9F\x98\x80");
}

// --- writes ------------------------------------------------------------------------

std::string read_all(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  return text;
}

// A default string_view has no storage at all; copying from its null pointer
// is undefined even for zero bytes, which UBSan reports. Every title-less
// small sprite goes out as write_together with such an empty head.
TEST(StdoutWrites, EmptyPiecesWithoutStorageWriteNothing) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  {
    FdOutput out(fds[1]);
    out.write(std::string_view{});
    out.write_together({}, "small", {});
    out.write_together(std::string_view{}, std::string_view{}, std::string_view{});
    out.write(std::string_view{});
    out.flush();
  }
  ::close(fds[1]);
  EXPECT_EQ(read_all(fds[0]), "small");
  ::close(fds[0]);
}

void ignore_signal(int) {}

// A pattern that shows a lost, repeated or reordered byte anywhere.
std::string pattern(std::size_t size, unsigned seed) {
  std::string text(size, '\0');
  for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>((i * 131 + seed * 7) % 251);
  return text;
}

// A signal that interrupts a write after part of it went out makes writev
// return a short count; the rest must follow exactly once, in order.
TEST(StdoutWrites, InterruptedWritesLoseAndRepeatNothing) {
  const std::string head = pattern(3000, 1);
  const std::string a = pattern(200'000, 2);
  const std::string b = pattern(300'001, 3);
  const std::string c = pattern(7, 4);
  const std::string tail = pattern(5000, 5);
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ::fcntl(fds[1], F_SETPIPE_SZ, 4096);  // small, so the writer blocks often
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(fds[0]);
    struct sigaction action {};
    action.sa_handler = &ignore_signal;
    action.sa_flags = 0;  // no SA_RESTART: a blocked write returns early
    ::sigaction(SIGALRM, &action, nullptr);
    const itimerval every_200us{{0, 200}, {0, 200}};
    ::setitimer(ITIMER_REAL, &every_200us, nullptr);
    FdOutput out(fds[1]);
    out.write(head);  // queued
    out.write_together(a, b, c);
    out.write(tail);  // queued
    out.flush();
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string received;
  char buffer[1500];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      ASSERT_EQ(errno, EINTR);
      continue;
    }
    received.append(buffer, static_cast<std::size_t>(n));
    ::usleep(20);  // a slow reader keeps the writer blocked inside writev
  }
  ::close(fds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const std::string expected = head + a + b + c + tail;
  ASSERT_EQ(received.size(), expected.size());
  EXPECT_TRUE(received == expected) << "first difference at byte "
                                    << std::mismatch(received.begin(), received.end(), expected.begin()).first -
                                           received.begin();
}

}  // namespace
}  // namespace tintcast
