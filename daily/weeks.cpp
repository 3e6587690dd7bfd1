// Days folded into weeks.
#include "daily/weeks.h"

#include <algorithm>

namespace daily {

namespace {

// Sorted by stamp, a repeated stamp keeping only its last row in the file.
void FoldRepeats(WeekDays* week, LineTally* repeated) {
  std::vector<Day>& days = week->days;
  std::stable_sort(days.begin(), days.end(), [](const Day& a, const Day& b) {
    // Equal stamps are ordered by line, so the last of a run is the later row in the file,
    // whatever order earlier folds left.
    return a.stamp != b.stamp ? a.stamp < b.stamp : a.line < b.line;
  });
  std::size_t kept = 0;
  for (std::size_t i = 0; i < days.size(); ++i) {
    if (kept > 0 && days[kept - 1].stamp == days[i].stamp) {
      Count(repeated, days[i].line);
      days[kept - 1] = days[i];
    } else {
      days[kept++] = days[i];
    }
  }
  days.resize(kept);
  week->distinct = kept;
}

}  // namespace

void Count(LineTally* tally, long line_number) {
  ++tally->count;
  std::vector<long>& lines = tally->first_lines;
  if (lines.size() == kLinesNamed && line_number >= lines.back()) return;
  lines.insert(std::upper_bound(lines.begin(), lines.end(), line_number), line_number);
  if (lines.size() > kLinesNamed) lines.pop_back();
}

void Merge(LineTally* into, const LineTally& from) {
  // The sum is taken first because Count raises the count by one for each line named, and is put
  // back after the loop.
  const long count = into->count + from.count;
  for (long line : from.first_lines) Count(into, line);
  into->count = count;
}

void AddDay(WeekSet* set, const Day& day, std::size_t max_weeks) {
  ++set->rows;
  // Tested before the cutoff, so the purchase close is found even when its week is left out.
  if (day.stamp.day <= set->bought_day &&
      (!set->bought || day.stamp > set->bought->stamp ||
       (day.stamp == set->bought->stamp && day.line > set->bought->line)))
    set->bought = day;
  const std::int32_t key = WeekOfDay(day.stamp.day);
  // A week once dropped must stay out, or its later rows would bring it back with its earlier days
  // lost.
  if (key >= set->cutoff) {
    set->weeks_left_out = true;
    return;
  }
  if (set->cached == nullptr || set->cached_key != key) {
    auto [week, added] = set->weeks.try_emplace(key);
    if (added && set->weeks.size() > max_weeks) {
      auto latest = std::prev(set->weeks.end());
      set->cutoff = latest->first;
      set->weeks_left_out = true;
      set->weeks.erase(latest);
      // The erased week may be the one cached.
      set->cached = nullptr;
      if (latest == week) return;
      week = set->weeks.find(key);
    }
    set->cached_key = key;
    set->cached = &week->second;
  }
  WeekDays& days = *set->cached;
  days.days.push_back(day);
  // The first fold comes at 16 rows; with 5 distinct stamps left, the next comes at 26. The
  // growing threshold keeps the sorts few while bounding the repeats held.
  if (days.days.size() >= 2 * days.distinct + 16) FoldRepeats(&days, &set->repeated);
}

std::vector<DayWeek> FormWeeks(WeekSet* set) {
  std::vector<DayWeek> weeks;
  weeks.reserve(set->weeks.size());
  for (auto& [key, week] : set->weeks) {
    // This leaves the days sorted by stamp, so the last one gives the week its date and close.
    FoldRepeats(&week, &set->repeated);
    const std::vector<Day>& days = week.days;
    DayWeek out{DateOfDay(days.back().stamp.day), 0, days.front().hi, days.front().low,
                days.back().close};
    for (const Day& day : days) {
      out.vol += day.vol;
      out.hi = std::max(out.hi, day.hi);
      out.low = std::min(out.low, day.low);
    }
    weeks.push_back(out);
  }
  return weeks;
}

}  // namespace daily
