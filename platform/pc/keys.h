// The PC keyboard's extended keys: one table for every front end, the headless
// notation and the tests. ORDER PCKEYS
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace machine {

struct PcKey {
  std::string_view name;  // as written in the headless notation: {F1}, {Up}, ...
  std::uint8_t scan;      // scan code; the key arrives as 0, then this byte
};

inline constexpr std::array<PcKey, 22> kExtendedKeys{{
    {"F1", 0x3B},   {"F2", 0x3C},       {"F3", 0x3D},   {"F4", 0x3E},   {"F5", 0x3F},
    {"F6", 0x40},   {"F7", 0x41},       {"F8", 0x42},   {"F9", 0x43},   {"F10", 0x44},
    {"Home", 0x47}, {"Up", 0x48},       {"PgUp", 0x49}, {"Left", 0x4B}, {"Right", 0x4D},
    {"End", 0x4F},  {"Down", 0x50},     {"PgDn", 0x51}, {"Ins", 0x52},  {"Del", 0x53},
    {"BTab", 0x0F}, {"ShiftTab", 0x0F},
}};

// Ordinary keys with a name in the headless notation.
struct NamedByte {
  std::string_view name;
  std::uint8_t byte;
};
inline constexpr std::array<NamedByte, 5> kNamedBytes{{
    {"Enter", 13},
    {"Esc", 27},
    {"Tab", 9},
    {"Space", 32},
    {"Backspace", 8},
}};

// The bytes of a key by its name in the headless notation ("F1", "enter": case-blind):
// 0 and the scan code, or the one byte; count 0 when there is no such name.
struct KeyBytes {
  std::array<std::uint8_t, 2> bytes{};
  int count = 0;
};
constexpr KeyBytes key_named(std::string_view name) {
  auto same = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    auto lower = [](char c) {
      return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    };
    for (std::size_t i = 0; i < a.size(); ++i)
      if (lower(a[i]) != lower(b[i])) return false;
    return true;
  };
  for (const auto& k : kExtendedKeys)
    if (same(k.name, name)) return {{0, k.scan}, 2};
  for (const auto& k : kNamedBytes)
    if (same(k.name, name)) return {{k.byte, 0}, 1};
  return {};
}

constexpr int scan_of(std::string_view name) {
  for (const auto& k : kExtendedKeys)
    if (k.name == name) return k.scan;
  return -1;
}

}  // namespace machine
