// The page's files (page/), built into the program: nothing is read from disk to serve them.
#pragma once
#include <string_view>
#include <utility>

namespace frontend::browser {

// The bytes of page/NAME ("index.html"), empty when there is no such file.
std::string_view page_file(std::string_view name);

}  // namespace frontend::browser
