// The options of daily price tables, the same in every tool that reads them, and how the
// tools report what a table's reading left out.
#pragma once
#include <string>

#include "daily/load.h"

namespace cli {

struct TableArgs {
  daily::TableOptions table;
  std::string name;  // --name
};

// Takes argv[*index] when it is one of --columns, --day-first, --month-first, --adjusted
// and --name (with its value), moving *index past it. Returns false when it is none of
// them; *error is set when it is one with a wrong value.
bool take_table_option(int argc, const char* const* argv, int* index, TableArgs* args,
                       std::string* error);

// The lines of --help that describe them.
const char* table_usage();

// Prints the notes of a table's reading on standard error, each as "program: path: note".
void print_table_notes(const char* program, const std::string& path, const daily::TableFile& file);

// Why a file gave no week, for a message: the header found and the option that maps it,
// or the rows that could not be read.
std::string no_week_reason(const daily::TableFile& file);

}  // namespace cli
