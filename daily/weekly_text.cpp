// Weekly quote text from formed weeks.
#include "daily/weekly_text.h"

#include "quotes/week_line.h"

namespace daily {

namespace {

constexpr std::string_view kFirstLine = "Weekly quotes made by vorlind-import from ";

// Cut to at most size bytes without splitting a UTF-8 sequence.
std::string_view CutAt(std::string_view text, std::size_t size) {
  if (text.size() <= size) return text;
  // text[end] is the first byte to be dropped. While it is a continuation byte the cut would fall
  // inside a character, so it moves back: "Zürich" cut at 2 bytes gives "Z".
  std::size_t end = size;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

std::string Compacted(std::string_view text) {
  std::string out;
  for (char c : text) {
    // Without the cast, bytes of UTF-8 characters would be negative where char is signed, and
    // would turn into blanks.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace

WeeklyText MakeWeeklyText(const std::vector<DayWeek>& weeks, std::string_view source,
                          std::string_view name, const std::optional<Purchase>& purchase) {
  WeeklyText out;
  std::string first(kFirstLine);
  for (char c : Compacted(source)) first += c == '/' || c == ',' || c == '*' ? '_' : c;
  // One byte is kept back for the line end, so the whole line has at most kMaxLine bytes.
  out.text = std::string(CutAt(first, kMaxLine - 1)) + '\n';

  const std::string compact = Compacted(name);
  if (!compact.empty()) {
    const std::string_view kept = CutAt(compact, kNameMax);
    // Compared with the compacted name, so blanks lost in compacting do not count as a cut.
    out.name_cut = kept.size() < compact.size();
    out.text += "**NAME** " + std::string(kept) + '\n';
  }
  for (std::size_t i = 0; i < weeks.size(); ++i) {
    const DayWeek& w = weeks[i];
    out.text += WeekLine({w.date.month, w.date.day, w.date.year}, w.vol, w.hi, w.low, w.last);
    if (purchase && purchase->after_week == i) {
      out.text += "**PRICE** ";
      AppendShortest(out.text, purchase->price + 0.0);
      out.text += '\n';
    }
  }
  return out;
}

// The weeks must be oldest first. Whole weeks are compared, not dates, so a purchase on the Sunday
// after the last trading day still finds that week. One in a week without rows goes to the nearest
// earlier week.
std::optional<std::size_t> WeekOfPurchase(const std::vector<DayWeek>& weeks, CivilDate day) {
  const std::int32_t week = WeekOfDay(DayNumber(day));
  if (weeks.empty() || week < WeekOfDay(DayNumber(weeks.front().date)) ||
      week > WeekOfDay(DayNumber(weeks.back().date)))
    return std::nullopt;
  std::size_t found = 0;
  for (std::size_t i = 0; i < weeks.size(); ++i)
    if (WeekOfDay(DayNumber(weeks[i].date)) <= week) found = i;
  return found;
}

}  // namespace daily
