// One key as one code: an ordinary key is its character, an extended key 0x100 + scan code.
#pragma once

inline constexpr int kKeyTab = 9;
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeySpace = 32;
inline constexpr int kKeyExtended = 0x100;
inline constexpr int kKeyShiftTab = 0x10F;
inline constexpr int kKeyF1 = 0x13B;
inline constexpr int kKeyHome = 0x147;
inline constexpr int kKeyUp = 0x148;
inline constexpr int kKeyPgUp = 0x149;
inline constexpr int kKeyLeft = 0x14B;
inline constexpr int kKeyRight = 0x14D;
inline constexpr int kKeyEnd = 0x14F;
inline constexpr int kKeyDown = 0x150;
inline constexpr int kKeyPgDn = 0x151;

// Waits for a key. A lone extended-key prefix (no scan code waiting) gives 0x100.
int GetKey();
