// What the platform's start-up runs once the PC is up, as DOS ran a program's main.
#pragma once

namespace program {

// The program's own entry; returning from it is a normal end (exit status 0).
void main();

}  // namespace program
