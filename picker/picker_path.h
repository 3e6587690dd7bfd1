// The path the picker walks, shared by the file picker and the drive chooser.
#pragma once

inline constexpr int kPickerPathSize = 80;  // the caller's path buffer: 79 and the terminator
