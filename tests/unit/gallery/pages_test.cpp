// The gallery's pages: every link, the A-Z list's above all, leads to a page of the gallery and
// to a heading that page has, by GitHub's rule for heading anchors; each page ends with the same
// navigation it starts with; the page of entries no random pick reaches says why they are there.
#include "gallery/pages.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tintcast {
namespace {

struct AnchorCase {
  std::string what;  // the test's name
  std::string heading;
  std::string anchor;
};

class HeadingAnchor : public ::testing::TestWithParam<AnchorCase> {};

// The anchors GitHub gives these headings.
TEST_P(HeadingAnchor, IsGitHubs) { EXPECT_EQ(heading_anchor(GetParam().heading), GetParam().anchor); }

INSTANTIATE_TEST_SUITE_P(
    Headings, HeadingAnchor,
    ::testing::Values(AnchorCase{"NumberAndName", "445 garchomp", "445-garchomp"},
                      AnchorCase{"HyphenKept", "250 ho-oh", "250-ho-oh"},
                      AnchorCase{"UnderscoreKept", "772 type_null", "772-type_null"},
                      AnchorCase{"UpperCaseLowered", "122 Mr. Mime", "122-mr-mime"},
                      AnchorCase{"PunctuationDropped", "Generation 4: Sinnoh", "generation-4-sinnoh"},
                      AnchorCase{"EverySpaceAHyphen", "1 a  b", "1-a--b"},
                      AnchorCase{"OuterSpacesDropped", "  3 x  ", "3-x"},
                      AnchorCase{"BeyondAsciiKept", "6 café", "6-café"},
                      AnchorCase{"SymbolsDropped", "7 *a* & <b>", "7-a--b"}),
    [](const ::testing::TestParamInfo<AnchorCase>& param_info) { return param_info.param.what; });

TEST(MarkdownText, EscapesWhatMarkdownReadsAsMarkup) {
  EXPECT_EQ(markdown_text("mr-mime (shiny)"), "mr-mime (shiny)");
  EXPECT_EQ(markdown_text("*a_b* [c] `d` <e> #f !g |h &i ~j $k \\l"),
            "\\*a\\_b\\* \\[c\\] \\`d\\` \\<e\\> \\#f \\!g \\|h \\&i \\~j \\$k \\\\l");
}

// A small set: two generations over numbers 1-3, and entries 4 and 6 outside both; names in
// upper and lower case, one with markup in it, one beyond ASCII, so that the A-Z order and the
// anchors are not those of plain lower-case names.
GalleryForm form_of(std::size_t number, std::string name, std::string form = "regular") {
  const std::string stem = form == "regular" ? name : name + "-" + form;
  return GalleryForm{number, name, form, stem, {stem, stem + " (shiny)"}};
}

const Generations kGenerations{{"2", 3, 3, ""}, {"1", 1, 2, "First"}};
const std::vector<GalleryForm> kForms{
    form_of(1, "beta"),   form_of(1, "beta", "x"), form_of(2, "Alpha"), form_of(3, "gamma_ray"),
    form_of(4, "*star*"), form_of(5, "éclair"),    form_of(6, "alpha2")};

std::map<std::string, std::string> pages_by_file() {
  std::map<std::string, std::string> files;
  for (const GalleryPage& page : gallery_pages(kGenerations, 6, kForms, 4)) files[page.file] = page.text;
  return files;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// The link targets of a Markdown text, "file#anchor" or "#anchor", images' among them.
std::vector<std::string> link_targets(const std::string& text) {
  std::vector<std::string> targets;
  for (std::size_t at = text.find("]("); at != std::string::npos; at = text.find("](", at + 2)) {
    if (at > 0 && text[at - 1] == '\\') continue;
    targets.push_back(text.substr(at + 2, text.find(')', at) - at - 2));
  }
  return targets;
}

std::string percent_decoded(const std::string& text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      decoded += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

// The anchors of a page's headings, made from the text Markdown shows: without the escapes.
std::set<std::string> anchors_of(const std::string& text) {
  std::set<std::string> anchors;
  for (const std::string& line : lines_of(text)) {
    if (line.empty() || line[0] != '#') continue;
    std::string shown;
    for (std::size_t i = line.find(' ') + 1; i < line.size(); ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) ++i;
      shown += line[i];
    }
    anchors.insert(heading_anchor(shown));
  }
  return anchors;
}

TEST(GalleryPages, EveryLinkLeadsToAPageAndAHeadingItHas) {
  const std::map<std::string, std::string> files = pages_by_file();
  std::size_t anchored = 0;
  for (const auto& [file, text] : files) {
    for (const std::string& target : link_targets(text)) {
      const std::string path = target.substr(0, target.find('#'));
      if (path.rfind("images/", 0) == 0) continue;
      const std::string page = path.empty() ? file : path;
      ASSERT_TRUE(files.count(page)) << file << " links to " << target;
      if (target.find('#') == std::string::npos) continue;
      const std::string anchor = percent_decoded(target.substr(target.find('#') + 1));
      EXPECT_TRUE(anchors_of(files.at(page)).count(anchor)) << file << " links to " << target;
      ++anchored;
    }
  }
  EXPECT_GT(anchored, kForms.size());
}

TEST(GalleryPages, TheIndexListsEveryEntryOnceFromAToZ) {
  const std::string index = pages_by_file().at("README.md");
  const std::vector<std::string> lines = lines_of(index);
  std::vector<std::string> headings;
  std::vector<std::string> listed;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("### ", 0) != 0) continue;
    headings.push_back(lines[i].substr(4));
    ASSERT_LT(i + 2, lines.size());
    for (const std::string& target : link_targets(lines[i + 2])) listed.push_back(target);
  }
  EXPECT_EQ(headings, (std::vector<std::string>{"A", "B", "G", "Other"}));
  EXPECT_EQ(listed, (std::vector<std::string>{"generation-1.md#2-alpha", "by-name-only.md#6-alpha2",
                                              "generation-1.md#1-beta", "generation-2.md#3-gamma_ray",
                                              "by-name-only.md#4-star", "by-name-only.md#5-%C3%A9clair"}));
  EXPECT_NE(index.find("\n[A](#a) · [B](#b) · [G](#g) · [Other](#other)\n"), std::string::npos);
  EXPECT_NE(index.find("[\\*star\\*](by-name-only.md#4-star) 4"), std::string::npos);
}

