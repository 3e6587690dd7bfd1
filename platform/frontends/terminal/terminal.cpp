// The terminal front end: the PC screen and keyboard in the terminal the user runs.
//
// Does:
//  [x] text cells through ncursesw: CP437 as Unicode (every byte a visible glyph),
//      PC colour order, 16 colours on 16/256-colour terminals, bright as bold on
//      8-colour ones, blink; line-drawing or ASCII stand-ins in a non-UTF-8 locale
//  [x] monochrome look for NO_COLOR or a colourless terminal (colour() is false)
//  [x] centred in a larger terminal; 24 of the 25 rows on 80 x 24 (layout.h says
//      which); a notice below that until it grows; redraw on resize
//  [x] the PC cursor shown, hidden, block or underline as asked
//  [x] keys as PC bytes (keys.h), common escape variants bound, unknown ones swallowed,
//      a lone Escape after ESCDELAY (25 ms unless the user set it)
//  [x] charts as kitty images (palette PNG), sixel (own encoder, within the size the
//      terminal accepts) or symbol art with the drawn strings as characters (ASCII
//      outside a UTF-8 locale; 8-colour terminals give each chart colour its own),
//      chosen by asking the terminal when the first chart is shown; tmux and screen
//      are asked nothing and get symbols, and the farewell then names the better ways
//  [x] the terminal's title names the file in view, where terminfo or TERM's kind says
//      it takes one; the user's title saved on the title stack and given back (title.h)
//  [x] SIGINT/SIGTERM/SIGHUP/SIGQUIT: recorded, then the key wait restores and ends
//      by the signal; SIGTSTP: restored, stopped, redrawn on resume (signals.h); a
//      terminal that vanished without a SIGHUP ends the program as SIGHUP would
// Does not:
//  [ ] iTerm2 images; images through tmux passthrough; mouse; exact PC brown (the
//      terminal's own dark yellow is used, so that a killed run cannot leave the
//      user's palette changed)
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/frontends/front_ends.h"
#include "platform/frontends/terminal/closing_text.h"
#include "platform/frontends/terminal/image.h"
#include "platform/frontends/terminal/keys.h"
#include "platform/frontends/terminal/layout.h"
#include "platform/frontends/terminal/probe.h"
#include "platform/frontends/terminal/signals.h"
#include "platform/frontends/terminal/terminfo.h"
#include "platform/frontends/terminal/title.h"
#include "platform/pc/cp437.h"
#include "platform/pc/env.h"
#include "platform/pc/escape.h"
#include "platform/pc/signal_end.h"

