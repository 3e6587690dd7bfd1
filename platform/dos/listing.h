// The listing findfirst walks, kept while its folder is known to be unchanged: the file
// picker searches each folder twice in a row (its folders, then its pattern), and in a
// large folder the listing is nearly all of the wait.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/dos/directory.h"

namespace dos {

using Listing = std::shared_ptr<const std::vector<ListedEntry>>;

// What list_directory gives for host_dir, taken again unless the last listing was of the
// same folder, complete under 100 ms ago, and the kernel reported no name of it created,
// removed or renamed since. A change of an entry's attributes within those 100 ms is not
// seen, as one during a listing may not be. Null with errno in *error as list_directory fails.
Listing current_listing(const std::string& host_dir, bool at_root, int* error);

}  // namespace dos
