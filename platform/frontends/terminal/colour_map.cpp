// Terminal colours for symbol art.
#include "platform/frontends/terminal/colour_map.h"

#include <algorithm>
#include <vector>

namespace frontend::term {
namespace {

// The ANSI colours as the PC colours they stand for in the text screens (ANSI 3 is
// PC brown there), to measure how near a palette entry is to each.
constexpr std::array<machine::Rgb, 16> kAnsi = {{{0, 0, 0},
                                                 {170, 0, 0},
                                                 {0, 170, 0},
                                                 {170, 85, 0},
                                                 {0, 0, 170},
                                                 {170, 0, 170},
                                                 {0, 170, 170},
                                                 {170, 170, 170},
                                                 {85, 85, 85},
                                                 {255, 85, 85},
                                                 {85, 255, 85},
                                                 {255, 255, 85},
                                                 {85, 85, 255},
                                                 {255, 85, 255},
                                                 {85, 255, 255},
                                                 {255, 255, 255}}};

// Grey means the channels lie less than 64 apart: {170, 170, 170} has a spread of 0, brown {170,
// 85, 0} one of 170.
bool grey(const machine::Rgb& c) {
  return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 0x40;
}

// A coloured line shown grey reads as part of the axes: a grey stands in for a
// colour only when no colour comes near.
int distance(const machine::Rgb& a, const machine::Rgb& b) {
  // Squares are enough, as distances are only compared. The penalty for grey against colour is
  // 21675, the same as a difference of 85 in all three channels.
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db + (grey(a) != grey(b) ? 3 * 85 * 85 : 0);
}

bool same(const machine::Rgb& a, const machine::Rgb& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

// The nearest of the first count colours, leaving out skip; -1 leaves out none. The comparison is
// strict, so of two equally near colours the lower number wins.
int nearest_ansi(const machine::Rgb& c, int count, int skip) {
  int best = -1;
  for (int t = 0; t < count; ++t)
    if (t != skip && (best < 0 || distance(c, kAnsi[static_cast<std::size_t>(t)]) <
                                      distance(c, kAnsi[static_cast<std::size_t>(best)])))
      best = t;
  return best;
}

// Finds the nearest cube colour channel by channel, then lets a grey of the ramp replace it only
// when strictly nearer. For {85, 85, 85} the cube offers 59 (95 in each channel, distance 300),
// but the ramp has 88 at distance 27, so the result is 240.
int nearest_256(const machine::Rgb& c) {
  // The 6 x 6 x 6 cube and the grey ramp; 0..15 are themed by the user, so not used.
  static constexpr std::array<int, 6> kLevel = {0, 95, 135, 175, 215, 255};
  // A value halfway between two levels takes the lower: 115 is 20 from both 95 and 135 and gives
  // index 1.
  auto level_index = [](int v) {
    int best = 0;
    for (int i = 1; i < 6; ++i)
      if (std::abs(v - kLevel[static_cast<std::size_t>(i)]) <
          std::abs(v - kLevel[static_cast<std::size_t>(best)]))
        best = i;
    return best;
  };
  const int ri = level_index(c.r), gi = level_index(c.g), bi = level_index(c.b);
  const machine::Rgb cube{static_cast<std::uint8_t>(kLevel[static_cast<std::size_t>(ri)]),
                          static_cast<std::uint8_t>(kLevel[static_cast<std::size_t>(gi)]),
                          static_cast<std::uint8_t>(kLevel[static_cast<std::size_t>(bi)])};
  // Cube colours are numbered from 16 with red counting slowest: {170, 85, 0} has level indexes 3,
  // 1, 0 and gives 16 + 108 + 6 = 130.
  int best = 16 + 36 * ri + 6 * gi + bi;
  int best_distance = distance(c, cube);
  for (int k = 0; k < 24; ++k) {
    const auto v = static_cast<std::uint8_t>(8 + 10 * k);
    if (const int d = distance(c, {v, v, v}); d < best_distance) {
      best_distance = d;
      best = 232 + k;
    }
  }
  return best;
}

}  // namespace

// Works in three steps: settle the background and its equals, hand out the other colours greedily
// from a sorted list of pairs, then fill what is left. Until the end, -1 in choice marks an entry
// not settled yet.
std::array<int, 16> distinct_ansi(const Palette& palette, std::uint16_t used, int count) {
  std::array<int, 16> choice{};
  choice.fill(-1);
  const int background = nearest_ansi(palette[0], count, -1);
  choice[0] = background;
  struct Pair {
    int d, entry, colour;
  };
  std::vector<Pair> pairs;
  for (int e = 1; e < 16; ++e) {
    if (same(palette[static_cast<std::size_t>(e)], palette[0])) {
      choice[static_cast<std::size_t>(e)] = background;  // drawn as background, shown so
      continue;
    }
    // An entry that is not drawn must not take a colour away from one that is; the last loop gives
    // it a value.
    if ((used & (1U << e)) == 0) continue;
    bool repeated = false;  // an entry of the same colour before it: they share one
    for (int before = 1; before < e; ++before)
      repeated = repeated ||
                 ((used & (1U << before)) != 0 && same(palette[static_cast<std::size_t>(before)],
                                                       palette[static_cast<std::size_t>(e)]));
    // Only the first of several equal entries competes, or they would use up several colours. The
    // others copy its choice in the last loop.
    if (repeated) continue;
    // The background's colour is never offered, so an entry that differs from the background
    // cannot vanish into it. With count 8 this leaves seven colours to hand out.
    for (int t = 0; t < count; ++t)
      if (t != background)
        pairs.push_back(
            {distance(palette[static_cast<std::size_t>(e)], kAnsi[static_cast<std::size_t>(t)]), e,
             t});
  }
  // Ties are broken by entry and then by colour, so the same palette always gets the same mapping,
  // although std::sort does not keep the order of equal elements.
  std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) {
    if (a.d != b.d) return a.d < b.d;
    if (a.entry != b.entry) return a.entry < b.entry;
    return a.colour < b.colour;
  });
  std::array<bool, 16> taken{};
  taken[static_cast<std::size_t>(background)] = true;
  // The closest pair wins, and a loser falls back to its next free colour. With a black background
  // and 8 colours, {255, 85, 85} is 14450 from colour 3 and 21675 from 1 and 5. If {170, 85, 0} is
  // drawn too, it takes 3 at distance 0, and the first entry gets 1.
  for (const Pair& p : pairs) {
    if (choice[static_cast<std::size_t>(p.entry)] >= 0 || taken[static_cast<std::size_t>(p.colour)])
      continue;
    choice[static_cast<std::size_t>(p.entry)] = p.colour;
    taken[static_cast<std::size_t>(p.colour)] = true;
  }
  // Left here are repeated entries, unused ones and those for which no colour remained. Going
  // upwards matters: an earlier twin already has its final choice when it is copied.
  for (int e = 1; e < 16; ++e) {
    if (choice[static_cast<std::size_t>(e)] >= 0) continue;
    for (int before = 1; before < e && choice[static_cast<std::size_t>(e)] < 0; ++before)
      if ((used & (1U << e)) != 0 && (used & (1U << before)) != 0 &&
          same(palette[static_cast<std::size_t>(before)], palette[static_cast<std::size_t>(e)]))
        choice[static_cast<std::size_t>(e)] = choice[static_cast<std::size_t>(before)];
    // No twin to copy: sharing a colour with another entry is accepted, sharing the background's
    // is not.
    if (choice[static_cast<std::size_t>(e)] < 0)
      choice[static_cast<std::size_t>(e)] =
          nearest_ansi(palette[static_cast<std::size_t>(e)], count, background);
  }
  return choice;
}

