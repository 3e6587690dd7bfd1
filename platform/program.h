// What the platform's start-up runs once the PC is up, as DOS ran a program's main.
#pragma once
#include <string>

namespace program {

// Before any front end starts: reads the file named on the command line (its DOS path)
// to chart it first; false with *reason when it cannot be charted.
bool open_first(const char* dos_path, std::string* reason);

// The program's own entry; returning from it is a normal end (exit status 0).
void main();

}  // namespace program
