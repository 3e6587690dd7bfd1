// Reading a file as a table, or handing it to the quote reader with what was taken.
#include "daily/load.h"

#include <array>
#include <cstring>

#include "daily/fields.h"
#include "quotes/reader.h"
#include "quotes/series.h"

namespace daily {

namespace {

constexpr std::size_t kPiece = 128;  // a row of most tables in one read

// One fgets read and its length, NUL bytes included: the buffer is filled with line ends
// first, so the first line end at or after the text tells where fgets stopped.
std::size_t ReadPiece(pc::FILE* file, std::array<char, kPiece + 3>& buffer) {
  buffer.fill('\n');
  if (pc::fgets(buffer.data(), static_cast<int>(kPiece) + 1, file) == nullptr) return 0;
  const char* end = static_cast<const char*>(std::memchr(buffer.data(), '\n', buffer.size()));
  const std::size_t at = static_cast<std::size_t>(end - buffer.data());
  return buffer[at + 1] == '\0' ? at + 1 : at - 1;
}

enum class Got { line, too_long, end };

struct LineReader {
  pc::FILE* file;
  bool keep = true;  // keeping what is read, for the quote reader
  std::string kept;
  long number = 0;
  std::array<char, kPiece + 3> buffer;
};

// The next line without its line end. A line longer than kLineMax: too_long, the rest
// of it left in the file when leave_rest, else read and dropped.
Got NextLine(LineReader& reader, std::string* line, bool leave_rest) {
  line->clear();
  bool any = false;
  bool too_long = false;
  for (;;) {
    const std::size_t n = ReadPiece(reader.file, reader.buffer);
    if (n == 0) break;
    any = true;
    if (reader.keep) reader.kept.append(reader.buffer.data(), n);
    const bool ends = reader.buffer[n - 1] == '\n';
    const std::size_t text = ends ? n - 1 : n;
    if (line->size() + text > kLineMax) {
      too_long = true;
      if (leave_rest) break;
    } else if (!too_long) {
      line->append(reader.buffer.data(), text);
    }
    if (ends || n < kPiece) break;
  }
  if (!any) return Got::end;
  ++reader.number;
  return too_long ? Got::too_long : Got::line;
}

bool Blank(std::string_view line) {
  for (char c : line)
    if (c != ' ' && c != '\t' && c != '\r') return false;
  return true;
}

// A header chosen by column numbers may stand on a row: the first line is a row when its
// date reads.
bool FirstLineIsRow(const std::string& line, const Layout& layout) {
  std::vector<std::string> fields;
  SplitFields(line, layout.separator, &fields);
  const int date = layout.Field(Column::date);
  DateReading reading;
  return date < static_cast<int>(fields.size()) &&
         ReadDate(fields[static_cast<std::size_t>(date)], &reading);
}

std::string_view NameOf(const TableFile& file, const LoadOptions& options) {
  if (!options.name.empty()) return options.name;
  if (!file.report.ticker.empty()) return file.report.ticker;
  return options.default_name;
}

}  // namespace

void ReadTableFile(pc::FILE* file, const TableOptions& options, TableFile* out,
                   std::vector<RowRead>* rows) {
  *out = TableFile{};
  LineReader reader{file, true, {}, 0, {}};
  std::string line;
  auto give_up = [&] { out->read_already = std::move(reader.kept); };
  Got got;
  do {
    got = NextLine(reader, &line, true);
  } while (got == Got::line && Blank(line));
  if (got != Got::line) return give_up();

  Layout layout;
  if (!RecogniseHeader(line, options, &layout)) {
    out->header_names = UnrecognisedHeader(line);
    return give_up();
  }
  out->header_recognised = true;
  if (options.adjusted && layout.Field(Column::adj_close) < 0) {
    out->no_adjusted_close = true;
    return give_up();
  }
  Table table;
  StartTable(&table, layout, options);
  table.rows = rows;
  bool any = layout.first_line_is_row && FirstLineIsRow(line, layout) &&
             ReadRow(&table, line, reader.number);
  // No row read: what the rows were, for the message.
  auto no_row = [&] {
    FinishTable(&table);
    out->report = std::move(table.report);
    give_up();
  };
  while (!any) {
    if (reader.kept.size() > kLookMax) return no_row();
    got = NextLine(reader, &line, true);
    if (got != Got::line) return no_row();
    any = ReadRow(&table, line, reader.number);
  }

  out->table = true;
  reader.keep = false;
  reader.kept = std::string();
  while ((got = NextLine(reader, &line, false)) != Got::end) {
    if (got == Got::too_long)
      SkipLongRow(&table, reader.number);
    else
      ReadRow(&table, line, reader.number);
  }
  out->weeks = FinishTable(&table);
  out->report = std::move(table.report);
}

// By hand: std::filesystem brings the streams' locale set-up to every start of the tools.
LoadOptions OptionsForFile(std::string_view path, const TableOptions& table,
                           const std::string& name) {
  const std::size_t slash = path.rfind('/');
  const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = file.rfind('.');
  const bool whole = file == "." || file == ".." || dot == 0 || dot == std::string_view::npos;
  return LoadOptions{table, name, std::string(whole ? file : file.substr(0, dot)),
                     std::string(file)};
}

WeeklyText TableText(const TableFile& file, const LoadOptions& options,
                     const std::optional<Purchase>& purchase) {
  return MakeWeeklyText(file.weeks, options.source, NameOf(file, options), purchase);
}

void LoadQuotes(pc::FILE* file, const LoadOptions& options, LoadReport* report) {
  *report = LoadReport{};
  TableFile& table = report->file;
  ReadTableFile(file, options.table, &table);
  if (!table.table) {
    const std::string read_already = std::move(table.read_already);
    table.read_already.clear();
    ReadQuoteFile(file, read_already);
    return;
  }
  pc::fclose(file);
  const WeeklyText text = TableText(table, options, std::nullopt);
  table.name_cut = text.name_cut;
  table.weeks.clear();
  ReadQuoteText(text.text);
  WeeksTruncated = table.report.weeks_left_out;
}

}  // namespace daily
