// How a front end ends the run on a signal, once it has given the host back: by the
// signal's default action, so that the parent sees it (the shell's 128 + sig).
#pragma once

namespace machine {

// 128 + sig as an exit status where the default action does not end the process.
[[noreturn]] void end_by_signal(int sig);

}  // namespace machine