namespace frontend {
namespace {

using namespace frontend::term;

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// The terminal went away without a SIGHUP reaching us (its pty closed, a detached
// session): input then fails at once, and waiting for keys would spin for ever.
bool terminal_gone() {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

enum class ImageMode { none, kitty, sixel, symbols };

// One line after the farewell when charts were shown as symbols (not with NO_COLOR).
constexpr std::string_view kSymbolsHint =
    "Charts shown as symbols. Sharper: VORLIND_DISPLAY=window or kitty/sixel images.\n";

constexpr int kProbeTimeoutMs = 250;  // a local terminal answers in well under 1 ms
constexpr int kSignalPollMs = 50;

class Terminal final : public FrontEnd {
 public:
  Terminal() = default;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;
  ~Terminal() override { restore({}); }

  bool open(std::string* error);

  const char* name() const override { return "terminal"; }
  void present(const machine::State& pc) override;
  void wait_keys(machine::State& pc, int timeout_ms) override;
  bool colour() const override { return scheme_ != Scheme::mono; }
  void restore(std::string_view closing_text) override;

 private:
  enum class Shown { nothing, text, graphics, notice };

  void draw(const machine::State& pc, bool everything);
  void draw_text(const machine::State& pc, bool everything);
  void draw_row(const machine::State& pc, int row);
  void draw_cursor(const machine::State& pc);
  void draw_notice();
  void draw_graphics(const machine::State& pc);
  void leave_graphics();
  void probe();
  void cell_pixels(int& cell_w, int& cell_h) const;
  void sync_size();

  void handle_signals(const machine::State& pc);
  void suspend(const machine::State& pc);

  void push(machine::State& pc, const PcBytes& bytes) {
    pc.keys.insert(pc.keys.end(), bytes.begin(), bytes.end());
  }
  void push_raw(machine::State& pc, std::string_view raw);
  void read_escape(machine::State& pc);

  SCREEN* screen_ = nullptr;
  bool open_ = false;
  Scheme scheme_ = Scheme::mono;
  bool utf8_ = true;
  int escdelay_ms_ = 25;

  Shown shown_ = Shown::nothing;
  TextPlacement placement_{};
  int lines_ = 0, cols_ = 0;

  bool probed_ = false;
  ImageMode image_mode_ = ImageMode::none;
  int sixel_max_w_ = 0, sixel_max_h_ = 0;
  bool sixel_size_stale_ = true;
  SymbolColours symbol_colours_ = SymbolColours::c16;
  bool symbols_shown_ = false;
  std::string typeahead_;  // keys typed while we waited for the terminal's answers
  TerminalTitle title_;
  std::string title_text_;  // the title last asked for, to set again after Ctrl-Z
};

bool Terminal::open(std::string* error) {
  auto fail = [&](std::string text) {
    if (error) *error = std::move(text);
    return false;
  };
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    return fail("the terminal display needs a terminal on standard input and output");
  const char* term = std::getenv("TERM");
  if (!term || !*term) return fail("TERM is not set, so the terminal cannot be driven");
  std::setlocale(LC_CTYPE, "");  // only this category: numbers stay in the C locale
  utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;

  const TermCheck check = check_terminfo(term);
  if (!check.known)
    return fail("TERM=" + machine::escaped_text(term) +
                " is not a terminal type this system knows");
  if (!check.can_move)
    return fail("TERM=" + machine::escaped_text(term) +
                " cannot place the cursor, too limited for Vorlind");

  // Ours before newterm, so ncurses installs none of its own for these (it only
  // replaces default dispositions); its SIGWINCH handler gives us KEY_RESIZE.
  title_ =
      TerminalTitle(title_strings(term, check.status_line, check.tsl.c_str(), check.fsl.c_str()));
  catch_signals();
  screen_ = newterm(term, stdout, stdin);
  if (!screen_) {
    release_signals();
    return fail("TERM=" + machine::escaped_text(term) + " cannot be opened");
  }
  set_term(screen_);
  open_ = true;
  cbreak();
  noecho();
  nonl();  // Enter arrives as 13
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  if (machine::env_set("ESCDELAY")) {
    escdelay_ms_ = std::clamp(get_escdelay(), 1, 1000);
  } else {
    set_escdelay(escdelay_ms_);
  }
  for (const RawKey& k : common_variants())
    if (key_defined(k.sequence.data()) == 0) define_key(k.sequence.data(), k.curses_code);
  curs_set(0);

  if (!no_color_wanted() && has_colors() && start_color() == OK) {
    if (COLORS >= 16 && COLOR_PAIRS > pair_count(Scheme::sixteen))
      scheme_ = Scheme::sixteen;
    else if (COLORS >= 8 && COLOR_PAIRS > pair_count(Scheme::eight))
      scheme_ = Scheme::eight;
    for (int p = 1; p <= pair_count(scheme_); ++p) {
      const PairColours c = pair_colours(p, scheme_);
      init_pair(static_cast<short>(p), static_cast<short>(c.fg), static_cast<short>(c.bg));
    }
  }
  const int colours = check.colours;
  const char* colorterm = std::getenv("COLORTERM");
  if (colorterm &&
      (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0))
    symbol_colours_ = SymbolColours::truecolor;
  else if (colours >= 256)
    symbol_colours_ = SymbolColours::c256;
  else if (colours >= 16)
    symbol_colours_ = SymbolColours::c16;
  else if (colours >= 8)
    symbol_colours_ = SymbolColours::c8;
  else
    symbol_colours_ = SymbolColours::none;
  lines_ = LINES;
  cols_ = COLS;
  return true;
}

// ---- Presenting --------------------------------------------------------------------

void Terminal::sync_size() {
  // A resize while we were stopped, or before ncurses saw SIGWINCH.
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0 &&
      (ws.ws_row != LINES || ws.ws_col != COLS))
    resizeterm(ws.ws_row, ws.ws_col);
}

void Terminal::present(const machine::State& pc) {
  if (!open_) return;
  handle_signals(pc);
  const bool resized = LINES != lines_ || COLS != cols_;
  lines_ = LINES;
  cols_ = COLS;
  if (pc.title_changed) {
    title_text_ = pc.title;
    write_all(STDOUT_FILENO, title_.set(title_text_, utf8_));
  }
  draw(pc, resized);
}

void Terminal::draw(const machine::State& pc, bool everything) {
  if (pc.mode == machine::VideoMode::graphics) {
    if (everything || shown_ != Shown::graphics || pc.graphics_changed) draw_graphics(pc);
    return;
  }
  draw_text(pc, everything);
}

void Terminal::draw_text(const machine::State& pc, bool everything) {
  const TextPlacement p = place_text(pc, LINES, COLS);
  if (p.too_small) {
    draw_notice();
    return;
  }
  if (shown_ == Shown::graphics) leave_graphics();
  if (shown_ != Shown::text || p.first_row != placement_.first_row || p.top != placement_.top ||
      p.left != placement_.left)
    everything = true;
  if (everything) erase();  // else text of an old size stays outside the block
  placement_ = p;
  shown_ = Shown::text;
  for (int r = p.first_row; r < p.first_row + p.shown_rows; ++r)
    if (everything || pc.row_changed[static_cast<std::size_t>(r)]) draw_row(pc, r);
  draw_cursor(pc);
  refresh();
}

void Terminal::draw_row(const machine::State& pc, int row) {
  const int y = placement_.top + row - placement_.first_row;
  for (int c = 0; c < machine::kColumns; ++c) {
    const machine::Cell& cell = pc.cell(row, c);
    const Style s = style_for(cell.attribute, scheme_);
    attr_t a = A_NORMAL;
    if (s.bold) a |= A_BOLD;
    if (s.blink) a |= A_BLINK;
    if (s.reverse) a |= A_REVERSE;
    if (s.underline) a |= A_UNDERLINE;
    const int x = placement_.left + c;
    // The bottom-right cell reports ERR but is drawn: the return value is not news.
    if (utf8_) {
      wchar_t wc[2] = {s.blank ? L' ' : static_cast<wchar_t>(machine::kCp437[cell.character]), 0};
      cchar_t cc;
      setcchar(&cc, wc, a, static_cast<short>(s.pair), nullptr);
      mvwadd_wch(stdscr, y, x, &cc);
    } else {
      const Fallback f = fallback_glyph(cell.character);
      chtype ch = s.blank ? ' ' : f.acs ? NCURSES_ACS(f.ch) : static_cast<unsigned char>(f.ch);
      mvwaddch(stdscr, y, x, ch | a | static_cast<chtype>(COLOR_PAIR(s.pair)));
    }
  }
}

void Terminal::draw_cursor(const machine::State& pc) {
  const int row = pc.cursor_row - placement_.first_row;
  if (!pc.cursor_visible() || row < 0 || row >= placement_.shown_rows || pc.cursor_column < 0 ||
      pc.cursor_column >= machine::kColumns) {
    curs_set(0);
    return;
  }
  const int start = pc.cursor_start & 0x1F, end = pc.cursor_end & 0x1F;
  curs_set(end - start >= 3 ? 2 : 1);  // a tall PC cursor is the block one
  wmove(stdscr, placement_.top + row, placement_.left + pc.cursor_column);
}

void Terminal::draw_notice() {
  if (shown_ == Shown::graphics) leave_graphics();
  shown_ = Shown::notice;
  erase();
  curs_set(0);
  char text[96];
  std::snprintf(text, sizeof text, "Terminal is %dx%d; please enlarge it to at least 80x24.", COLS,
                LINES);
  mvaddstr(0, 0, text);
  refresh();
}

// ---- Graphics ----------------------------------------------------------------------

void Terminal::probe() {
  probed_ = true;
  // tmux and screen show no image we could send (chafa cannot wrap them for passthrough)
  // and take the kitty query for a title: ask them nothing.
  if (in_multiplexer(std::getenv("TERM"), std::getenv("TMUX"), std::getenv("STY"))) {
    image_mode_ = ImageMode::symbols;
    return;
  }
  const Replies r =
      ask_terminal(STDIN_FILENO, STDOUT_FILENO, capability_query(true), kProbeTimeoutMs);
  typeahead_ += r.other;
  image_mode_ = r.kitty ? ImageMode::kitty : r.sixel ? ImageMode::sixel : ImageMode::symbols;
}

void Terminal::cell_pixels(int& cell_w, int& cell_h) const {
  winsize ws{};
  cell_w = 10;
  cell_h = 20;  // a 1:2 cell when the terminal does not say
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_xpixel > 0 && ws.ws_ypixel > 0 &&
      ws.ws_col > 0 && ws.ws_row > 0) {
    cell_w = std::max(1, ws.ws_xpixel / ws.ws_col);
    cell_h = std::max(1, ws.ws_ypixel / ws.ws_row);
  }
}

void Terminal::draw_graphics(const machine::State& pc) {
  if (!probed_) probe();
  if (image_mode_ == ImageMode::kitty && shown_ == Shown::graphics)
    write_all(STDOUT_FILENO, kKittyDeleteAll);
  // A blank screen that curses also believes blank; the clear is absolute, so the
  // cursor is at a known place, and in xterm it takes the old sixel pixels with it.
  clearok(curscr, TRUE);
  erase();
  curs_set(0);
  refresh();
  shown_ = Shown::graphics;
  if (LINES < 2 || COLS < 2) return;
  if (image_mode_ == ImageMode::sixel && sixel_size_stale_) {
    // The limit follows the window size, so ask again after every resize.
    const Replies r = ask_terminal(STDIN_FILENO, STDOUT_FILENO, kSixelSizeQuery, kProbeTimeoutMs);
    typeahead_ += r.other;
    sixel_max_w_ = r.sixel_width;
    sixel_max_h_ = r.sixel_height;
    sixel_size_stale_ = false;
  }
  int cw = 0, ch = 0;
  cell_pixels(cw, ch);
  const Indexed frame = framebuffer_of(pc);
  std::string out;
  auto place = [&out](int row, int column) {
    out += "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
  };
  switch (image_mode_) {
    case ImageMode::sixel: {
      const ImageBox b = image_box(COLS, LINES, cw, ch, sixel_max_w_, sixel_max_h_, 6);
      if (b.width <= 0) break;
      place(b.row, b.column);
      out += encode_sixel(fit_image(frame, b.width, b.height), pc.palette);
      break;
    }
    case ImageMode::kitty: {
      const ImageBox b = image_box(COLS, LINES, cw, ch, 0, 0, 1);
      if (b.width <= 0) break;
      place(b.row, b.column);
      out += encode_kitty(fit_image(frame, b.width, b.height), pc.palette, b.columns, b.rows);
      break;
    }
    case ImageMode::symbols:
    case ImageMode::none: {
      const ImageBox b = symbol_box(COLS, LINES, cw, ch);
      if (b.columns <= 0) break;
      out += encode_symbols(frame, pc.palette, b.columns, b.rows, b.row, b.column, symbol_colours_,
                            pc.texts, !utf8_);
      symbols_shown_ = true;
      break;
    }
  }
  write_all(STDOUT_FILENO, out);
}

void Terminal::leave_graphics() {
  if (image_mode_ == ImageMode::kitty) write_all(STDOUT_FILENO, kKittyDeleteAll);
  // The picture was written past curses, which still believes the cursor at the top
  // left where it left it; a terminal without back-colour erase (screen, tmux) is cleared
  // by writing blanks from there, which left the chart's top rows standing at 120 x 40.
  if (const char* cup = tigetstr("cup"); cup != nullptr && cup != reinterpret_cast<char*>(-1)) {
    putp(tparm(cup, 0, 0));
    std::fflush(stdout);
  }
  clearok(curscr, TRUE);  // the next refresh clears the screen and sends every cell
  shown_ = Shown::nothing;
}

// ---- Keys --------------------------------------------------------------------------

void Terminal::push_raw(machine::State& pc, std::string_view raw) {
  while (!raw.empty()) {
    if (raw[0] == '\x1b') {
      const EscapeResult r = decode_escape(raw, false);
      push(pc, r.bytes);
      raw.remove_prefix(std::max<std::size_t>(1, r.consumed));
      continue;
    }
    const auto b = static_cast<unsigned char>(raw[0]);
    if (b < 0x80) push(pc, pc_bytes_for_char(b));  // typeahead beyond ASCII is dropped
    raw.remove_prefix(1);
  }
}

void Terminal::read_escape(machine::State& pc) {
  // Curses gave up matching, so either nothing follows (a lone Escape, after ESCDELAY)
  // or the rest of a sequence it does not know: read it raw and decode it ourselves.
  std::string seq = "\x1b";
  keypad(stdscr, FALSE);
  constexpr std::size_t kLongest = 4096;
  while (seq.size() < kLongest) {
    if (decode_escape(seq, true).status == EscapeResult::Status::complete) break;
    wtimeout(stdscr, seq.size() == 1 ? 0 : escdelay_ms_);
    wint_t ch = 0;
    const int r = wget_wch(stdscr, &ch);
    if (r == ERR) break;
    if (r == KEY_CODE_YES || ch >= 0x80) {
      push_raw(pc, seq);
      seq.clear();
      if (r != KEY_CODE_YES) push(pc, pc_bytes_for_char(static_cast<char32_t>(ch)));
      break;
    }
    seq += static_cast<char>(ch);
  }
  keypad(stdscr, TRUE);
  push_raw(pc, seq);
}

void Terminal::wait_keys(machine::State& pc, int timeout_ms) {
  if (!open_) return;
  const auto start = std::chrono::steady_clock::now();
  const std::size_t before = pc.keys.size();
  for (;;) {
    handle_signals(pc);
    if (!typeahead_.empty()) {
      push_raw(pc, typeahead_);
      typeahead_.clear();
    }
    const bool have = pc.keys.size() > before;
    int wait = kSignalPollMs;
    if (have) {
      wait = 0;  // take what is already there, then return
    } else if (timeout_ms >= 0) {
      const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::steady_clock::now() - start);
      wait = static_cast<int>(std::clamp<long long>(timeout_ms - spent.count(), 0, kSignalPollMs));
    }
    wtimeout(stdscr, wait);
    wint_t ch = 0;
    const int r = wget_wch(stdscr, &ch);
    if (r == ERR) {
      if (terminal_gone()) {
        restore({});
        machine::end_by_signal(SIGHUP);  // what a hang-up that reached us would have done
      }
      if (have) return;
      if (timeout_ms >= 0 && wait == 0) return;
      continue;
    }
    if (r == KEY_CODE_YES) {
      if (ch == KEY_RESIZE) {
        lines_ = LINES;
        cols_ = COLS;
        sixel_size_stale_ = true;
        draw(pc, true);
      } else {
        push(pc, pc_bytes_for_curses(static_cast<int>(ch)));
      }
      continue;
    }
    if (ch == 27) {
      read_escape(pc);
      continue;
    }
    push(pc, pc_bytes_for_char(static_cast<char32_t>(ch)));
  }
}

