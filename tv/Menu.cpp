// Menu bar, drop-down boxes and the loop that runs an open menu.
#include "tv/Menu.h"

#include <cctype>

#include "tv/Keys.h"
#include "tv/Palettes.h"
#include "tv/Program.h"

namespace tv {

TMenuItem MenuItem(std::string name, std::uint16_t command, std::uint16_t keyCode,
                   std::uint16_t helpCtx, std::string param) {
  TMenuItem i;
  i.Name = std::move(name);
  i.Command = command;
  i.KeyCode = keyCode;
  i.HelpCtx = helpCtx;
  i.Param = std::move(param);
  return i;
}

TMenuItem SubMenu(std::string name, std::uint16_t helpCtx, TMenu menu) {
  TMenuItem i;
  i.Name = std::move(name);
  i.HelpCtx = helpCtx;
  i.SubMenu = std::make_unique<TMenu>(std::move(menu));
  return i;
}

TMenuItem MenuSeparator() { return {}; }

TMenuItem* FindMenuCommand(TMenu& menu, std::uint16_t command) {
  for (TMenuItem& i : menu.Items) {
    if (i.SubMenu) {
      if (TMenuItem* f = FindMenuCommand(*i.SubMenu, command)) return f;
    } else if (!i.IsSeparator() && i.Command == command) {
      return &i;
    }
  }
  return nullptr;
}

namespace {
const TMenuItem* FindKey(const TMenu& menu, std::uint16_t keyCode) {
  for (const TMenuItem& i : menu.Items) {
    if (i.SubMenu) {
      if (const TMenuItem* f = FindKey(*i.SubMenu, keyCode)) return f;
    } else if (!i.IsSeparator() && i.KeyCode != 0 && i.KeyCode == keyCode) {
      return &i;
    }
  }
  return nullptr;
}

bool Update(TMenu& menu) {
  bool changed = false;
  for (TMenuItem& i : menu.Items) {
    if (i.SubMenu) {
      changed |= Update(*i.SubMenu);
    } else if (!i.IsSeparator()) {
      bool disabled = !TView::CommandEnabled(i.Command);
      if (disabled != i.Disabled) {
        i.Disabled = disabled;
        changed = true;
      }
    }
  }
  return changed;
}

// The hot key of an item when `key` is its letter (plain or with Alt).
bool MatchesHot(const TMenuItem& item, const TEvent& e, bool plainToo) {
  char hot = HotKey(item.Name);
  if (hot == 0) return false;
  if (AltCharOf(e.KeyDown.KeyCode) == hot) return true;
  char c = static_cast<char>(std::toupper(e.KeyDown.CharCode()));
  return plainToo && e.KeyDown.CharCode() >= 32 && c == hot;
}

int FindHot(const TMenu& menu, const TEvent& e, bool plainToo) {
  for (std::size_t i = 0; i < menu.Items.size(); ++i)
    if (MatchesHot(menu.Items[i], e, plainToo)) return static_cast<int>(i);
  return -1;
}
}  // namespace

// ----- TMenuBox -----

TPoint TMenuBox::SizeFor(const TMenu& menu) {
  int inner = 10;
  for (const TMenuItem& i : menu.Items) {
    int w = CStrLen(i.Name) + 2;
    if (!i.Param.empty()) w += 2 + TextWidth(i.Param);
    if (i.SubMenu) w += 2;
    inner = std::max(inner, w);
  }
  return {inner + 2, static_cast<int>(menu.Items.size()) + 2};
}

TMenuBox::TMenuBox(const TRect& bounds, TMenu* menu) : TView(bounds), Menu(menu) {
  State |= sfShadow;
  Current = -1;
  MoveBy(1);
}

TPalette TMenuBox::GetPalette() const { return pal::Menu; }

void TMenuBox::MoveBy(int step) {
  int n = static_cast<int>(Menu->Items.size());
  if (n == 0) return;
  int i = Current;
  for (int k = 0; k < n; ++k) {
    i = (i + step + n) % n;
    if (!Menu->Items[static_cast<std::size_t>(i)].IsSeparator()) {
      Current = i;
      DrawView();
      return;
    }
  }
}

int TMenuBox::ItemAt(TPoint where) const {
  TPoint p = MakeLocal(where);
  int i = p.Y - 1;
  if (p.X < 1 || p.X >= Size.X - 1 || i < 0 || i >= static_cast<int>(Menu->Items.size()))
    return -1;
  return Menu->Items[static_cast<std::size_t>(i)].IsSeparator() ? -1 : i;
}

void TMenuBox::Draw() {
  TAttr normal = MapColor(1);
  TDrawBuffer b;
  auto frameLine = [&](int y, char32_t l, char32_t m, char32_t r) {
    b.MoveChar(0, m, normal, Size.X);
    b.PutChar(0, l);
    b.PutChar(Size.X - 1, r);
    WriteLine(0, y, Size.X, 1, b);
  };
  frameLine(0, U'┌', U'─', U'┐');
  int y = 1;
  for (std::size_t idx = 0; idx < Menu->Items.size(); ++idx, ++y) {
    const TMenuItem& item = Menu->Items[idx];
    if (item.IsSeparator()) {
      frameLine(y, U'├', U'─', U'┤');
      continue;
    }
    bool sel = static_cast<int>(idx) == Current;
    std::uint16_t color = item.Disabled ? (sel ? GetColor(0x0505) : GetColor(0x0202))
                                        : (sel ? GetColor(0x0604) : GetColor(0x0301));
    b.MoveChar(0, U'│', normal, 1);
    b.MoveChar(1, U' ', static_cast<TAttr>(color & 0xFF), Size.X - 2);
    b.MoveCStr(2, item.Name, color);
    if (!item.Param.empty())
      b.MoveStr(Size.X - 2 - TextWidth(item.Param), item.Param, static_cast<TAttr>(color & 0xFF));
    if (item.SubMenu) b.PutChar(Size.X - 3, U'►');
    b.MoveChar(Size.X - 1, U'│', normal, 1);
    WriteLine(0, y, Size.X, 1, b);
  }
  frameLine(Size.Y - 1, U'└', U'─', U'┘');
}

// ----- TMenuBar -----

TMenuBar::TMenuBar(const TRect& bounds, std::unique_ptr<TMenu> menu)
    : TView(bounds), Menu(std::move(menu)) {
  if (!Menu) Menu = std::make_unique<TMenu>();
  GrowMode = gfGrowHiX;
  Options |= ofPreProcess;
  EventMask |= evBroadcast;
  UpdateMenu();
}

TMenuBar::~TMenuBar() { CloseBoxesAbove(0); }

TPalette TMenuBar::GetPalette() const { return pal::Menu; }

bool TMenuBar::UpdateMenu() { return Update(*Menu); }

int TMenuBar::ItemX(int index) const {
  int x = 1;
  for (int i = 0; i < index && i < static_cast<int>(Menu->Items.size()); ++i)
    x += CStrLen(Menu->Items[static_cast<std::size_t>(i)].Name) + 2;
  return x;
}

int TMenuBar::ItemAt(int x) const {
  for (std::size_t i = 0; i < Menu->Items.size(); ++i) {
    int x0 = ItemX(static_cast<int>(i));
    if (x >= x0 && x < x0 + CStrLen(Menu->Items[i].Name) + 2) return static_cast<int>(i);
  }
  return -1;
}

void TMenuBar::Draw() {
  TDrawBuffer b;
  b.MoveChar(0, U' ', MapColor(1), Size.X);
  for (std::size_t i = 0; i < Menu->Items.size(); ++i) {
    const TMenuItem& item = Menu->Items[i];
    bool sel = running_ && static_cast<int>(i) == current_;
    std::uint16_t color = item.Disabled ? (sel ? GetColor(0x0505) : GetColor(0x0202))
                                        : (sel ? GetColor(0x0604) : GetColor(0x0301));
    int x = ItemX(static_cast<int>(i));
    b.MoveChar(x, U' ', static_cast<TAttr>(color & 0xFF), CStrLen(item.Name) + 2);
    b.MoveCStr(x + 1, item.Name, color);
  }
  WriteLine(0, 0, Size.X, 1, b);
}

std::uint16_t TMenuBar::GetHelpCtx() {
  if (!running_) return HelpCtx;
  if (!boxes_.empty()) {
    TMenuBox* top = boxes_.back();
    if (top->Current >= 0) return top->Menu->Items[static_cast<std::size_t>(top->Current)].HelpCtx;
  }
  if (current_ >= 0 && current_ < static_cast<int>(Menu->Items.size()))
    return Menu->Items[static_cast<std::size_t>(current_)].HelpCtx;
  return HelpCtx;
}

void TMenuBar::OpenBox(TMenu* menu, TPoint where, TMenuBox* parent) {
  TProgram* app = TProgram::Application;
  if (app == nullptr || menu == nullptr) return;
  TPoint size = TMenuBox::SizeFor(*menu);
  if (parent != nullptr) where = {parent->Origin.X + parent->Size.X - 2, where.Y};
  where.X = std::max(0, std::min(where.X, app->Size.X - size.X));
  where.Y = std::max(0, std::min(where.Y, app->Size.Y - size.Y));
  auto box = std::make_unique<TMenuBox>(TRect(where, where + size), menu);
  boxes_.push_back(app->Insert(std::move(box)));
}

void TMenuBar::CloseBoxesAbove(std::size_t keep) {
  TProgram* app = TProgram::Application;
  while (boxes_.size() > keep) {
    if (app != nullptr) app->Destroy(boxes_.back());
    boxes_.pop_back();
  }
}

std::uint16_t TMenuBar::RunMenu(int index, bool openBox) {
  TProgram* app = TProgram::Application;
  if (app == nullptr || Menu->Items.empty()) return 0;
  UpdateMenu();
  running_ = true;
  current_ = std::clamp(index, 0, static_cast<int>(Menu->Items.size()) - 1);
  TView* saveTop = app->TopModal;
  app->TopModal = this;  // the status line shows the hints of the item under the cursor
  std::uint16_t result = 0;
  bool done = false;

  auto openTop = [&]() {
    CloseBoxesAbove(0);
    TMenuItem& item = Menu->Items[static_cast<std::size_t>(current_)];
    if (item.SubMenu) OpenBox(item.SubMenu.get(), MakeGlobal({ItemX(current_) - 1, 1}), nullptr);
    DrawView();
  };
  // Chooses item `i` of the innermost box, or of the bar when no box is open.
  auto choose = [&](int i) {
    if (boxes_.empty()) {
      current_ = i;
      openTop();
      if (Menu->Items[static_cast<std::size_t>(i)].SubMenu == nullptr &&
          !Menu->Items[static_cast<std::size_t>(i)].Disabled) {
        result = Menu->Items[static_cast<std::size_t>(i)].Command;
        done = true;
      }
      return;
    }
    TMenuBox* box = boxes_.back();
    box->Current = i;
    box->DrawView();
    TMenuItem& item = box->Menu->Items[static_cast<std::size_t>(i)];
    if (item.SubMenu) {
      OpenBox(item.SubMenu.get(), box->MakeGlobal({0, i + 1}), box);
    } else if (!item.Disabled) {
      result = item.Command;
      done = true;
    }
  };
  auto stepTop = [&](int step) {
    int n = static_cast<int>(Menu->Items.size());
    current_ = (current_ + step + n) % n;
    openTop();
  };

  if (openBox)
    openTop();
  else
    DrawView();
  while (!done) {
    TEvent e;
    app->GetEvent(e);
    if (e.What == evNothing) {
      if (app->Backend().Exhausted()) break;
      continue;
    }
    if (e.What == evKeyDown) {
      std::uint16_t k = e.KeyDown.KeyCode;
      TMenuBox* box = boxes_.empty() ? nullptr : boxes_.back();
      if (k == kbEsc) {
        if (box == nullptr) break;
        CloseBoxesAbove(boxes_.size() - 1);
        DrawView();
      } else if (k == kbLeft) {
        if (boxes_.size() > 1)
          CloseBoxesAbove(boxes_.size() - 1);
        else
          stepTop(-1);
      } else if (k == kbRight) {
        if (box != nullptr && box->Current >= 0 &&
            box->Menu->Items[static_cast<std::size_t>(box->Current)].SubMenu)
          choose(box->Current);
        else
          stepTop(1);
      } else if (k == kbUp || k == kbDown) {
        if (box == nullptr)
          openTop();
        else
          box->MoveBy(k == kbUp ? -1 : 1);
      } else if (k == kbHome || k == kbEnd) {
        if (box != nullptr) {
          box->Current = k == kbHome ? -1 : 0;
          box->MoveBy(k == kbHome ? 1 : -1);
        }
      } else if (k == kbEnter) {
        if (box == nullptr)
          choose(current_);
        else if (box->Current >= 0)
          choose(box->Current);
      } else {
        const TMenu& m = box ? *box->Menu : *Menu;
        int i = FindHot(m, e, true);
        if (i < 0 && box != nullptr && AltCharOf(k) != 0) {
          // Alt with a letter of the bar switches to that menu.
          int top = FindHot(*Menu, e, false);
          if (top >= 0) {
            current_ = top;
            openTop();
          }
        } else if (i >= 0) {
          choose(i);
        }
      }
    } else if (e.What & (evMouseDown | evMouseMove | evMouseAuto | evMouseUp)) {
      TPoint where = e.Mouse.Where;
      bool pressed = e.What != evMouseUp && e.Mouse.Buttons != 0;
      // Innermost box under the mouse.
      int boxIndex = -1;
      for (int b = static_cast<int>(boxes_.size()) - 1; b >= 0; --b)
        if (boxes_[static_cast<std::size_t>(b)]->MouseInView(where)) {
          boxIndex = b;
          break;
        }
      if (boxIndex >= 0) {
        TMenuBox* box = boxes_[static_cast<std::size_t>(boxIndex)];
        int i = box->ItemAt(where);
        if (pressed || e.What == evMouseUp) {
          CloseBoxesAbove(static_cast<std::size_t>(boxIndex) + 1);
          if (i >= 0) {
            box->Current = i;
            box->DrawView();
            TMenuItem& item = box->Menu->Items[static_cast<std::size_t>(i)];
            if (item.SubMenu)
              OpenBox(item.SubMenu.get(), box->MakeGlobal({0, i + 1}), box);
            else if (e.What == evMouseUp)
              choose(i);
          }
        }
      } else if (MouseInView(where)) {
        int i = ItemAt(MakeLocal(where).X);
        if (pressed && i >= 0 && (i != current_ || boxes_.empty())) {
          current_ = i;
          openTop();
        } else if (e.What == evMouseUp && i >= 0 && Menu->Items[static_cast<std::size_t>(i)].SubMenu == nullptr) {
          choose(i);
        }
      } else if (e.What == evMouseDown) {
        break;  // a click elsewhere closes the menu
      }
    }
  }
  CloseBoxesAbove(0);
  running_ = false;
  current_ = -1;
  app->TopModal = saveTop;
  DrawView();
  return result;
}

void TMenuBar::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  switch (event.What) {
    case evMouseDown: {
      int i = ItemAt(MakeLocal(event.Mouse.Where).X);
      ClearEvent(event);
      if (i >= 0) {
        std::uint16_t cmd = RunMenu(i, true);
        if (cmd != 0) PutEvent(TEvent::Command(evCommand, cmd));
      }
      break;
    }
    case evKeyDown: {
      int top = FindHot(*Menu, event, false);
      if (top >= 0) {
        ClearEvent(event);
        std::uint16_t cmd = RunMenu(top, true);
        if (cmd != 0) PutEvent(TEvent::Command(evCommand, cmd));
        break;
      }
      if (const TMenuItem* item = FindKey(*Menu, event.KeyDown.KeyCode);
          item != nullptr && CommandEnabled(item->Command)) {
        event = TEvent::Command(evCommand, item->Command);
      }
      break;
    }
    case evCommand:
      if (event.Message.Command == cmMenu) {
        ClearEvent(event);
        std::uint16_t cmd = RunMenu(Menu->Default, true);
        if (cmd != 0) PutEvent(TEvent::Command(evCommand, cmd));
      }
      break;
    case evBroadcast:
      if (event.Message.Command == cmCommandSetChanged && UpdateMenu()) DrawView();
      break;
  }
}

}  // namespace tv
