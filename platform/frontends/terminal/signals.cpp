// Signals while the terminal is ours: recorded here, acted on by the key wait.
#include "platform/frontends/terminal/signals.h"

#include <signal.h>

namespace frontend::term {
namespace {

volatile sig_atomic_t g_ending = 0;
volatile sig_atomic_t g_suspend = 0;

extern "C" void record_ending(int sig) { g_ending = sig; }
extern "C" void record_suspend(int) { g_suspend = 1; }

// Ctrl-\ too: its core dump is no reason to leave the terminal unusable.
constexpr int kEnding[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kEndingCount = sizeof kEnding / sizeof kEnding[0];

struct Saved {
  bool caught = false;
  struct sigaction ending[kEndingCount] {};
  struct sigaction suspend {};
};
Saved saved;

void catch_unless_ignored(int sig, void (*handler)(int), struct sigaction* before) {
  sigaction(sig, nullptr, before);
  if (before->sa_handler == SIG_IGN) return;
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: the key wait should wake up
  sa.sa_handler = handler;
  sigaction(sig, &sa, nullptr);
}

void default_action(int sig) {
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = SIG_DFL;
  sigaction(sig, &sa, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace

void catch_signals() {
  if (saved.caught) return;
  for (int i = 0; i < kEndingCount; ++i)
    catch_unless_ignored(kEnding[i], record_ending, &saved.ending[i]);
  catch_unless_ignored(SIGTSTP, record_suspend, &saved.suspend);
  saved.caught = true;
}

void release_signals() {
  if (!saved.caught) return;
  for (int i = 0; i < kEndingCount; ++i) sigaction(kEnding[i], &saved.ending[i], nullptr);
  sigaction(SIGTSTP, &saved.suspend, nullptr);
  saved.caught = false;
}

int ending_signal() { return g_ending; }

bool take_suspend() {
  if (g_suspend == 0) return false;
  g_suspend = 0;
  return true;
}

void stop_self() {
  struct sigaction ours {};
  sigaction(SIGTSTP, nullptr, &ours);
  default_action(SIGTSTP);
  raise(SIGTSTP);  // stopped here until fg
  sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace frontend::term
