// What the terminal prints on its normal screen once the program's screen is gone.
#pragma once
#include <string>
#include <string_view>

namespace frontend::term {

// The closing text (UTF-8, CP437 glyphs) made safe for the normal screen: new lines
// and tabs kept, other control characters dropped; outside a UTF-8 locale each glyph
// becomes its ASCII stand-in.
std::string printable_closing_text(std::string_view utf8_text, bool utf8_locale);

}  // namespace frontend::term
