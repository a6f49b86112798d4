// The ncursesw terminal backend.
#include "tv/CursesBackend.h"

#include <curses.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tv/Commands.h"
#include "tv/Keys.h"

namespace tv {

namespace {
// Mouse reporting with motion while a button is held (xterm protocol 1002; ncurses picks the encoding).
constexpr const char* kMouseOn = "\033[?1002h";
constexpr const char* kMouseOff = "\033[?1002l";

volatile std::sig_atomic_t gActive = 0;

// What a signal handler needs to give the terminal back, prepared while curses starts: a
// signal may come in the middle of a curses call, so the handler itself uses only write()
// and tcsetattr(), which are safe there.
struct termios gSavedTermios;
bool gHaveTermios = false;
char gRestoreSequence[256];
std::size_t gRestoreLength = 0;

void PrepareSignalRestore() {
  std::string seq = kMouseOff;
  for (const char* cap : {"sgr0", "cnorm", "rmkx", "rmcup"}) {
    const char* text = tigetstr(cap);
    if (text != nullptr && text != reinterpret_cast<char*>(-1)) seq += text;
  }
  seq += "\r\n";
  gRestoreLength = std::min(seq.size(), sizeof gRestoreSequence);
  std::memcpy(gRestoreSequence, seq.data(), gRestoreLength);
}

void RestoreTerminal() {
  if (!gActive) return;
  gActive = 0;
  std::fputs(kMouseOff, stdout);
  std::fflush(stdout);
  endwin();
}

void OnFatalSignal(int sig) {
  if (gActive) {
    gActive = 0;
    ssize_t written = ::write(STDOUT_FILENO, gRestoreSequence, gRestoreLength);
    (void)written;  // nothing more can be done about a terminal that takes nothing
    if (gHaveTermios) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &gSavedTermios);
  }
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void InstallHandlers() {
  static bool done = false;
  if (done) return;
  done = true;
  std::atexit(RestoreTerminal);
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE})
    std::signal(sig, OnFatalSignal);
}

// VGA colour numbers to curses colour numbers.
constexpr short kVgaToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
}  // namespace

CursesBackend::CursesBackend() {
  std::setlocale(LC_ALL, "");
  InstallHandlers();
  Start();
}

CursesBackend::~CursesBackend() { RestoreTerminal(); }

void CursesBackend::Start() {
  struct termios before;
  const bool haveBefore = ::tcgetattr(STDIN_FILENO, &before) == 0;
  initscr();
  PrepareSignalRestore();
  gSavedTermios = before;  // the terminal as it was before curses changed it
  gHaveTermios = haveBefore;
  gActive = 1;
  cbreak();  // Ctrl-C stays a signal, so it ends the program with the terminal restored
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  set_escdelay(25);
  intrflush(stdscr, FALSE);
  colours_ = has_colors() && COLORS >= 8;
  if (colours_) start_color();
  manyColours_ = colours_ && COLORS >= 16 && COLOR_PAIRS >= 257;
  for (short& p : pairs_) p = -1;
  mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
  mouseinterval(0);  // we detect double clicks ourselves
  std::fputs(kMouseOn, stdout);
  std::fflush(stdout);
  curs_set(0);
  clearok(stdscr, TRUE);
}

TPoint CursesBackend::ScreenSize() const { return {COLS, LINES}; }

short CursesBackend::PairFor(TAttr attr, unsigned& extraAttrs) {
  int fg = attr & 15, bg = (attr >> 4) & 15;
  extraAttrs = 0;
  short cfg, cbg;
  if (manyColours_) {
    cfg = static_cast<short>(kVgaToCurses[fg & 7] + (fg & 8));
    cbg = static_cast<short>(kVgaToCurses[bg & 7] + (bg & 8));
  } else {
    // Eight colours: bright foregrounds become bold, bright backgrounds lose their brightness.
    cfg = kVgaToCurses[fg & 7];
    cbg = kVgaToCurses[bg & 7];
    if (fg & 8) extraAttrs = A_BOLD;
  }
  int key = manyColours_ ? attr : ((bg & 7) << 3 | (fg & 7));
  if (pairs_[key] < 0) {
    short n = static_cast<short>(key + 1);
    if (n >= COLOR_PAIRS) return 0;
    init_pair(n, cfg, cbg);
    pairs_[key] = n;
  }
  return pairs_[key];
}

