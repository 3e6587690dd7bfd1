#include "platform/pc/signal_end.h"

#include <pthread.h>
#include <signal.h>

#include <cstdlib>

namespace machine {

void end_by_signal(int sig) {
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = SIG_DFL;
  sigaction(sig, &sa, nullptr);
  // Raised before it is unblocked: where a signalfd takes it, it is pending until then.
  raise(sig);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  std::_Exit(128 + sig);
}

}  // namespace machine