// ---- Signals and the way out --------------------------------------------------------

void Terminal::handle_signals(const machine::State& pc) {
  if (const int sig = ending_signal(); sig != 0) {
    restore({});
    machine::end_by_signal(sig);
  }
  if (take_suspend()) suspend(pc);
}

void Terminal::suspend(const machine::State& pc) {
  if (shown_ == Shown::graphics && image_mode_ == ImageMode::kitty)
    write_all(STDOUT_FILENO, kKittyDeleteAll);
  endwin();
  std::fflush(stdout);
  write_all(STDOUT_FILENO, title_.restore());
  stop_self();
  write_all(STDOUT_FILENO, title_.set(title_text_, utf8_));
  refresh();  // back in program mode
  sync_size();
  lines_ = LINES;
  cols_ = COLS;
  sixel_size_stale_ = true;
  clearok(curscr, TRUE);
  shown_ = Shown::nothing;
  draw(pc, true);
}

void Terminal::restore(std::string_view closing_text) {
  if (open_) {
    open_ = false;
    if (shown_ == Shown::graphics && image_mode_ == ImageMode::kitty)
      write_all(STDOUT_FILENO, kKittyDeleteAll);
    curs_set(1);
    endwin();
    // Without an alternate screen (vt100) the program's screen stays on the normal one,
    // the cursor on its last row: cleared, so that the closing text is not written over
    // the picker's bottom border.
    if (const char* alternate = tigetstr("smcup");
        alternate == nullptr || alternate == reinterpret_cast<char*>(-1)) {
      if (const char* clear = tigetstr("clear");
          clear != nullptr && clear != reinterpret_cast<char*>(-1))
        putp(clear);
    }
    std::fflush(stdout);
    write_all(STDOUT_FILENO, title_.restore());
    delscreen(screen_);
    screen_ = nullptr;
  }
  release_signals();
  if (closing_text.empty()) return;
  const std::string text = printable_closing_text(closing_text, utf8_);
  write_all(STDOUT_FILENO, text);
  if (symbols_shown_ && !no_color_wanted()) {
    if (!text.empty() && text.back() != '\n') write_all(STDOUT_FILENO, "\n");
    write_all(STDOUT_FILENO, kSymbolsHint);
  }
}

}  // namespace

std::unique_ptr<FrontEnd> make_terminal(std::string* error) {
  auto t = std::make_unique<Terminal>();
  if (!t->open(error)) return nullptr;
  return t;
}

}  // namespace frontend
