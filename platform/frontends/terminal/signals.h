// Signals while the terminal is ours: the handlers only record; the key wait asks
// what came and acts (restore, then end or stop), so nothing unsafe runs in a handler.
#pragma once

namespace frontend::term {

// Records SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGTSTP from now on, each unless it was
// ignored when we started (nohup, a job without job control: whoever started us
// asked for that). Installed before ncurses starts, so that it adds none of its own.
void catch_signals();
// The dispositions as they were before catch_signals.
void release_signals();

// The signal that asks the program to end, or 0.
int ending_signal();
// True once for each Ctrl-Z (SIGTSTP) recorded.
bool take_suspend();

// Stops the process as SIGTSTP would have; returns when it is continued (fg).
void stop_self();

}  // namespace frontend::term