// The result is indexed by palette entry. Only the 16- and 8-colour cases look at used; the others
// map each entry on its own.
ColourMap map_colours(const Palette& palette, std::uint16_t used, SymbolColours colours) {
  ColourMap map;
  switch (colours) {
    case SymbolColours::truecolor:
      for (std::size_t e = 0; e < 16; ++e) {
        const std::string rgb = std::to_string(palette[e].r) + ';' + std::to_string(palette[e].g) +
                                ';' + std::to_string(palette[e].b);
        map[e] = {"38;2;" + rgb, "48;2;" + rgb};
      }
      break;
    case SymbolColours::c256:
      for (std::size_t e = 0; e < 16; ++e) {
        // Two close palette entries may get the same number here, as nothing keeps them apart.
        const std::string n = std::to_string(nearest_256(palette[e]));
        map[e] = {"38;5;" + n, "48;5;" + n};
      }
      break;
    case SymbolColours::c16:
    case SymbolColours::c8: {
      const std::array<int, 16> ansi =
          distinct_ansi(palette, used, colours == SymbolColours::c16 ? 16 : 8);
      for (std::size_t e = 0; e < 16; ++e) {
        const int a = ansi[e];
        // Colours 0 to 7 use 30 and 40 upwards, the bright ones 90 and 100: colour 9 gives "91"
        // and "101". With count 8 the second form is not reached.
        map[e] = a < 8 ? TerminalColour{std::to_string(30 + a), std::to_string(40 + a)}
                       : TerminalColour{std::to_string(90 + a - 8), std::to_string(100 + a - 8)};
      }
      break;
    }
    // The strings stay empty, so no colour is set.
    case SymbolColours::none:
      break;
  }
  return map;
}

}  // namespace frontend::term
