// Fuzz target: the terminal front end's key decoder on arbitrary byte sequences, fed as
// the front end feeds it: an escape sequence grows byte by byte until the decoder calls
// it complete, what is left is decoded as typeahead. Every key that comes out is a
// byte of its own or 0 and a known scan code; the decoder always moves on; and a
// sequence it called complete decodes the same whatever follows it.
#include <algorithm>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/frontends/terminal/keys.h"
#include "platform/pc/keys.h"

namespace {

using frontend::term::decode_escape;
using frontend::term::EscapeResult;
using frontend::term::PcBytes;

bool pc_key(const PcBytes& bytes) {
  if (bytes.empty()) return true;  // swallowed
  if (bytes.size() == 1) return bytes[0] != 0;
  if (bytes.size() != 2 || bytes[0] != 0) return false;
  return std::any_of(machine::kExtendedKeys.begin(), machine::kExtendedKeys.end(),
                     [&](const machine::PcKey& k) { return k.scan == bytes[1]; });
}

bool same(const EscapeResult& a, const EscapeResult& b) {
  return a.status == b.status && a.consumed == b.consumed && a.bytes == b.bytes;
}

// The rest of the input as typeahead: each step takes at least one byte.
void typeahead(std::string_view raw) {
  while (!raw.empty()) {
    if (raw[0] == '\x1b') {
      const EscapeResult r = decode_escape(raw, false);
      fuzz::require(r.status == EscapeResult::Status::complete, "typeahead is decoded whole");
      fuzz::require(r.consumed >= 1 && r.consumed <= raw.size(),
                    "a decoded sequence lies in its input");
      fuzz::require(pc_key(r.bytes), "a key of the PC keyboard");
      raw.remove_prefix(r.consumed);
      continue;
    }
    fuzz::require(pc_key(frontend::term::pc_bytes_for_char(static_cast<unsigned char>(raw[0]))),
                  "a typed byte");
    raw.remove_prefix(1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(bytes), size);
  if (input.empty() || input[0] != '\x1b') {
    typeahead(input);
    if (size >= 4) {
      int code = 0;
      for (int i = 0; i < 4; ++i) code = code << 8 | bytes[i];
      fuzz::require(pc_key(frontend::term::pc_bytes_for_curses(code)), "a curses key");
      fuzz::require(pc_key(frontend::term::pc_bytes_for_char(static_cast<char32_t>(code))),
                    "a typed character");
    }
    return 0;
  }

  std::size_t length = 1;
  for (; length <= input.size(); ++length) {
    const EscapeResult r = decode_escape(input.substr(0, length), true);
    if (r.status == EscapeResult::Status::incomplete) {
      fuzz::require(r.consumed == 0 && r.bytes.empty(), "an incomplete sequence delivers nothing");
      continue;
    }
    fuzz::require(r.consumed >= 1 && r.consumed <= length, "a decoded sequence lies in its input");
    fuzz::require(pc_key(r.bytes), "a key of the PC keyboard");
    fuzz::require(same(r, decode_escape(input, true)),
                  "what follows a complete sequence changes nothing");
    fuzz::require(same(r, decode_escape(input.substr(0, length), false)),
                  "complete with or without more to come");
    break;
  }
  typeahead(input.substr(0, std::min(length, input.size())));
  typeahead(input);
  return 0;
}
