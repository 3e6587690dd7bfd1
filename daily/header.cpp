// The header line of a price table: column names by their usual spellings or as chosen.
#include <algorithm>
#include <charconv>

#include "daily/fields.h"
#include "daily/table.h"
#include "text/ascii.h"

namespace daily {

namespace {

// ORDER COLUMNS
constexpr const char* kColumnKeys[kColumnCount] = {"date",  "time",      "open",   "high",  "low",
                                                   "close", "adj_close", "volume", "ticker"};

struct Spelling {
  Column column;
  // Matched by equality against the output of Normalised, which leaves dots and slashes alone; so
  // "adj. close" needs its own entry beside "adj close", and a capital or '_' here would never
  // match.
  const char* name;  // normalised: lower case, '_' as a blank, one blank between words
};

// The first column that matches wins; for the date, the first spelling here that any
// column has (so that "Date" beats a "Time" column, which then gives the time of day).
constexpr Spelling kSpellings[] = {
    {Column::date, "date"},
    {Column::date, "datetime"},
    {Column::date, "timestamp"},
    {Column::date, "day"},
    {Column::date, "dtyyyymmdd"},
    {Column::date, "time"},
    {Column::open, "open"},
    {Column::high, "high"},
    {Column::low, "low"},
    {Column::close, "close"},
    {Column::close, "last"},
    {Column::close, "price"},
    {Column::close, "close/last"},
    {Column::adj_close, "adj close"},
    {Column::adj_close, "adjusted close"},
    {Column::adj_close, "adj. close"},
    {Column::adj_close, "adjclose"},
    {Column::volume, "volume"},
    {Column::volume, "vol"},
    {Column::volume, "vol."},
    {Column::ticker, "ticker"},
    {Column::ticker, "symbol"},
};

// Bytes from 0x80 up count as letters, so names in other scripts encoded as UTF-8 still pass as
// names.
bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80;
}

// "  Adj_Close** " -> "adj close"; "<DATE>" -> "date".
std::string Normalised(std::string_view name) {
  while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t' || name.back() == '*'))
    name.remove_suffix(1);
  if (name.size() >= 2 && name.front() == '<' && name.back() == '>')
    name = name.substr(1, name.size() - 2);
  std::string out;
  for (char c : name) {
    c = c == '_' ? ' ' : ToLowerAscii(c);
    // Drops leading and repeated blanks as they come: in "Adj _Close" the '_' turns into a second
    // blank and is skipped, giving "adj close". At most one blank can be left at the end.
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

// With the mark left on, the first name would not equal "date" and the header would go
// unrecognised.
std::string_view WithoutMark(std::string_view line) {
  if (line.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    line.remove_prefix(kByteOrderMark.size());
  return line;
}

// A 1-based column number, or 0.
int ColumnNumber(std::string_view text) {
  int number = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole text must be the number: "3" gives 3, while "0", "3a" and a value too large for int
  // give 0 and are then looked up as names.
  return ec == std::errc() && end == text.data() + text.size() && number >= 1 ? number : 0;
}

// Fills the layout in order of precedence: the user's choices, then the known spellings, then a
// spare time column. On false the layout may be half filled; each call resets its columns to -1.
bool Recognise(const std::vector<std::string>& fields, const TableOptions& options,
               Layout* layout) {
  layout->field.fill(-1);
  std::vector<std::string> names;
  names.reserve(fields.size());
  for (const std::string& f : fields) names.push_back(Normalised(f));
  std::vector<bool> taken(fields.size(), false);
  // Stays true only when there are choices and each is a number. Then no chosen name had to match,
  // so the line may itself be a row of data.
  bool numbers_only = !options.columns.empty();
  for (const ColumnChoice& choice : options.columns) {
    int index = -1;
    if (int number = ColumnNumber(choice.field); number > 0) {
      if (number > static_cast<int>(fields.size())) return false;
      index = number - 1;
    } else {
      numbers_only = false;
      const std::string wanted = Normalised(choice.field);
      auto found = std::find(names.begin(), names.end(), wanted);
      if (found == names.end()) return false;
      index = static_cast<int>(found - names.begin());
    }
    layout->field[static_cast<int>(choice.column)] = index;
    // Keeps the spelling pass from giving a chosen column a second role. Choices themselves are
    // not checked against it, so two keys may share one column.
    taken[static_cast<std::size_t>(index)] = true;
  }
  for (const Spelling& spelling : kSpellings) {
    int& slot = layout->field[static_cast<int>(spelling.column)];
    // Filled by a choice or an earlier spelling. Spelling order therefore outranks column order:
    // in "Price,Close" the close is the second column.
    if (slot >= 0) continue;
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (taken[i] || names[i] != spelling.name) continue;
      slot = static_cast<int>(i);
      taken[i] = true;
      break;
    }
  }
  // A column named time beside the date gives the time of day.
  if (layout->Field(Column::time) < 0) {
    for (std::size_t i = 0; i < names.size(); ++i)
      if (!taken[i] && names[i] == "time")
        layout->field[static_cast<int>(Column::time)] = static_cast<int>(i);
  }
  // Date and close are the required columns; the others may stay at -1, which callers must test
  // for.
  if (layout->Field(Column::date) < 0 || layout->Field(Column::close) < 0) return false;
  layout->first_line_is_row = numbers_only;
  return true;
}

}  // namespace

// Indexes by the enum's value, so kColumnKeys must keep the order of Column.
const char* ColumnKey(Column column) { return kColumnKeys[static_cast<int>(column)]; }

// Splits at commas, then at the first '=', so a column name given here cannot contain a comma but
// may contain '='. On false, choices may hold the pairs read before the error.
bool ParseColumnChoices(std::string_view text, std::vector<ColumnChoice>* choices,
                        std::string* error) {
  choices->clear();
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    // A comma at the very end leaves nothing to read and is accepted; an empty item elsewhere has
    // no '=' and is refused.
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    const std::size_t equals = item.find('=');
    if (equals == std::string_view::npos || equals + 1 == item.size()) {
      *error = "--columns wants KEY=NAME or KEY=NUMBER pairs, not '" + std::string(item) + "'";
      return false;
    }
    const std::string key = Normalised(item.substr(0, equals));
    int found = -1;
    for (int c = 0; c < kColumnCount; ++c) {
      // Both sides are normalised, so "adj_close" and "Adj Close" are the same key.
      if (key == Normalised(kColumnKeys[c])) found = c;
    }
    if (key == "adj close" || key == "adjusted close" || key == "adjclose")
      found = static_cast<int>(Column::adj_close);
    if (key == "vol") found = static_cast<int>(Column::volume);
    if (key == "symbol") found = static_cast<int>(Column::ticker);
    if (found < 0) {
      *error = "--columns: unknown column '" + std::string(item.substr(0, equals)) +
               "' (date, time, open, high, low, close, adj_close, volume, ticker)";
      return false;
    }
    for (const ColumnChoice& c : *choices) {
      // Compares columns, not the keys as typed, so "vol=5,volume=6" is refused too.
      if (static_cast<int>(c.column) == found) {
        *error = "--columns names " + std::string(kColumnKeys[found]) + " twice";
        return false;
      }
    }
    // Kept as typed: whether it is a number or a name, and whether the table has it, is settled in
    // Recognise against the actual header.
    choices->push_back({static_cast<Column>(found), std::string(item.substr(equals + 1))});
  }
  // Reached only with empty text, since each item either adds a choice or returns an error.
  if (choices->empty()) {
    *error = "--columns needs at least one KEY=NAME";
    return false;
  }
  return true;
}

// Takes the first separator under which the line is recognised, not merely split: a chosen column
// number past the last field under ';' may still fit under ','. The layout is meaningful only on
// true.
bool RecogniseHeader(std::string_view line, const TableOptions& options, Layout* layout) {
  line = WithoutMark(line);
  std::vector<std::string> fields;
  for (char separator : {'\t', ';', ','}) {
    SplitFields(line, separator, &fields);
    if (fields.size() < 2) continue;
    layout->separator = separator;
    if (Recognise(fields, options, layout)) return true;
  }
  return false;
}

std::vector<std::string> UnrecognisedHeader(std::string_view line) {
  line = WithoutMark(line);
  std::vector<std::string> best;
  std::vector<std::string> fields;
  for (char separator : {'\t', ';', ','}) {
    SplitFields(line, separator, &fields);
    // On a tie the earlier separator wins, tab before semicolon before comma.
    if (fields.size() > best.size()) best = fields;
  }
  if (best.size() < 2) return {};
  const auto control = [](char c) {
    return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r';
  };
  if (std::any_of(line.begin(), line.end(), control)) return {};  // a binary file, not names
  for (std::string& name : best) {
    std::string_view trimmed = name;
    while (!trimmed.empty() && trimmed.front() == ' ') trimmed.remove_prefix(1);
    while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\r'))
      trimmed.remove_suffix(1);
    // One field without a letter rejects the whole line: "2024-01-05,10.5" is data. An empty field
    // does so as well, as none_of is true of an empty range.
    if (std::none_of(trimmed.begin(), trimmed.end(), IsLetter)) return {};
    // The name keeps its own capitals and underscores, only trimmed. trimmed points into name, so
    // the copy is made before name is overwritten.
    name = std::string(trimmed);
  }
  return best;
}

}  // namespace daily
