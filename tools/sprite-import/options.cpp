// The importer's command line, read by hand: four options that take a value and --help need no
// library.
#include "sprite-import/options.hpp"

#include "dataset/data_error.hpp"

namespace tintcast {

namespace fs = std::filesystem;

// Each line ends in a newline because run() puts the next text straight after it: the "Try" hint
// on a usage error, a blank line and kImportHelp on --help.
const std::string_view kImportUsage =
    "Usage: sprite-import --pokesprite PACKAGE_DIR --out DATA_DIR\n"
    "       sprite-import --catalogue CATALOGUE.json --pictures DIR --out DATA_DIR\n";

const std::string_view kImportHelp =
    "Turns PNG pictures into the catalogue and sprite texts that tintcast compiles in.\n"
    "\n"
    "Options:\n"
    "  --pokesprite PACKAGE_DIR  read the unpacked pokesprite-images package: the species of\n"
    "                            data/pokemon.json, pictures from pokemon-gen8/{regular,shiny}/\n"
    "  --catalogue FILE          read your own catalogue: a JSON array of objects\n"
    "                            {\"name\": NAME, \"forms\": [\"regular\", FORM...]}\n"
    "  --pictures DIR            with --catalogue: the pictures, DIR/regular/{stem}.png and\n"
    "                            DIR/shiny/{stem}.png\n"
    "  --out DATA_DIR            where catalogue.json, generations.json and sprites/ are written\n"
    "  -h, --help                print this help\n"
    "\n"
    "A sprite stem is NAME for the regular form and NAME-FORM for any other. Names and forms\n"
    "are UTF-8 text of any kind, spaces and punctuation included, but must not be empty, \".\"\n"
    "or \"..\", and must not hold \"/\" or a control character; every stem must be distinct\n"
    "and, with \".png\" added, fit in a file name (255 bytes). The alternate forms are written\n"
    "in ascending byte order. A name or form that starts with \"-\" is asked for from tintcast\n"
    "attached to its option, as --name=-x or --form=-x: a separate word starting with \"-\" is\n"
    "read as an option.\n"
    "\n"
    "The generation table that random picks draw from is written as DATA_DIR/generations.json:\n"
    "the package's eight generations, or for --catalogue the file generations.json beside the\n"
    "catalogue, a JSON array of {\"key\": KEY, \"first\": N, \"last\": M} objects, each with an\n"
    "optional \"label\": TEXT for the shell completions. Keys are letters, digits and \"_\", one\n"
    "of them \"1\" (what tintcast picks from without --random); the ranges of catalogue numbers\n"
    "(1 is the first entry) stand in ascending order, do not overlap and lie within the\n"
    "catalogue. Without the file the table is one generation \"1\" of every entry.\n"
    "\n"
    "Each picture is a PNG of any colour type and bit depth, at most 4096x4096 pixels and 16 MiB\n"
    "as stored: a larger one is refused before it is read, however small its opaque part. A\n"
    "pixel is transparent when its alpha is 0 and opaque otherwise. The picture is cropped to\n"
    "its opaque pixels, which must exist and fit in 256x256 pixels, and written as\n"
    "DATA_DIR/sprites/{large,small}/{regular,shiny}/{stem}.\n"
    "\n"
    "Everything is written to a temporary directory inside DATA_DIR first; catalogue.json and\n"
    "sprites/ are replaced only when every picture has been read. On an error DATA_DIR is left\n"
    "as it was, the error is printed as \"sprite-import: FILE: WHAT\" and the exit status is 1.\n"
    "\n"
    "A catalogue.json, generations.json or sprites/ already in DATA_DIR is replaced only when it\n"
    "is sprite-import's own output: the catalogue and the generations exactly as sprite-import\n"
    "writes them, and a sprites/ that holds nothing but the texts of that catalogue's stems.\n"
    "Anything else is refused, so that no file of yours is ever overwritten or removed.\n"
    "Interrupted by INT, TERM or HUP, the import removes what it made, says so and ends by the\n"
    "signal; once it has begun to swap the new set in, it finishes the swap first and says that\n"
    "the new set is in place. A signal that comes after its last step finds it done (status 0). A\n"
    "temporary directory that a killed run left is removed by the next run into the same\n"
    "DATA_DIR. A run killed while it swapped the new files in leaves a journal there, which the\n"
    "next run reads to finish that swap before anything else, so DATA_DIR holds one whole set\n"
    "again (what the swap would replace is held first to the rule above, and a journal that\n"
    "would replace anything else is refused); until then the build refuses DATA_DIR. When the\n"
    "new set is in place but the old one could not be removed, the import says where it was\n"
    "left and ends with status 0. One import runs at a time per DATA_DIR: another started while\n"
    "one is writing there is refused and changes nothing.\n"
    "\n"
    "What an import puts in place is on disk first: every file it wrote is flushed (fsync)\n"
    "before the rename that puts it in place, the journal before the first of those renames,\n"
    "and each directory whose entries changed is flushed after, before the journal goes. So a\n"
    "power cut or a crash of the system, like a kill, leaves DATA_DIR holding one whole set,\n"
    "or the journal with which the next run finishes the swap.\n";

// One pass fills the options, and the checks on how they combine wait until the end, so the order
// of the arguments doesn't matter. The code after each fail_usage relies on it throwing.
ImportOptions parse_import_options(const std::vector<std::string_view>& args) {
  ImportOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    // Compared before the split at "=", so "--help=x" is no request for help: it matches no slot
    // below and is refused as unknown.
    if (arg == "-h" || arg == "--help") {
      // The loop goes on, so a bad argument after --help is still a usage error.
      options.help = true;
      continue;
    }
    // Stays unset when there is no "=", which keeps "--out" (value in the next argument) apart
    // from "--out=" (empty value, refused).
    std::optional<std::string_view> value;
    // Only the first "=" splits: "--out=a=b" gives the option "--out" and the value "a=b".
    if (const auto equals = arg.find('='); arg.starts_with("--") && equals != std::string_view::npos) {
      value = arg.substr(equals + 1);
      arg = arg.substr(0, equals);
    }
    std::optional<fs::path>* slot = nullptr;
    if (arg == "--pokesprite") slot = &options.pokesprite;
    if (arg == "--catalogue") slot = &options.catalogue;
    if (arg == "--pictures") slot = &options.pictures;
    if (arg == "--out") slot = &options.out;
    // Quotes args[i] whole, since arg may have lost its "=value" part by now. It has to precede
    // the first use of *slot.
    if (slot == nullptr) fail_usage("unknown argument " + in_quotes(args[i]));
    // Tested before a value is taken, so "--out a --out" is reported as a repeat, not as a missing
    // value.
    if (*slot) fail_usage(std::string(arg) + " is given twice");
    if (!value) {
      if (i + 1 == args.size()) fail_usage(std::string(arg) + " needs a value");
      // Advancing i keeps the loop from reading the value as an option. The next argument is taken
      // even if it starts with "-": in "--out --pictures p", the output directory is "--pictures"
      // and "p" is then unknown.
      value = args[++i];
    }
    if (value->empty()) fail_usage(std::string(arg) + " needs a non-empty value");
    *slot = fs::path(*value);
  }
  // Returns ahead of the combination checks, so --help works without --out or a source. The paths
  // may be unset then.
  if (options.help) return options;
  if (options.pokesprite && (options.catalogue || options.pictures)) {
    fail_usage("--pokesprite cannot be combined with --catalogue or --pictures");
  }
  // Past this check one source is complete, which run() relies on when it dereferences catalogue
  // and pictures because pokesprite is unset.
  if (!options.pokesprite && !(options.catalogue && options.pictures)) {
    fail_usage("give --pokesprite, or --catalogue together with --pictures");
  }
  // run() dereferences out without a test, even in its error handlers.
  if (!options.out) fail_usage("--out is missing");
  return options;
}

}  // namespace tintcast
