// settitlepath: the real name and host folder behind a DOS path, for the front ends' titles.
#include <string>

#include "platform/disk.h"
#include "platform/dos/paths.h"
#include "platform/pc/escape.h"
#include "platform/pc/machine.h"

namespace pc {

void settitlepath(const char* dos_path) {
  std::string title = "Vorlind";
  std::string host;
  if (dos_path != nullptr && dos_path[0] != '\0') {
    if (dos::host_path(dos_path, &host) && !host.empty() && host[0] == '/') {
      while (host.size() > 1 && host.back() == '/') host.pop_back();
      const std::size_t slash = host.find_last_of('/');
      const std::string name = slash + 1 < host.size() ? host.substr(slash + 1) : "/";
      const std::string folder = slash == 0 ? "/" : host.substr(0, slash);
      title += " - " + machine::escaped_text(name) + " - " + machine::escaped_text(folder);
    } else {
      // Nothing on the host answers to it now: the DOS form is all there is to show.
      title += " - " + machine::escaped_text(dos_path);
    }
  }
  machine::State& s = machine::state();
  if (title == s.title) return;
  s.title = std::move(title);
  s.title_changed = true;
}

}  // namespace pc
