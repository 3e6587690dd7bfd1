// Host text made safe to show: names from the file system go to titles and messages.
#pragma once
#include <string>
#include <string_view>

namespace machine {

// Valid UTF-8 as it is, but control characters (C0, DEL, C1) and bytes that are not
// UTF-8 written as \xNN (a C1 character as \u0080 to \u009f); a backslash stays one.
std::string escaped_text(std::string_view bytes);

}  // namespace machine