TEST(GalleryPages, TheIndexGivesTheNumbersOfEachPage) {
  const std::string index = pages_by_file().at("README.md");
  EXPECT_NE(index.find("| [Generation 1 (First)](generation-1.md) | 1–2 | 2 | 3 | `tintcast -r 1` |\n"),
            std::string::npos);
  EXPECT_NE(index.find("| [Generation 2](generation-2.md) | 3 | 1 | 1 | `tintcast -r 2` |\n"), std::string::npos);
  EXPECT_NE(index.find("| [Shown only by name](by-name-only.md) | 4–6 | 3 | 3 | — |\n"), std::string::npos);
}

TEST(GalleryPages, EveryPageEndsWithTheNavigationItStartsWith) {
  for (const auto& [file, text] : pages_by_file()) {
    if (file == "README.md") continue;
    const std::vector<std::string> lines = lines_of(text);
    ASSERT_GT(lines.size(), 3u);
    const std::string& top = lines[2];
    const std::string& foot = lines.back();
    EXPECT_EQ(top.rfind("[Index and A–Z](README.md)", 0), 0u) << file;
    EXPECT_EQ(foot.rfind(top + " · [top of the page](#", 0), 0u) << file << ": " << foot;
  }
  EXPECT_EQ(lines_of(pages_by_file().at("generation-1.md")).back(),
            "[Index and A–Z](README.md) · next: [Generation 2](generation-2.md) · [top of the page](#generation-1-first)");
}

TEST(GalleryPages, ThePageOutsideEveryGenerationSaysWhyItsEntriesAreThere) {
  const std::string page = pages_by_file().at("by-name-only.md");
  EXPECT_NE(page.find("3 species (4–6), 3 forms"), std::string::npos);
  EXPECT_NE(page.find("No random pick reaches these: their numbers are outside every range of the generation"
                      " table (which covers 1–3), so neither `tintcast -r` with any generation nor `tintcast`"
                      " alone shows them"),
            std::string::npos);
  EXPECT_NE(page.find("\n## 4 \\*star\\*\n"), std::string::npos);
  EXPECT_NE(page.find("`tintcast -n '*star*'`"), std::string::npos);
}

}  // namespace
}  // namespace tintcast