namespace {
// A monochrome attribute as a terminal without colours shows it: a light background is
// reverse video, a bright foreground bold, the blue foreground of the monochrome adapter
// underlined.
unsigned MonochromeAttrs(TAttr attr) {
  const int fg = attr & 15, bg = (attr >> 4) & 7;
  unsigned attrs = 0;
  if (bg != 0) attrs |= A_REVERSE;
  if (fg & 8) attrs |= A_BOLD;
  if (bg == 0 && (fg & 7) == 1) attrs |= A_UNDERLINE;
  return attrs;
}
}  // namespace

void CursesBackend::WriteCells(int x, int y, const TCell* cells, int count) {
  for (int i = 0; i < count; ++i) {
    unsigned extra = 0;
    short pair = 0;
    if (colours_) {
      pair = PairFor(cells[i].Attr, extra);
    } else {
      extra = MonochromeAttrs(cells[i].Attr);
    }
    wchar_t w[2] = {static_cast<wchar_t>(cells[i].Ch), 0};
    if (w[0] < 32) w[0] = L' ';
    cchar_t cc;
    setcchar(&cc, w, static_cast<attr_t>(extra), pair, nullptr);
    mvadd_wch(y, x + i, &cc);
  }
}

void CursesBackend::SetCursor(TPoint where, bool visible, bool block) {
  cursor_ = where;
  cursorVisible_ = visible;
  cursorBlock_ = block;
}

void CursesBackend::Flush() {
  if (cursorVisible_) {
    move(cursor_.Y, cursor_.X);
    curs_set(cursorBlock_ ? 2 : 1);
  } else {
    curs_set(0);
  }
  refresh();
}

void CursesBackend::Beep() { beep(); }

void CursesBackend::ShowColourCells(TPoint size, const std::vector<TColourCell>& cells) {
  // Curses sends what it still holds and forgets its colours, so what it draws after the
  // picture starts from plain attributes; the picture itself goes straight to the terminal,
  // which curses cannot address in 24-bit colour.
  refresh();
  attrset(A_NORMAL);
  vidattr(A_NORMAL);
  const std::string out = ColourCellsText(size.X, size.Y, cells, true);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
}

void CursesBackend::Repaint() { clearok(stdscr, TRUE); }

void CursesBackend::Suspend() {
  def_prog_mode();
  std::fputs(kMouseOff, stdout);
  std::fflush(stdout);
  endwin();
  gActive = 0;
}

void CursesBackend::Resume() {
  reset_prog_mode();
  gActive = 1;
  std::fputs(kMouseOn, stdout);
  std::fflush(stdout);
  clearok(stdscr, TRUE);
  refresh();
}

