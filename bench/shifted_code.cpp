// A few bytes of code that nothing calls, linked first: every function after it moves.
extern "C" [[gnu::used, gnu::naked]] void vorlind_shifted_code() { asm(".skip 1, 0x90\n\tret"); }
