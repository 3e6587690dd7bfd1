// Delimited fields with optional double quotes.
#include "daily/fields.h"

namespace daily {

void SplitFields(std::string_view line, char separator, std::vector<std::string>* fields) {
  std::size_t count = 0;
  std::size_t i = 0;
  for (;;) {
    if (count == fields->size()) fields->emplace_back();
    std::string& field = (*fields)[count++];
    field.clear();
    std::size_t start = i;
    while (start < line.size() && line[start] == ' ') ++start;  // blanks before an opening quote
    if (start < line.size() && line[start] == '"') {
      i = start + 1;
      while (i < line.size()) {
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += line[i++];
      }
      // Text after the closing quote belongs to the field, as spreadsheets read it.
      while (i < line.size() && line[i] != separator) field += line[i++];
    } else {
      const std::size_t end = line.find(separator, i);
      field.assign(
          line.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
      i = end == std::string_view::npos ? line.size() : end;
    }
    if (i >= line.size()) break;
    ++i;  // the separator
  }
  fields->resize(count);
}

}  // namespace daily
