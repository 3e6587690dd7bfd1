// The browser front end's face: how it is made.
#pragma once
#include <memory>
#include <string>

#include "platform/frontends/browser/access.h"
#include "platform/frontends/front_end.h"

namespace frontend {

struct BrowserOptions {
  browser::Listen listen;
  std::string token;  // checked by valid_token
};

// Listens and prints where; null with *error when it cannot listen.
std::unique_ptr<FrontEnd> make_browser(const BrowserOptions& options, std::string* error);

}  // namespace frontend
