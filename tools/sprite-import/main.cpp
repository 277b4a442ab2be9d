// sprite-import: turns a set of PNG pictures into the catalogue and the four sprite text trees that
// tintcast compiles in, from the pokesprite-images package or from a user's own catalogue; all or nothing.
// The catalogue and generation table are read and checked in full (sources) before anything is
// written; the pictures are then read one by one as they are rendered into a staging directory,
// which replaces the old output only once all are written (transaction).
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include "dataset/data_error.hpp"
#include "sprite-import/doing.hpp"
#include "sprite-import/interrupt.hpp"
#include "sprite-import/options.hpp"
#include "sprite-import/sources.hpp"
#include "sprite-import/transaction.hpp"

namespace tintcast {
namespace {

int run(const std::vector<std::string_view>& args) {
  ImportOptions options;
  try {
    options = parse_import_options(args);
  } catch (const DataError& usage) {
    std::cerr << "sprite-import: " << usage.what << "\n" << kImportUsage << "Try 'sprite-import --help' for more.\n";
    return 1;
  }
  if (options.help) {
    note_doing("", "writing the help");
    std::cout << kImportUsage << "\n" << kImportHelp;
    std::cout.flush();
    return std::cout ? 0 : 1;
  }
  // From here to the process's end a signal is caught: the run removes what it made, or
  // finishes the swap it began, and then ends by the signal after saying so.
  const InterruptGuard guard;
  const auto interrupted = [&](int signal, bool replaced) {
    std::cerr << "sprite-import: " << options.out->string() << ": interrupted by " << signal_name(signal)
              << (replaced ? ", once the new catalogue.json and sprites/ were in place\n"
                           : ", so nothing was changed\n");
    end_by_signal(signal);
  };
  // A run that fails for another reason, and was also sent a signal, says its failure and ends
  // by the signal.
  const auto failed = [] {
    if (const int signal = signal_at_the_end()) end_by_signal(signal);
    return 1;
  };
  try {
    note_doing(options.pokesprite ? *options.pokesprite : *options.catalogue, "reading it");
    const ImportSource source = options.pokesprite ? read_pokesprite(*options.pokesprite)
                                                   : read_user_catalogue(*options.catalogue, *options.pictures);
    check_entries(source);
    if (const std::optional<DataError> note = write_output_tree(source, *options.out)) {
      std::cerr << "sprite-import: " << note->file << ": " << note->what << "\n";
    }
  } catch (const DataError& error) {
    std::cerr << "sprite-import: " << error.file << ": " << error.what << "\n";
    return failed();
  } catch (const Interrupted& stop) {
    interrupted(stop.signal, stop.replaced);
  } catch (const std::bad_alloc&) {
    // Memory ran out where no reader of a file caught it: the message names what the run was
    // doing, and to which file, as the run last noted it.
    say_out_of_memory();
    return failed();
  } catch (const std::exception& error) {
    // Only what no check foresaw reaches here; it concerns the import into --out.
    std::cerr << "sprite-import: " << options.out->string() << ": " << error.what() << "\n";
    return failed();
  }
  // The new set is in place; a signal that came during the swap or after it is said now.
  if (const int signal = signal_at_the_end()) interrupted(signal, true);
  return 0;
}

// Said with write(2), which needs no memory, for when there is none.
[[noreturn]] void end_out_of_memory() {
  say_out_of_memory();
  std::_Exit(1);
}

// With memory this short, a throw finds no room even for its std::bad_alloc, and the runtime
// ends the run here with no exception in flight; that is running out of memory too. Anything
// else that reaches here is a fault of the importer's own, still said and ended with status 1.
[[noreturn]] void on_terminate() noexcept {
  if (!std::current_exception()) end_out_of_memory();
  constexpr std::string_view kMessage = "sprite-import: internal error: an exception escaped\n";
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, kMessage.data(), kMessage.size());
  std::_Exit(1);
}

}  // namespace
}  // namespace tintcast

int main(int argc, char** argv) {
  std::set_terminate(tintcast::on_terminate);
  // A write beyond the file size limit then fails with EFBIG, which the import reports with the
  // file and cleans up after, instead of ending by the signal with its staging directory left.
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return tintcast::run(args);
  } catch (const std::bad_alloc&) {
    tintcast::end_out_of_memory();
  }
}
