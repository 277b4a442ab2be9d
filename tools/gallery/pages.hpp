// The gallery's Markdown pages: one a generation, one for the entries no random pick reaches, and
// an index with every name from A to Z linked to its heading. Kept apart from the runs that make
// the pictures, so that a unit test can hold each link to a heading that exists.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "dataset/generations.hpp"

namespace tintcast {

// One form of one entry, and what the program showed for it.
struct GalleryForm {
  std::size_t number = 0;  // catalogue number, from 1
  std::string name;
  std::string form;
  std::string stem;
  std::string titles[2];  // the title lines of the regular and the shiny run
};

// A file of the gallery: its name in the gallery's directory and its text.
struct GalleryPage {
  std::string file;
  std::string text;
};

// The arguments that show a form, as a user types them after `tintcast`.
std::vector<std::string> show_args(const GalleryForm& form, bool shiny);

// The anchor GitHub gives a heading with this text: lower case, spaces as "-", and every other
// ASCII character but letters, digits, "-" and "_" left out. Bytes beyond ASCII are kept as they
// are, which is GitHub's rule for lower-case letters and digits, the only ones a name of the
// built-in data could hold there.
std::string heading_anchor(std::string_view heading);

// `text` with every ASCII character that Markdown could read as markup escaped by a backslash,
// so that it is shown, and given an anchor, as it is.
std::string markdown_text(std::string_view text);

// The pages of `forms` (in catalogue order; `entries` species in all) over the generation table,
// the index README.md last. `scale` is the screen pixels a picture pixel takes, which the index
// says.
std::vector<GalleryPage> gallery_pages(const Generations& generations, std::size_t entries,
                                       const std::vector<GalleryForm>& forms, std::size_t scale);

}  // namespace tintcast
