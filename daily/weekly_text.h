// The weekly quote file of a table's weeks: what vorlind-import writes and what vorlind
// and vorlind-chart read in memory, so that both chart the same.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "daily/weeks.h"

namespace daily {

inline constexpr std::size_t kNameMax =
    69;  // "**NAME** " and the name and its line end in one read

struct Purchase {
  std::size_t after_week;  // index of the week the marker follows
  double price;
};

struct WeeklyText {
  std::string text;
  bool name_cut = false;
};

// A first line naming the source (with no slash, comma or star, so that the reader
// passes over it), "**NAME** name" unless name is empty (control characters as blanks,
// blanks compacted, cut to kNameMax bytes on a character's edge), one WeekLine a week,
// and "**PRICE** price" after the week of a purchase.
WeeklyText MakeWeeklyText(const std::vector<DayWeek>& weeks, std::string_view source,
                          std::string_view name, const std::optional<Purchase>& purchase);

// The week a purchase on day belongs to: the last week that starts on or before it;
// none when day is before the first week or after the last one's Sunday.
std::optional<std::size_t> WeekOfPurchase(const std::vector<DayWeek>& weeks, CivilDate day);

}  // namespace daily