bool CursesBackend::TranslateMouse(TEvent& event) {
  MEVENT m;
  if (getmouse(&m) != OK) return false;
  event.Mouse.Where = {m.x, m.y};
  mmask_t b = m.bstate;
  if (b & (BUTTON4_PRESSED)) {
    event.What = evMouseWheel;
    event.Mouse.Wheel = mwUp;
    return true;
  }
#ifdef BUTTON5_PRESSED
  if (b & BUTTON5_PRESSED) {
    event.What = evMouseWheel;
    event.Mouse.Wheel = mwDown;
    return true;
  }
#endif
  std::uint8_t pressed = 0;
  if (b & (BUTTON1_PRESSED | BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED)) pressed = mbLeftButton;
  if (b & (BUTTON3_PRESSED | BUTTON3_CLICKED)) pressed = mbRightButton;
  if (b & (BUTTON2_PRESSED | BUTTON2_CLICKED)) pressed = mbMiddleButton;
  bool released = (b & (BUTTON1_RELEASED | BUTTON2_RELEASED | BUTTON3_RELEASED)) != 0;
  if (pressed) {
    auto now = std::chrono::steady_clock::now();
    bool dbl = lastClickButton_ == pressed && lastClickPos_ == event.Mouse.Where &&
               now - lastClick_ < std::chrono::milliseconds(400);
    lastClick_ = dbl ? std::chrono::steady_clock::time_point{} : now;
    lastClickPos_ = event.Mouse.Where;
    lastClickButton_ = pressed;
    buttons_ = pressed;
    event.What = evMouseDown;
    event.Mouse.Buttons = pressed;
    event.Mouse.DoubleClick = dbl;
    // A press and release that reach the terminal together arrive as one "clicked" report;
    // the views track a press until its release, so the release is delivered next.
    constexpr mmask_t kClicked = BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED | BUTTON2_CLICKED |
                                 BUTTON3_CLICKED;
    releasePending_ = (b & kClicked) != 0 && (b & (BUTTON1_PRESSED | BUTTON2_PRESSED |
                                                   BUTTON3_PRESSED)) == 0;
    return true;
  }
  if (released) {
    buttons_ = 0;
    event.What = evMouseUp;
    event.Mouse.Buttons = 0;
    return true;
  }
  event.What = evMouseMove;
  event.Mouse.Buttons = buttons_;
  return true;
}

namespace {
// Extended keys that terminfo names ("kUP5" is Ctrl+Up) mapped to key codes and shift state.
struct Named {
  const char* name;
  std::uint16_t code;
  std::uint8_t shift;
};
constexpr Named kNamed[] = {
    {"kUP2", kbUp, kbShift},         {"kDN2", kbDown, kbShift},
    {"kLFT2", kbLeft, kbShift},      {"kRIT2", kbRight, kbShift},
    {"kUP5", kbUp, kbCtrlShift},     {"kDN5", kbDown, kbCtrlShift},
    {"kLFT5", kbCtrlLeft, kbCtrlShift}, {"kRIT5", kbCtrlRight, kbCtrlShift},
    {"kHOM5", kbCtrlHome, kbCtrlShift}, {"kEND5", kbCtrlEnd, kbCtrlShift},
    {"kPRV5", kbCtrlPgUp, kbCtrlShift}, {"kNXT5", kbCtrlPgDn, kbCtrlShift},
    {"kHOM2", kbHome, kbShift},      {"kEND2", kbEnd, kbShift},
    {"kDC5", kbDel, kbCtrlShift},    {"kIC5", kbIns, kbCtrlShift},
};
}  // namespace

