// The names folders show, worked out once and kept while the kernel reports no name of
// the folder created, removed or renamed: start-up and every step of the picker turn the
// same folders into DOS form and back, and a folder such as /tmp holds thousands of names.
#pragma once
#include <string>
#include <string_view>

#include "platform/dos/directory.h"

namespace dos {

// The name `real` shows in host_dir, as read_directory would give it now. True with an
// empty *shown when real is not there or could get no alias; false with errno in *error
// when host_dir cannot be read.
bool shown_name_in(const std::string& host_dir, const std::string& real, std::string* shown,
                   int* error);

// What find_name answers for dos_name among host_dir's names now, with the real name
// when found; false with errno in *error when host_dir cannot be read.
bool look_up_in(const std::string& host_dir, std::string_view dos_name, Lookup* result,
                std::string* real, int* error);

}  // namespace dos
