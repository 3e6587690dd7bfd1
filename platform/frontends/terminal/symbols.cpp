// Symbol art through libchafa, after our own 2 x 4 line-keeping downscale (chafa's
// averaging turns one-pixel chart lines into grey mush).
#include <chafa.h>

#include <memory>

#include "platform/frontends/terminal/image.h"

namespace frontend::term {
namespace {

template <typename T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { if (p) Free(p); }
};
using Config = std::unique_ptr<ChafaCanvasConfig, Deleter<ChafaCanvasConfig, chafa_canvas_config_unref>>;
using Canvas = std::unique_ptr<ChafaCanvas, Deleter<ChafaCanvas, chafa_canvas_unref>>;
using SymbolMap = std::unique_ptr<ChafaSymbolMap, Deleter<ChafaSymbolMap, chafa_symbol_map_unref>>;
using TermInfo = std::unique_ptr<ChafaTermInfo, Deleter<ChafaTermInfo, chafa_term_info_unref>>;

ChafaCanvasMode canvas_mode(SymbolColours colours) {
  switch (colours) {
    case SymbolColours::truecolor: return CHAFA_CANVAS_MODE_TRUECOLOR;
    case SymbolColours::c256: return CHAFA_CANVAS_MODE_INDEXED_256;
    case SymbolColours::c16: return CHAFA_CANVAS_MODE_INDEXED_16;
    case SymbolColours::c8: return CHAFA_CANVAS_MODE_INDEXED_8;
    case SymbolColours::none: return CHAFA_CANVAS_MODE_FGBG;
  }
  return CHAFA_CANVAS_MODE_INDEXED_16;
}

// Plain SGR colour sequences, which every terminal we run in speaks; chafa's own
// detection knows nothing of TERM=tmux-256color or screen.
ChafaTermInfo* sgr_term_info() {
  static TermInfo info = [] {
    const gchar* env[] = {"TERM=xterm-256color", nullptr};
    return TermInfo(chafa_term_db_detect(chafa_term_db_get_default(), const_cast<gchar**>(env)));
  }();
  return info.get();
}

}  // namespace

std::string encode_symbols(const Indexed& image, const Palette& palette, int columns, int rows,
                           int row, int column, SymbolColours colours) {
  std::string out;
  if (columns <= 0 || rows <= 0 || image.width <= 0 || image.height <= 0) return out;
  // 2 x 4 pixels a cell keep the lines; blown up to chafa's own 8 x 8 a cell, so that
  // it does not resample (its smoothing dims and smears a line over two rows).
  const Indexed small = scale_nearest(downscale_keep_lines(image, columns * 2, rows * 4), columns * 8, rows * 8);
  std::vector<std::uint8_t> rgba(small.pixels.size() * 4);
  for (std::size_t i = 0; i < small.pixels.size(); ++i) {
    const machine::Rgb& c = palette[small.pixels[i] & 0x0F];
    rgba[4 * i] = c.r;
    rgba[4 * i + 1] = c.g;
    rgba[4 * i + 2] = c.b;
    rgba[4 * i + 3] = 255;
  }
  Config config(chafa_canvas_config_new());
  chafa_canvas_config_set_pixel_mode(config.get(), CHAFA_PIXEL_MODE_SYMBOLS);
  chafa_canvas_config_set_canvas_mode(config.get(), canvas_mode(colours));
  chafa_canvas_config_set_geometry(config.get(), columns, rows);
  chafa_canvas_config_set_cell_geometry(config.get(), 8, 8);
  chafa_canvas_config_set_dither_mode(config.get(), CHAFA_DITHER_MODE_NONE);
  chafa_canvas_config_set_color_extractor(config.get(), CHAFA_COLOR_EXTRACTOR_MEDIAN);
  SymbolMap map(chafa_symbol_map_new());
  chafa_symbol_map_apply_selectors(map.get(), "block+border+space", nullptr);
  chafa_canvas_config_set_symbol_map(config.get(), map.get());
  Canvas canvas(chafa_canvas_new(config.get()));
  if (!canvas) return out;
  chafa_canvas_draw_all_pixels(canvas.get(), CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), small.width,
                               small.height, small.width * 4);
  GString* text = chafa_canvas_print(canvas.get(), sgr_term_info());
  if (!text) return out;
  // Lines come joined by '\n' with no cursor moves: place each one ourselves.
  const std::string_view all(text->str, text->len);
  std::size_t at = 0;
  for (int r = 0; r < rows && at <= all.size(); ++r) {
    std::size_t end = all.find('\n', at);
    if (end == std::string_view::npos) end = all.size();
    out += "\x1b[" + std::to_string(row + r + 1) + ';' + std::to_string(column + 1) + 'H';
    out.append(all.substr(at, end - at));
    at = end + 1;
  }
  out += "\x1b[0m";
  g_string_free(text, TRUE);
  return out;
}

}  // namespace frontend::term
