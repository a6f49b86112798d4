// Menus: the item tree (TMenu, TMenuItem), the menu bar on the top line and the drop-down
// boxes it opens. A running menu is a small modal loop inside TMenuBar::RunMenu: keys and mouse
// move through the bar and the boxes, and the chosen command is posted as a command event.
// Item key codes (the key hints shown beside items) work as hot keys while no menu is open.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tv/View.h"

namespace tv {

struct TMenu;

struct TMenuItem {
  std::string Name;  // "~O~pen"; empty: a separator line
  std::uint16_t Command = 0;
  bool Disabled = false;
  std::uint16_t KeyCode = 0;
  std::uint16_t HelpCtx = hcNoContext;
  std::string Param;  // the key hint shown at the right
  std::unique_ptr<TMenu> SubMenu;
  bool IsSeparator() const { return Name.empty(); }
};

struct TMenu {
  std::vector<TMenuItem> Items;
  int Default = 0;
};

TMenuItem MenuItem(std::string name, std::uint16_t command, std::uint16_t keyCode = 0,
                   std::uint16_t helpCtx = hcNoContext, std::string param = {});
TMenuItem SubMenu(std::string name, std::uint16_t helpCtx, TMenu menu);
TMenuItem MenuSeparator();

// Depth first: the first item carrying `command` (submenus are searched when met).
TMenuItem* FindMenuCommand(TMenu& menu, std::uint16_t command);

class TMenuBox;

class TMenuBar : public TView {
 public:
  TMenuBar(const TRect& bounds, std::unique_ptr<TMenu> menu);
  ~TMenuBar() override;

  std::unique_ptr<TMenu> Menu;

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  TPalette GetPalette() const override;
  std::uint16_t GetHelpCtx() override;
  // Opens the menu at top-level item `index` and returns the chosen command (0: none).
  std::uint16_t RunMenu(int index, bool openBox);
  // Greys the items whose commands are disabled; true when something changed.
  bool UpdateMenu();
  bool Running() const { return running_; }

 private:
  int ItemAt(int x) const;
  int ItemX(int index) const;
  void OpenBox(TMenu* menu, TPoint where, TMenuBox* parent);
  void CloseBoxesAbove(std::size_t keep);

  bool running_ = false;
  int current_ = -1;
  std::vector<TMenuBox*> boxes_;  // open drop-downs, owned by the application
};

class TMenuBox : public TView {
 public:
  TMenuBox(const TRect& bounds, TMenu* menu);
  TMenu* Menu;
  int Current = 0;

  void Draw() override;
  TPalette GetPalette() const override;
  // Item index under a screen point, -1 when none.
  int ItemAt(TPoint where) const;
  void MoveBy(int step);
  // Size a box needs for `menu`.
  static TPoint SizeFor(const TMenu& menu);
};

}  // namespace tv
