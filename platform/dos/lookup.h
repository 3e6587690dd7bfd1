// A file found by its name in one host folder without listing the folder: the driver
// and font searches look in large folders such as /usr/bin at every start.
#pragma once
#include <string>
#include <string_view>

namespace dos {

// The regular file `name` in `host_dir` ("" is the working folder): the name as written,
// then its upper-case form, then its lower-case form. Its path, or "" when none is there.
std::string find_by_case(const std::string& host_dir, std::string_view name);

}  // namespace dos
