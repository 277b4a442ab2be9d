// The gallery's pages as text. Every name, form and label is the data set's own text, so each is
// escaped where Markdown could read it as markup, and each link into a page names the anchor
// GitHub gives the heading it leads to.
#include "gallery/pages.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <sstream>

#include "shared/sprite_path.hpp"

namespace tintcast {
namespace {

// One page: a generation, or the entries outside every generation.
struct Page {
  std::string file;
  std::string title;      // the page's heading, as Markdown
  std::string link_text;  // in the index and the navigation, as Markdown
  std::string pick;       // the random pick of this page's entries, if there is one
  std::uint32_t first = 0;
  std::uint32_t last = 0;            // catalogue numbers; first > last for no range
  std::vector<std::size_t> forms;    // indices into the forms
  std::vector<std::size_t> numbers;  // of its entries, ascending
};

// A number with a comma between each group of three digits, as the README writes them.
std::string grouped(std::size_t number) {
  std::string digits = std::to_string(number);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

// Ascending numbers as their runs: "1–151", "5, 9, 12–14".
std::string runs(const std::vector<std::size_t>& numbers) {
  std::string text;
  for (std::size_t i = 0; i < numbers.size();) {
    std::size_t end = i;
    while (end + 1 < numbers.size() && numbers[end + 1] == numbers[end] + 1) ++end;
    if (!text.empty()) text += ", ";
    text += std::to_string(numbers[i]);
    if (end > i) text += "–" + std::to_string(numbers[end]);
    i = end + 1;
  }
  return text;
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

// `text` as a Markdown code span: fenced by one backtick more than the longest run inside it,
// and padded with a space where it starts or ends with a backtick.
std::string code_span(std::string_view text) {
  std::size_t longest = 0;
  for (std::size_t i = 0, run = 0; i < text.size(); ++i) {
    run = text[i] == '`' ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  const std::string fence(longest + 1, '`');
  const bool pad = !text.empty() && (text.front() == '`' || text.back() == '`');
  return fence + (pad ? " " : "") + std::string(text) + (pad ? " " : "") + fence;
}

std::string command_line(const GalleryForm& form, bool shiny) {
  std::string line = "tintcast";
  for (const std::string& arg : show_args(form, shiny)) line += " " + shell_word(arg);
  return code_span(line);
}

// A path or an anchor as a link target: bytes other than letters, digits and "-._/"
// percent-encoded.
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

// The heading of an entry on its page, as Markdown; its anchor is heading_anchor of the entry's
// number and name.
std::string entry_heading(const GalleryForm& form) {
  return std::to_string(form.number) + " " + markdown_text(form.name);
}

std::string entry_anchor(const GalleryForm& form) {
  return heading_anchor(std::to_string(form.number) + " " + form.name);
}

// The links between the pages, at the top of each and again at its foot, with a way back up.
std::string navigation(const Page& page, const Page* previous, const Page* following, bool foot) {
  std::string line = "[Index and A–Z](README.md)";
  if (previous) line += " · previous: [" + previous->link_text + "](" + link_target(previous->file) + ")";
  if (following) line += " · next: [" + following->link_text + "](" + link_target(following->file) + ")";
  if (foot) line += " · [top of the page](#" + link_target(heading_anchor(page.title)) + ")";
  return line + "\n";
}

std::string page_text(const Page& page, const std::vector<GalleryForm>& forms, const Page* previous,
                      const Page* following, const std::vector<std::size_t>& in_generations) {
  std::ostringstream text;
  text << "# " << page.title << "\n\n" << navigation(page, previous, following, false) << "\n";
  text << grouped(page.numbers.size()) << " species (" << runs(page.numbers) << "), " << grouped(page.forms.size())
       << (page.forms.size() == 1 ? " form" : " forms")
       << ", each as `tintcast` shows it in the small size: the regular colouring on the left, the"
          " shiny one on the right.";
  if (!page.pick.empty()) text << " A random one of them: " << code_span(page.pick) << ".";
  text << "\n";
  if (page.pick.empty()) {
    text << "\nNo random pick reaches these: their numbers are outside every range of the generation table";
    if (!in_generations.empty()) text << " (which covers " << runs(in_generations) << ")";
    text << ", so neither `tintcast -r` with any generation nor `tintcast` alone shows them; `tintcast -n`"
            " with the name does.\n";
  }
  std::size_t entry = 0;
  for (const std::size_t index : page.forms) {
    const GalleryForm& form = forms[index];
    if (form.number != entry) {
      entry = form.number;
      text << "\n## " << entry_heading(form) << "\n";
    }
    text << "\n"
         << (form.form == kRegularForm ? std::string("Regular form") : "Form **" + markdown_text(form.form) + "**")
         << ": " << command_line(form, false) << " · shiny: " << command_line(form, true) << "\n\n";
    text << "![" << markdown_text(form.titles[0]) << " | " << markdown_text(form.titles[1]) << "]("
         << link_target("images/" + form.stem + ".png") << ")\n";
  }
  text << "\n" << navigation(page, previous, following, true);
  return text.str();
}

// The letter a name is listed under: its first character in upper case when that is an ASCII
// letter, else none (listed last, under "Other").
char index_letter(std::string_view name) {
  const auto first = static_cast<unsigned char>(name.empty() ? '\0' : name.front());
  return std::isalpha(first) && first < 0x80 ? static_cast<char>(std::toupper(first)) : '\0';
}

std::string lower_ascii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// Every entry from A to Z, each linked to its heading on the page that shows it.
std::string names_text(const std::vector<Page>& pages, const std::vector<GalleryForm>& forms) {
  struct Listed {
    char letter;
    std::string key;  // the name in lower case, then as it is
    const GalleryForm* form;
    const Page* page;
  };
  std::vector<Listed> listed;
  for (const Page& page : pages) {
    std::size_t entry = 0;
    for (const std::size_t index : page.forms) {
      if (forms[index].number == entry) continue;
      entry = forms[index].number;
      const char letter = index_letter(forms[index].name);
      listed.push_back(Listed{letter == '\0' ? '\x7f' : letter, lower_ascii(forms[index].name) + '\0' + forms[index].name,
                              &forms[index], &page});
    }
  }
  std::sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
    return a.letter != b.letter ? a.letter < b.letter : a.key < b.key;
  });
  const auto letter_heading = [](char letter) { return letter == '\x7f' ? std::string("Other") : std::string(1, letter); };

  std::ostringstream text;
  text << "\n## By name\n\nAll " << grouped(listed.size())
       << " species from A to Z, each with its number and linked to its heading on the page that shows it.\n\n";
  std::string jumps;
  for (std::size_t i = 0; i < listed.size(); ++i) {
    if (i > 0 && listed[i].letter == listed[i - 1].letter) continue;
    const std::string heading = letter_heading(listed[i].letter);
    jumps += (jumps.empty() ? "" : " · ") + ("[" + heading + "](#" + heading_anchor(heading) + ")");
  }
  text << jumps << "\n";
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const bool new_letter = i == 0 || listed[i].letter != listed[i - 1].letter;
    if (new_letter) text << "\n### " << letter_heading(listed[i].letter) << "\n\n";
    const GalleryForm& form = *listed[i].form;
    text << (new_letter ? "" : " · ") << "[" << markdown_text(form.name) << "]("
         << link_target(listed[i].page->file) << "#" << link_target(entry_anchor(form)) << ") " << form.number;
    if (i + 1 == listed.size() || listed[i + 1].letter != listed[i].letter) text << "\n";
  }
  return text.str();
}

std::string index_text(const std::vector<Page>& pages, const std::vector<GalleryForm>& forms, std::size_t entries,
                       std::size_t scale) {
  std::ostringstream text;
  text << "# Gallery\n\n"
       << "Every picture `tintcast` shows: all " << grouped(entries) << " species with all their "
       << grouped(forms.size())
       << " forms, each in its regular colouring (left) and its shiny one (right), with the command"
          " that shows it. [By name](#by-name) lists them from A to Z.\n\n"
       << "The pictures are the small size, the one `tintcast` shows without `-b`: one character a"
          " pixel wide and half a line high. `-b` shows the same pixels twice as wide and high (two"
          " characters a pixel), so it would tell nothing more here.\n\n"
       << "Each picture is `build/tintcast`'s own output, read back cell by cell from a terminal"
          " emulator (libvterm) and drawn with every pixel a " << scale << "×" << scale
       << " square on the dark background of a terminal; the title line the program prints above"
          " a picture is the picture's alternative text. `scripts/gallery` makes this directory"
          " again, and a test fails when it is not what the current build shows.\n\n"
       << "| Page | Numbers | Species | Forms | Random pick |\n|---|---|---:|---:|---|\n";
  for (const Page& page : pages) {
    text << "| [" << page.link_text << "](" << link_target(page.file) << ") | " << runs(page.numbers) << " | "
         << grouped(page.numbers.size()) << " | " << grouped(page.forms.size()) << " | "
         << (page.pick.empty() ? std::string("—") : code_span(page.pick)) << " |\n";
  }
  text << names_text(pages, forms);
  return text.str();
}

}  // namespace

std::vector<std::string> show_args(const GalleryForm& form, bool shiny) {
  std::vector<std::string> args{"-n", form.name};
  if (form.form != kRegularForm) {
    args.push_back("-f");
    args.push_back(form.form);
  }
  if (shiny) args.push_back("-s");
  return args;
}

std::string heading_anchor(std::string_view heading) {
  // Markdown drops the spaces around a heading's text before GitHub makes its anchor.
  const std::size_t start = heading.find_first_not_of(' ');
  if (start == std::string_view::npos) return "";
  heading = heading.substr(start, heading.find_last_not_of(' ') - start + 1);
  std::string anchor;
  for (const char c : heading) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_') {
      anchor += c;
    } else if (c >= 'A' && c <= 'Z') {
      anchor += static_cast<char>(c - 'A' + 'a');
    } else if (c == ' ') {
      anchor += '-';
    }
  }
  return anchor;
}

