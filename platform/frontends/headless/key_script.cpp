// Decoder of the headless key notation.
#include "platform/frontends/headless/key_script.h"

#include "platform/pc/keys.h"

namespace frontend {

namespace {

// Bytes a name may hold before its closing brace; a seventeenth is a fault, so a stray brace
// cannot swallow a long input.
constexpr std::size_t kMaxName = 16;

// Appends the bytes of a named key; false when there is no such name.
bool append_named(std::string_view name, std::deque<std::uint8_t>& keys) {
  // An unknown name comes back with a count of 0, which inserts nothing.
  const machine::KeyBytes key = machine::key_named(name);
  keys.insert(keys.end(), key.bytes.begin(), key.bytes.begin() + key.count);
  return key.count > 0;
}

}  // namespace

// The state lives in open_ and name_, so a name may be split between calls: "{Do" and then "wn}"
// give one Down key. Keys decoded before a fault stay in keys.
bool KeyScript::feed(std::string_view text, std::deque<std::uint8_t>& keys, std::string* error) {
  for (char c : text) {
    if (!open_) {
      if (c == '{') {
        open_ = true;
        name_.clear();
      } else {
        keys.push_back(static_cast<std::uint8_t>(c));
      }
      continue;
    }
    // Only a brace right after the opening one is a literal; later, as in "{a{", it joins the
    // name.
    if (c == '{' && name_.empty()) {
      keys.push_back('{');
      open_ = false;
    } else if (c == '}') {
      open_ = false;
      if (!append_named(name_, keys)) {
        if (error != nullptr) *error = "unknown key {" + name_ + "}";
        return false;
      }
    } else if (name_.size() == kMaxName) {
      if (error != nullptr) *error = "no \"}\" after {" + name_;
      return false;
    } else {
      name_ += c;
    }
  }
  return true;
}

bool KeyScript::finish(std::string* error) const {
  if (!open_) return true;
  if (error != nullptr) *error = "input ends inside {" + name_;
  return false;
}

bool parse_key_script(std::string_view text, std::vector<std::uint8_t>* keys, std::string* error) {
  KeyScript script;
  std::deque<std::uint8_t> out;
  const bool ok = script.feed(text, out, error) && script.finish(error);
  // Handed over after a fault too, up to the faulty name.
  if (keys != nullptr) keys->assign(out.begin(), out.end());
  return ok;
}

}  // namespace frontend
