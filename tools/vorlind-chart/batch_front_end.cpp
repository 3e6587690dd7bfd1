// Batch front end: key waits end at once; the last text screen goes to standard error.
#include "tools/vorlind-chart/batch_front_end.h"

#include <cstdio>

#include "platform/pc/cp437.h"

namespace vorlind_chart {

void BatchFrontEnd::present(const machine::State& pc) {
  if (pc.mode != machine::VideoMode::text) return;
  cells_ = pc.cells;
  have_cells_ = true;
}

namespace {

// The non-blank rows of a text screen, each without its leading and trailing blanks.
std::string screen_text(
    const std::array<machine::Cell, machine::kRows * machine::kColumns>& cells) {
  std::string text;
  for (int row = 0; row < machine::kRows; ++row) {
    std::string line;
    for (int column = 0; column < machine::kColumns; ++column)
      machine::append_cp437_utf8(
          line, cells[static_cast<std::size_t>(row * machine::kColumns + column)].character);
    std::size_t end = line.find_last_not_of(' ');
    std::size_t start = line.find_first_not_of(' ');
    if (end != std::string::npos) text += line.substr(start, end - start + 1) + '\n';
  }
  return text;
}

}  // namespace

void BatchFrontEnd::wait_keys(machine::State& pc, int) { pc.keys.push_back(13); }

void BatchFrontEnd::restore(std::string_view closing_text) {
  const std::string screen =
      closing_text.empty() && have_cells_ ? screen_text(cells_) : std::string();
  std::string_view text = closing_text.empty() ? std::string_view(screen) : closing_text;
  while (!text.empty()) {
    std::size_t end = text.find_first_of("\r\n");
    std::string_view line = text.substr(0, end);
    if (!line.empty())
      std::fprintf(stderr, "vorlind-chart: %.*s\n", static_cast<int>(line.size()), line.data());
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

}  // namespace vorlind_chart
