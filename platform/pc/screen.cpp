// Text pictures of the virtual PC's screen, and the closing text.
#include "platform/pc/screen.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/pc/cp437.h"

namespace machine {

namespace {

// Reads the cells of a State back as text and never changes them. The rectangle functions check
// their 1-based, inclusive bounds here first, then walk 0-based indexes, so columns 1 to 80 become
// 0 to 79. The whole-screen picture and the closing text use 0-based positions throughout and
// share one row reader, which cuts trailing blanks.
bool valid(int left, int top, int right, int bottom) {
  return left >= 1 && top >= 1 && right <= kColumns && bottom <= kRows && left <= right &&
         top <= bottom;
}

bool blank(const Cell& c) { return c.character == 0x20 || c.character == 0x00; }

// Cells [first, last] of one row (0-based), trailing blanks cut, as UTF-8.
std::string row_text(const State& pc, int row, int first, int last) {
  while (last >= first && blank(pc.cell(row, last))) --last;
  // On an all-blank row last has dropped to first - 1, so the result is empty; closing_text relies
  // on that to find blank rows.
  std::string out;
  for (int column = first; column <= last; ++column)
    append_cp437_utf8(out, pc.cell(row, column).character);
  return out;
}

}  // namespace

std::string screen_text(const State& pc) {
  std::string out;
  for (int row = 0; row < kRows; ++row) {
    out += row_text(pc, row, 0, kColumns - 1);
    out += '\n';
  }
  return out;
}

std::string region_text(int left, int top, int right, int bottom, const State& pc) {
  if (!valid(left, top, right, bottom)) return "";
  std::string out;
  for (int row = top - 1; row < bottom; ++row) {
    for (int column = left - 1; column < right; ++column)
      append_cp437_utf8(out, pc.cell(row, column).character);
    out += '\n';
  }
  return out;
}

std::string attribute_text(int left, int top, int right, int bottom, const State& pc) {
  if (!valid(left, top, right, bottom)) return "";
  std::string out;
  for (int row = top - 1; row < bottom; ++row) {
    for (int column = left - 1; column < right; ++column) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%02X", pc.cell(row, column).attribute);
      if (column > left - 1) out += ' ';
      out += hex;
    }
    out += '\n';
  }
  return out;
}

std::string attribute_picture(int left, int top, int right, int bottom,
                              std::initializer_list<std::pair<int, char>> legend, const State& pc) {
  if (!valid(left, top, right, bottom)) return "";
  std::string out;
  for (int row = top - 1; row < bottom; ++row) {
    for (int column = left - 1; column < right; ++column) {
      // Stays '?' without a match; the loop runs on after one, so the later of two equal entries
      // wins.
      char shown = '?';
      for (const auto& [attribute, mark] : legend)
        if (attribute == pc.cell(row, column).attribute) shown = mark;
      out += shown;
    }
    out += '\n';
  }
  return out;
}

std::string closing_text(const State& pc) {
  if (pc.mode != VideoMode::text) return "";
  // Rows the error stream wrote on outside the window count too.
  int top = pc.window_top;
  int bottom = pc.window_bottom;
  for (int row = 0; row < kRows; ++row)
    if (pc.error_span[static_cast<std::size_t>(row)].last >= 0) {
      // With a window of rows 5 to 10, an error on row 20 makes the range 5 to 20, the rows
      // between included.
      top = std::min(top, row);
      bottom = std::max(bottom, row);
    }
  std::vector<std::string> rows;
  for (int row = top; row <= bottom; ++row) {
    const State::Span& error = pc.error_span[static_cast<std::size_t>(row)];
    // An untouched row has the span 80 to -1, which leaves the window's columns as they are; a
    // span of 0 to 75 widens columns 10 to 69 to 0 to 75.
    rows.push_back(row_text(pc, row, std::min(pc.window_left, error.first),
                            std::max(pc.window_right, error.last)));
  }
  // The kept rows are [first, last): blank rows between written ones stay, and if all are blank
  // the two meet and nothing is written.
  std::size_t first = 0;
  std::size_t last = rows.size();
  while (first < last && rows[first].empty()) ++first;
  while (last > first && rows[last - 1].empty()) --last;
  std::string out;
  for (std::size_t i = first; i < last; ++i) {
    out += rows[i];
    out += '\n';
  }
  return out;
}

}  // namespace machine
