// A few bytes of code that nothing calls, linked first: every function after it moves.
#if defined(__x86_64__)
extern "C" [[gnu::used, gnu::naked]] void vorlind_shifted_code() { asm(".skip 1, 0x90\n\tret"); }
#else
// Instructions of one fixed width (arm64): the code moves by whole instructions.
extern "C" [[gnu::used]] void vorlind_shifted_code() { asm volatile(".skip 16"); }
#endif
