// Show by name: the name is judged before the form, the forms are gathered
// only when a form was asked for, and the title goes out before the lookup.
#include "show.hpp"

#include <algorithm>
#include <string>

#include "shared/sprite_path.hpp"
#include "shared/utf8.hpp"

namespace tintcast {

namespace {

// Turns a name and display options into one sprite on the context's output. The name and form are
// matched byte for byte against a catalogue parsed on each call, then joined into the stem that
// serves both title and path. A user's mistake leaves through refuse, while a parse error or a
// missing sprite comes back as a ShowError.
bool contains(const std::vector<std::string_view>& list, std::string_view text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

[[noreturn]] void refuse_form(const ShowContext& context, std::string_view form, std::string_view name,
                              const std::vector<std::string_view>& alternates) {
  std::string message = "Invalid form '";
  message.append(form).append("' for pokemon ").append(name).append("\n");
  if (alternates.empty()) {
    message.append("No alternate forms available for ").append(name).append("\n");
  } else {
    message.append("Available alternate forms are\n");
    for (std::string_view alternate : alternates) message.append("- ").append(alternate).append("\n");
  }
  refuse(*context.out, message, context.end);
}

}  // namespace

std::optional<ShowError> show_pokemon_by_name(std::string_view name, bool show_title, bool shiny, bool big,
                                              std::optional<std::string_view> form,
                                              const ShowContext& context) {
  auto parsed = parse_catalogue(context.catalogue_text);
  if (auto* error = std::get_if<ShowError>(&parsed)) return std::move(*error);
  // This refers into the catalogue that parsed owns, so parsed has to outlive every use of it.
  const auto& document = std::get<0>(parsed)->root();

  if (!contains(catalogue_names(document), name)) {
    std::string message = "Invalid pokemon ";
    message.append(name).append("\n");
    refuse(*context.out, message, context.end);
  }

  if (form) {
    auto alternates = alternate_forms(forms_of(document, name));
    // The alternates leave out "regular", so asking for that form by name is refused too; the
    // regular sprite is reached by giving no form.
    if (!contains(alternates, *form)) refuse_form(context, *form, name, alternates);
  }
  // Charizard with mega-x gives "charizard-mega-x", and with big and shiny set the path is
  // "large/shiny/charizard-mega-x".
  const std::string stem = sprite_stem(name, form.value_or(kRegularForm));
  const std::string path = sprite_path(sprite_size(big), sprite_variant(shiny), stem);

  if (show_title) {
    std::string title_line = stem;
    title_line.append(shiny ? " (shiny)\n" : "\n");
    context.out->write(title_line);
  }
  return print_sprite(path, context);
}

std::optional<ShowError> print_sprite(std::string_view path, const ShowContext& context) {
  const SpriteFile* file = find_file(*context.store, path);
  if (file == nullptr) return ShowError{ShowErrorKind::NotFound, "File not found"};
  // Checked before the write, so no byte of an ill-formed text goes out, though the title may
  // already have.
  if (!is_valid_utf8(file->data)) {
    fatal_stop("sprite text " + std::string(path) + " is not valid UTF-8");
  }
  context.out->write_together({}, file->data, "\n");
  return std::nullopt;
}

}  // namespace tintcast
