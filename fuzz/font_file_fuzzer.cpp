// Fuzz target: the stroked-font loader on arbitrary files named TRIP.CHR and LITT.CHR,
// and text drawn in whatever it accepts. Byte 0 of the input chooses whether the rest
// gets a matching checksum, so that the fuzzer reaches past the seal.
#include <climits>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/gfx_fixture.h"
#include "platform/gfx/surface.h"
#include "platform/graphics.h"

namespace {

std::string every_byte() {
  std::string text;
  // Starts at 1 because a NUL would end the text for the C-string calls that take it.
  for (int c = 1; c < 256; ++c) text += static_cast<char>(c);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size < 1) return 0;
  const std::span<const std::uint8_t> body(bytes + 1, size - 1);
  const std::string file =
      (bytes[0] & 1) ? fuzz::sealed(body) : std::string(body.begin(), body.end());

  gfx::StrokeFont parsed;
  std::string why;
  const bool sound = gfx::parse_font(
      {reinterpret_cast<const std::uint8_t*>(file.data()), file.size()}, &parsed, &why);
  fuzz::require(sound || !why.empty(), "a refused font says why");
  // A refused font ends the run here, so the drawing below may rely on a file the parser accepted.
  if (!sound) return 0;

  const std::string folder = fuzz::graphics_folder();
  // The font can be drawn only once graphics start, so a well-formed driver goes beside it and any
  // failure after this point concerns the font.
  const auto driver = fuzz::sound_driver();
  fuzz::write_file(folder + "/egavga.bgi",
                   {reinterpret_cast<const char*>(driver.data()), driver.size()});
  fuzz::write_file(folder + "/TRIP.CHR", file);
  // Both names get the same bytes, so each of the two fonts selected below is loaded from this
  // input.
  fuzz::write_file(folder + "/LITT.CHR", file);
  fuzz::require(fuzz::start_graphics() == pc::VGA, "graphics start on the sound driver");

  static const std::string text = every_byte();
  const int size_choice[] = {0, 1, 2, 10};
  for (int font : {pc::TRIPLEX_FONT, pc::SMALL_FONT}) {
    // Bits 1 and 2 of byte 0 pick the size, leaving bit 0 to the checksum: 0x05 seals the body and
    // gives index 2, which is size 2.
    const int s = size_choice[(bytes[0] >> 1) & 3];
    pc::settextstyle(font, pc::HORIZ_DIR, s);
    pc::settextjustify(pc::CENTER_TEXT, pc::CENTER_TEXT);
    fuzz::require(pc::textheight(text.c_str()) >= 0 && pc::textwidth(text.c_str()) >= 0,
                  "text measures");
    // The centre and two opposite corners of the 640 x 350 screen, then the int limits, where
    // centring has to offset positions that are already extreme.
    static constexpr int kAt[][2] = {
        {320, 175}, {0, 0}, {639, 349}, {INT_MAX, INT_MIN}, {INT_MIN, INT_MAX}};
    for (const auto& [x, y] : kAt) {
      pc::moveto(x, y);
      pc::outtext(text.c_str());
    }
    pc::settextjustify(pc::LEFT_TEXT, pc::TOP_TEXT);
    // Left-justified text starts five short of INT_MAX, so an advance of more than five pixels
    // leads past the int range.
    pc::moveto(INT_MAX - 5, 10);
    pc::outtext(text.c_str());
  }
  pc::closegraph();
  return 0;
}