bool CursesBackend::TranslateKey(int code, bool isKeyCode, TEvent& event) {
  event.What = evKeyDown;
  event.KeyDown = {};
  if (isKeyCode) {
    std::uint16_t k = 0;
    std::uint8_t shift = 0;
    switch (code) {
      case KEY_UP: k = kbUp; break;
      case KEY_DOWN: k = kbDown; break;
      case KEY_LEFT: k = kbLeft; break;
      case KEY_RIGHT: k = kbRight; break;
      case KEY_SR: k = kbUp; shift = kbShift; break;
      case KEY_SF: k = kbDown; shift = kbShift; break;
      case KEY_SLEFT: k = kbLeft; shift = kbShift; break;
      case KEY_SRIGHT: k = kbRight; shift = kbShift; break;
      case KEY_HOME: k = kbHome; break;
      case KEY_END: k = kbEnd; break;
      case KEY_PPAGE: k = kbPgUp; break;
      case KEY_NPAGE: k = kbPgDn; break;
      case KEY_IC: k = kbIns; break;
      case KEY_DC: k = kbDel; break;
      case KEY_BACKSPACE: k = kbBack; break;
      case KEY_ENTER: k = kbEnter; break;
      case KEY_BTAB: k = kbShiftTab; shift = kbShift; break;
      case KEY_MOUSE: return TranslateMouse(event);
      case KEY_RESIZE:
        event.What = evScreenResized;
        event.Mouse.Where = ScreenSize();
        return true;
      default:
        if (code >= KEY_F(1) && code <= KEY_F(60)) {
          int n = code - KEY_F(0);
          // xterm: F13-F24 Shift, F25-F36 Ctrl, F49-F60 Alt.
          int mod = n <= 12 ? 0 : n <= 24 ? 1 : n <= 36 ? 2 : n >= 49 ? 3 : -1;
          int f = (n - 1) % 12 + 1;
          if (mod >= 0) k = FunctionKeyCode(f, mod);
          if (mod == 1) shift = kbShift;
        } else if (const char* name = keyname(code)) {
          for (const Named& nk : kNamed)
            if (std::strcmp(nk.name, name) == 0) {
              k = nk.code;
              shift = nk.shift;
            }
        }
    }
    if (k == 0) return false;
    event.KeyDown.KeyCode = k;
    event.KeyDown.ControlKeyState = shift;
    return true;
  }
  auto ch = static_cast<char32_t>(code);
  if (ch == 27) {
    // Esc alone, or Alt with the next key.
    timeout(30);
    wint_t next;
    int r = get_wch(&next);
    if (r == OK && next > 32 && next < 127) {
      std::uint16_t alt = AltCodeOf(static_cast<char>(next));
      if (alt != 0) {
        event.KeyDown.KeyCode = alt;
        event.KeyDown.ControlKeyState = kbAltShift;
        return true;
      }
    } else if (r == KEY_CODE_YES) {
      TranslateKey(static_cast<int>(next), true, event);
      if (event.What == evKeyDown) {
        // Alt with a function key.
        for (int f = 1; f <= 10; ++f)
          if (event.KeyDown.KeyCode == FunctionKeyCode(f, 0))
            event.KeyDown.KeyCode = FunctionKeyCode(f, 3);
      }
      return true;
    } else if (r == OK && next == 27) {
      unget_wch(static_cast<wchar_t>(next));
    }
    event.KeyDown.KeyCode = kbEsc;
    return true;
  }
  if (ch == 13 || ch == 10) {
    event.KeyDown.KeyCode = kbEnter;
  } else if (ch == 9) {
    event.KeyDown.KeyCode = kbTab;
  } else if (ch == 8 || ch == 127) {
    event.KeyDown.KeyCode = kbBack;
  } else if (ch >= 1 && ch <= 26) {
    event.KeyDown.KeyCode = CtrlCodeOf(static_cast<char>('a' + ch - 1));
    event.KeyDown.ControlKeyState = kbCtrlShift;
  } else if (ch == 0) {
    event.KeyDown.KeyCode = 0x0300;  // Ctrl-Space / Ctrl-@
  } else if (ch < 128) {
    event.KeyDown.KeyCode = KeyCodeOf(static_cast<char>(ch));
    event.KeyDown.Text = ch;
  } else {
    event.KeyDown.Text = ch;  // any other character: no classic key code
  }
  return true;
}

bool CursesBackend::GetEvent(TEvent& event, int timeoutMs) {
  event = TEvent{};
  if (releasePending_) {
    releasePending_ = false;
    buttons_ = 0;
    event.What = evMouseUp;
    event.Mouse.Where = lastClickPos_;
    return true;
  }
  timeout(timeoutMs);
  wint_t ch;
  int r = get_wch(&ch);
  if (r == ERR) return false;
  return TranslateKey(static_cast<int>(ch), r == KEY_CODE_YES, event) && event.What != evNothing;
}

}  // namespace tv