std::string markdown_text(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    if (std::string_view("\\`*_[]<>#!|&~$").find(c) != std::string_view::npos) escaped += '\\';
    escaped += c;
  }
  return escaped;
}

std::vector<GalleryPage> gallery_pages(const Generations& generations, std::size_t entries,
                                       const std::vector<GalleryForm>& forms, std::size_t scale) {
  std::vector<Page> pages;
  std::vector<std::size_t> in_generations;
  for (const Generation& generation : generations) {
    Page page;
    const std::string key = markdown_text(generation.key);
    const std::string label = markdown_text(generation.label);
    page.file = "generation-" + generation.key + ".md";
    page.title = "Generation " + key + (label.empty() ? "" : ": " + label);
    page.link_text = "Generation " + key + (label.empty() ? "" : " (" + label + ")");
    page.pick = "tintcast -r " + shell_word(generation.key);
    page.first = generation.first;
    page.last = generation.last;
    pages.push_back(page);
    for (std::size_t number = generation.first; number <= generation.last; ++number) in_generations.push_back(number);
  }
  std::sort(in_generations.begin(), in_generations.end());
  in_generations.erase(std::unique(in_generations.begin(), in_generations.end()), in_generations.end());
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
    if (page->numbers.empty() || page->numbers.back() != number) page->numbers.push_back(number);
    page->forms.push_back(i);
  }
  if (!rest.forms.empty()) pages.push_back(rest);

  std::vector<GalleryPage> files;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const Page* previous = i > 0 ? &pages[i - 1] : nullptr;
    const Page* following = i + 1 < pages.size() ? &pages[i + 1] : nullptr;
    files.push_back(GalleryPage{pages[i].file, page_text(pages[i], forms, previous, following, in_generations)});
  }
  files.push_back(GalleryPage{"README.md", index_text(pages, forms, entries, scale)});
  return files;
}

}  // namespace tintcast
