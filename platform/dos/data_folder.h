// The program's data folder, which the platform finds from the executable's location;
// tests of the fallbacks put it elsewhere (or nowhere, with "").
#pragma once
#include <string>

namespace dos {

void set_data_folder(std::string host_folder);

}  // namespace dos
