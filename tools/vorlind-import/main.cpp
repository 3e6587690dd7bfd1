// vorlind-import: turns a daily price table into the weekly quote file vorlind reads.
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "daily/load.h"
#include "platform/dos/text_file.h"
#include "platform/pc/escape.h"
#include "quotes/lineval.h"
#include "quotes/reader.h"
#include "tools/cli/options.h"
#include "tools/cli/quote_file.h"
#include "tools/cli/table_options.h"
#include "tools/vorlind-import/options.h"
#include "tools/vorlind-import/write_text.h"

#ifndef VORLIND_VERSION
#define VORLIND_VERSION "unknown"
#endif

namespace {

// Returns 1 so that main can report and end in one statement.
int fail(const std::string& path, const std::string& reason) {
  std::fprintf(stderr, "vorlind-import: %s: %s\n", machine::escaped_text(path).c_str(),
               machine::escaped_text(reason).c_str());
  return 1;
}

// Whether the text taken from a file that is no table holds a line the quote reader
// takes for a week.
bool LooksWeekly(const std::string& text) {
  std::size_t start = 0;
  // Each line is copied here because CompactBlanks changes the text in place and the caller's
  // string has to stay as it is.
  std::array<char, kLineWorkSize> line;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // The last line may lack its line end. Its end is then the size of the text, and start moves
    // past that, which ends the loop.
    if (end == std::string::npos) end = text.size();
    // Only the first kMaxLine characters of a longer line are looked at.
    const std::size_t length = std::min(end - start, kMaxLine);
    std::memcpy(line.data(), text.data() + start, length);
    line[length] = '\0';
    CompactBlanks(line.data());
    if (Is_data_line(line.data()) != nullptr) return true;
    start = end + 1;
  }
  return false;
}

std::string DayText(daily::CivilDate day) {
  char text[16];
  // Zeros fill the month and day, so 5 March 2024 gives 2024-03-05.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  vorlind_import::Options options;
  std::string error;
  const cli::Command command = vorlind_import::parse_options(argc, argv, &options, &error);
  if (int status = cli::answer(command, "vorlind-import", VORLIND_VERSION,
                               vorlind_import::usage_text, error);
      status >= 0)
    return status;

  const bool from_stdin = options.input == "-";
  const std::string shown = from_stdin ? "standard input" : options.input;
  pc::FILE* file = nullptr;
  if (from_stdin) {
    // The file gets a duplicate descriptor, so closing it below leaves standard input itself open.
    file = dos::file_from_descriptor(::dup(STDIN_FILENO), true);
  } else {
    std::string reason;
    file = cli::open_quote_file(options.input.c_str(), &reason);
    if (file == nullptr) return fail(shown, reason);
  }
  daily::TableOptions table = options.table.table;
  // The reader is told the day of purchase, so that its report can carry the close that stands in
  // for a missing --price.
  table.bought = options.bought;
  daily::TableFile read;
  daily::ReadTableFile(file, table, &read);
  if (!read.table) {
    // A little more of the file, to tell a weekly quote file by its weeks.
    std::array<char, kMaxLine + 1> piece;
    // The limit of 1000 pieces keeps a large file, or a standard input that does not end, from
    // being read whole just to choose a message.
    for (int i = 0;
         i < 1000 && pc::fgets(piece.data(), static_cast<int>(piece.size()), file) != nullptr; ++i)
      read.read_already += piece.data();
  }
  pc::fclose(file);
  if (!read.table) {
    // A file whose header was recognised is a table with nothing usable in it, so it is not tested
    // for weekly lines and gets the reason no_week_reason gives.
    if (!read.header_recognised && LooksWeekly(read.read_already))
      return fail(shown,
                  "is a weekly quote file already: vorlind and vorlind-chart read it as it is");
    std::string reason = cli::no_week_reason(read);
    if (!read.header_recognised && read.header_names.empty())
      reason =
          "is not a daily price table (its first line is no header with a date and a close column)";
    return fail(shown, reason);
  }

  std::optional<daily::Purchase> purchase;
  if (options.bought) {
    const std::optional<std::size_t> week = daily::WeekOfPurchase(read.weeks, *options.bought);
    if (!week)
      return fail(shown, "--bought " + DayText(*options.bought) + " lies outside its weeks (" +
                             DayText(read.weeks.front().date) + " to " +
                             DayText(read.weeks.back().date) + ")");
    double price = 0;
    // --price goes before the close found in the table. With neither, the run stops before
    // anything is written.
    if (options.price) {
      price = *options.price;
    } else if (read.report.bought) {
      price = read.report.bought->close;
    } else {
      return fail(shown, "no row on or before " + DayText(*options.bought) +
                             " gives the price: give --price");
    }
    purchase = daily::Purchase{*week, price};
  }

  // Standard input has no path to derive names from, so its options are filled in by hand.
  const daily::LoadOptions names =
      from_stdin ? daily::LoadOptions{table, options.table.name, "", "standard input"}
                 : daily::OptionsForFile(options.input, table, options.table.name);
  const daily::WeeklyText text = daily::TableText(read, names, purchase);
  // Whether the name was cut is known once the text is made, so this has to come before the notes
  // are printed from read.
  read.name_cut = text.name_cut;
  cli::print_table_notes("vorlind-import", machine::escaped_text(shown), read);
  std::string why;
  if (!vorlind_import::write_text(options.output, from_stdin ? "" : options.input, text.text,
                                  &why)) {
    // fail would name the input, but this message is about the output.
    std::fprintf(stderr, "vorlind-import: %s\n", machine::escaped_text(why).c_str());
    return 1;
  }
  return 0;
}
