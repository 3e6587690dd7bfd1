// Host text made safe to show: names from the file system go to titles and messages.
#pragma once
#include <string>
#include <string_view>

namespace machine {

// Valid UTF-8 as it is, but control characters (C0, DEL, C1) and bytes that are not
// UTF-8 written as \xNN (a C1 character as \u0080 to \u009f); a backslash stays one.
std::string escaped_text(std::string_view bytes);

// Length of the valid UTF-8 sequence that starts text (shortest form, no surrogates, at
// most U+10FFFF) with its code in *code, or 0 when none does.
std::size_t utf8_length(std::string_view text, char32_t* code);
// Every byte above 127 part of such a sequence.
bool valid_utf8(std::string_view text);

}  // namespace machine
