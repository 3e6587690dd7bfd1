// Splitting a line of a delimited table into fields.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace daily {

// The fields of line between separators; a field may be in double quotes (a separator
// inside them is text, "" is one quote). fields is cleared first and its strings reused.
void SplitFields(std::string_view line, char separator, std::vector<std::string>* fields);

}  // namespace daily
