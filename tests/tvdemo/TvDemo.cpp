// A small program of the test suite (not installed) that shows the framework on a real
// terminal: menus, status line, windows, a dialog with every control. Used under tmux to check
// drawing, keys, mouse and that the terminal is left clean. Prints the last dialog's data and
// "bye" on standard error at exit.
#include <cstdio>
#include <memory>
#include <string>

#include "tv/Button.h"
#include "tv/Cluster.h"
#include "tv/CursesBackend.h"
#include "tv/Desktop.h"
#include "tv/InputLine.h"
#include "tv/Keys.h"
#include "tv/ListViewer.h"
#include "tv/Menu.h"
#include "tv/Program.h"
#include "tv/StaticText.h"
#include "tv/StatusLine.h"
#include "tv/Window.h"

using namespace tv;

namespace {
enum : std::uint16_t { cmDialog = 2001, cmNewWin = 2002, cmShell = 2003, cmAbout = 2004 };

class Demo : public TApplication {
 public:
  using TApplication::TApplication;
  std::string result;

  std::unique_ptr<TMenuBar> InitMenuBar(TRect r) override {
    TMenu file;
    file.Items.push_back(MenuItem("~D~ialog...", cmDialog, kbF2, 0, "F2"));
    file.Items.push_back(SubMenu("~M~ore", 0, [] {
      TMenu m;
      m.Items.push_back(MenuItem("~A~bout", cmAbout));
      m.Items.push_back(MenuItem("~S~hell", cmShell));
      return m;
    }()));
    file.Items.push_back(MenuSeparator());
    file.Items.push_back(MenuItem("E~x~it", cmQuit, kbAltX, 0, "Alt-X"));
    TMenu win;
    win.Items.push_back(MenuItem("~N~ew", cmNewWin, kbF4, 0, "F4"));
    win.Items.push_back(MenuItem("~N~ext", cmNext, kbF6, 0, "F6"));
    win.Items.push_back(MenuItem("~C~lose", cmClose, kbAltF3, 0, "Alt-F3"));
    auto menu = std::make_unique<TMenu>();
    menu->Items.push_back(SubMenu("~F~ile", 0, std::move(file)));
    menu->Items.push_back(SubMenu("~W~indow", 0, std::move(win)));
    return std::make_unique<TMenuBar>(r, std::move(menu));
  }

  std::unique_ptr<TStatusLine> InitStatusLine(TRect r) override {
    TStatusDef def;
    def.Items = {{"~Alt-X~ Exit", kbAltX, cmQuit},
                 {"~F2~ Dialog", kbF2, cmDialog},
                 {"~F4~ Window", kbF4, cmNewWin},
                 {"", kbF10, cmMenu},
                 {"", kbAltF3, cmClose},
                 {"", kbF6, cmNext}};
    return std::make_unique<TStatusLine>(r, std::vector<TStatusDef>{std::move(def)});
  }

  void HandleEvent(TEvent& e) override {
    TApplication::HandleEvent(e);
    if (e.What != evCommand) return;
    switch (e.Message.Command) {
      case cmDialog: RunDialog(); break;
      case cmNewWin: {
        static int n = 0;
        ++n;
        auto w = std::make_unique<TWindow>(TRect(2 + 3 * n, 1 + n, 42 + 3 * n, 12 + n),
                                           "Window " + std::to_string(n), n);
        w->Insert(std::make_unique<TStaticText>(TRect(2, 2, 36, 4), "\x03Hello from a window"));
        InsertWindow(std::move(w));
        break;
      }
      case cmShell: DosShell(); break;
      default: return;
    }
    ClearEvent(e);
  }

  void RunDialog() {
    auto d = std::make_unique<TDialog>(TRect(0, 0, 60, 18), "Controls");
    d->Options |= ofCentered;
    auto* name = d->Insert(std::make_unique<TInputLine>(
        TRect(14, 2, 40, 3), 30, std::make_unique<TFilterValidator>("0123456789ABCDEF")));
    d->Insert(std::make_unique<TLabel>(TRect(2, 2, 13, 3), "~H~ex", name));
    auto* radio = d->Insert(std::make_unique<TRadioButtons>(
        TRect(2, 5, 22, 8), std::vector<std::string>{"~1~541", "157~0~", "15~8~1"}));
    auto* check = d->Insert(std::make_unique<TCheckBoxes>(
        TRect(24, 5, 44, 7), std::vector<std::string>{"~V~erify", "~Q~uiet"}));
    auto* sb = d->Insert(std::make_unique<TScrollBar>(TRect(57, 2, 58, 12)));
    auto* list = d->Insert(std::make_unique<TListBox>(TRect(46, 2, 57, 12), 1, sb));
    std::vector<std::string> items;
    for (int i = 1; i <= 30; ++i) items.push_back("Item " + std::to_string(i));
    list->NewList(items);
    d->Insert(std::make_unique<TButton>(TRect(14, 14, 26, 16), "~O~K", cmOK, bfDefault));
    d->Insert(std::make_unique<TButton>(TRect(28, 14, 40, 16), "Cancel", cmCancel, bfNormal));
    d->SelectNext(false);
    TDialog* dp = d.get();
    std::uint16_t r = DeskTop->ExecView(d);
    (void)dp;
    result = "dialog " + std::to_string(r) + " hex=" + name->Data() +
             " radio=" + std::to_string(radio->Value) + " check=" + std::to_string(check->Value) +
             " item=" + std::to_string(list->Focused);
  }
};
}  // namespace

int main() {
  std::string result;
  {
    Demo app(std::make_unique<CursesBackend>());
    app.Run();
    result = app.result;
  }
  std::fprintf(stderr, "%s\nbye\n", result.c_str());  // stdout belongs to the terminal
  return 0;
}
