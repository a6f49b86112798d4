/*
 * Builds and runs the file viewer window. The constructor detects the file's type, lets ChooseView
 * settle the view, mapping and load-address setting, and trims menu commands that do not fit the
 * type. It adds the menu bar and the scroll bars before MakeView creates the TFileScroller.
 * Changing the view or the load-address setting rebuilds the scroller through MakeView, while a
 * mapping change only redraws it. Both end in UpdateChecks, which marks the current choices in the
 * menu, and HandleEvent turns menu commands into these calls.
 */
#include "viewers/window/ViewWindow.h"

#include <array>

#include "model/BlockList.h"
#include "model/FileType.h"
#include "tv/Keys.h"
#include "ui/AppResources.h"
#include "ui/Strings.h"
#include "viewers/CharMapping.h"
#include "viewers/Detection.h"
#include "viewers/Geos.h"
#include "viewers/MakeLines.h"
#include "viewers/Picture.h"
#include "viewers/ViewChoice.h"
#include "viewers/window/C64Font.h"
#include "viewers/window/FileScroller.h"

namespace view {

namespace {

// The order sets the menu commands: mapping i has the command Mapping1 + i.
constexpr std::array<int, 5> kMappings = {cmode::Ibm, cmode::Cbm1, cmode::Cbm2, cmode::Scr1,
                                          cmode::Scr2};
constexpr std::uint16_t kTitlePrefix = 1213;
constexpr std::uint16_t kRecordLength = 1227;

std::uint16_t ViewCommand(int kind) {
  switch (kind) {
    case vkind::Hex: return vcmd::Hex;
    case vkind::Basic: return vcmd::Basic;
    case vkind::Text: return vcmd::Text;
    case vkind::Asm: return vcmd::Asm;
    case vkind::Geos: return vcmd::Geos;
    // Picture has no view command, so it gets 0.
    default: return 0;
  }
}

void SetCheck(tv::TMenu& menu, std::uint16_t command, bool on) {
  // A check mark in the item's parameter text marks the chosen entry, and an empty text clears it.
  if (tv::TMenuItem* item = tv::FindMenuCommand(menu, command)) item->Param = on ? "\u221A" : "";
}

// The commands the window offers for a detected type. Showing a picture stays for pictures
// and for unknown files long enough to be shown as a bitmap.
std::vector<std::uint16_t> RemovedCommands(std::uint16_t type, std::int64_t fileSize) {
  if (type & dtype::GeosFlag) {
    // GeoPaint pages are shown as pictures, GeoWrite documents and text scraps and albums
    // in the text view; photo scraps and albums and every other GEOS file have the GEOS
    // view and the hex dump.
    if (type == gtype::GeoPaint) return {vcmd::Basic, vcmd::Text, vcmd::Asm};
    if (IsGeosText(type)) return {vcmd::Basic, vcmd::Asm, vcmd::Picture};
    return {vcmd::Basic, vcmd::Text, vcmd::Asm, vcmd::Picture};
  }
  std::vector<std::uint16_t> removed = {vcmd::Geos};
  // Example: an unknown file of at least kMinBitmapFile bytes keeps the picture command. A BASIC
  // program loses it, and the text view as well.
  if (type != dtype::Picture && (type != dtype::Unknown || fileSize < kMinBitmapFile))
    removed.push_back(vcmd::Picture);
  switch (type) {
    case dtype::Autostart:
    case dtype::BasicV2:
    case dtype::SimonsBasic: removed.push_back(vcmd::Text); break;
    case dtype::Text: removed.push_back(vcmd::Basic); break;
    case dtype::Picture: removed.insert(removed.end(), {vcmd::Basic, vcmd::Text, vcmd::Asm}); break;
    default: break;
  }
  return removed;
}

std::string WindowTitle(const TFileTypeInfo& type, const TDirEntry& entry) {
  std::string title = ui::MainString(kTitlePrefix);
  // A detected type names the window by itself. Otherwise the title uses the listing's file type,
  // with the record length added for REL files.
  if (type.Code != dtype::Unknown) return title + type.Name;
  title += TypeName(entry.FileType, true);
  if (entry.FileType == ftype::Rel) {
    title += " (" + ui::MainString(kRecordLength) + std::to_string(entry.Extra[2]) + ")";
  }
  return title;
}

}  // namespace

std::uint16_t MappingCommand(int mode) {
  for (std::size_t i = 0; i < kMappings.size(); ++i)
    if (kMappings[i] == mode) return static_cast<std::uint16_t>(vcmd::Mapping1 + i);
  return 0;
}

int CommandMapping(std::uint16_t command) {
  // Any command outside the mapping range gives 0, which HandleEvent takes as "not a mapping".
  if (command < vcmd::Mapping1 || command >= vcmd::Mapping1 + kMappings.size()) return 0;
  return kMappings[command - vcmd::Mapping1];
}

void RemoveMenuCommand(tv::TMenu& menu, std::uint16_t command) {
  auto& items = menu.Items;
  for (std::size_t i = 0; i < items.size();) {
    // Submenus are trimmed first, then the item itself is checked.
    if (items[i].SubMenu) RemoveMenuCommand(*items[i].SubMenu, command);
    // A separator at either end, or one directly before another separator, is removed too, so
    // removals leave no empty sections.
    const bool doubled = items[i].IsSeparator() &&
                         (i == 0 || i + 1 == items.size() || items[i + 1].IsSeparator());
    if ((!items[i].IsSeparator() && !items[i].SubMenu && items[i].Command == command) || doubled) {
      items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
      // Stepping back rechecks the item before, which may now be a doubled separator. Removing X
      // from A, separator, X, separator, B leaves A, separator, B.
      if (i > 0) --i;
    } else {
      ++i;
    }
  }
}

TViewWindow::TViewWindow(const tv::TRect& bounds, const TDirEntry& entry, TBlockList chain,
                         int viewKind, int mapping)
    : TWindow(bounds, "", 0), Chain(std::move(chain)) {
  Strings = ui::AppStrings("FileView");
  GeosLabels = ui::AppStrings("GeosView");
  // The type is detected first because ChooseView needs it.
  Type = DetectFileType(Chain.get());
  const TViewChoice choice = ChooseView(Type, {viewKind, mapping, false});
  ViewKind = choice.View;
  CharMode = choice.Mapping;
  SkipLoadAddress = choice.SkipLoadAddress;
  Title = WindowTitle(Type, entry);

  std::unique_ptr<tv::TMenu> menu;
  if (const tv::TResourceFile* res = ui::AppResources()) menu = res->GetMenu("MenuView");
  // Without the resource menu, an empty menu is used instead.
  if (!menu) menu = std::make_unique<tv::TMenu>();
  const auto size = static_cast<std::int64_t>(BytesFromDataList(Chain.get()).size());
  // Each unwanted command is removed from the whole menu tree.
  for (std::uint16_t command : RemovedCommands(Type.Code, size)) RemoveMenuCommand(*menu, command);
  tv::TRect r = GetExtent();
  r.Grow(-1, -1);
  MenuBar = Insert(std::make_unique<tv::TMenuBar>(tv::TRect(r.A.X, r.A.Y, r.B.X, r.A.Y + 1),
                                                  std::move(menu)));
  MenuBar->GrowMode = tv::gfGrowHiX;
  // The scroll bars must exist before MakeView, which resets them and hands them to the scroller.
  VScrollBar = StandardScrollBar(tv::sbVertical | tv::sbHandleKeyboard);
  HScrollBar = StandardScrollBar(tv::sbHorizontal | tv::sbHandleKeyboard);
  // The font is checked before the first draw. A missing font ends the program here.
  if (C64SetOf(CharMode) != 0) LoadC64Font(C64SetOf(CharMode));
  MakeView();
}

TViewWindow::~TViewWindow() = default;

void TViewWindow::MakeView() {
  tv::TRect r = GetExtent();
  r.Grow(-1, -1);
  // The scroller sits inside the frame, below the menu bar's row.
  r.A.Y += 1;
  if (View != nullptr) {
    Destroy(View);
    View = nullptr;
  }
  auto lines = MakeLines(ViewKind, Chain.get(), Strings.get(), CharMode, SkipLoadAddress,
                         Type.Code, GeosLabels.get());
  // A view that cannot be made for this file falls back to the hex dump.
  if (!lines) lines = MakeLines(vkind::Hex, Chain.get(), Strings.get(), CharMode, SkipLoadAddress);
  HScrollBar->SetValue(0);
  VScrollBar->SetValue(0);
  View = Insert(std::make_unique<TFileScroller>(r, HScrollBar, VScrollBar, std::move(lines)));
  View->Select();
  UpdateChecks();
}

void TViewWindow::UpdateChecks() {
  tv::TMenu& menu = *MenuBar->Menu;
  for (int kind : {vkind::Hex, vkind::Basic, vkind::Text, vkind::Asm, vkind::Geos})
    SetCheck(menu, ViewCommand(kind), kind == ViewKind);
  for (int mode : kMappings) SetCheck(menu, MappingCommand(mode), mode == CharMode);
  SetCheck(menu, vcmd::SkipLoadAddress, SkipLoadAddress);
  MenuBar->DrawView();
}

void TViewWindow::SwitchView(int kind) {
  // Choosing the current view keeps the scroller and its scroll position.
  if (kind == ViewKind) return;
  ViewKind = kind;
  MakeView();
}

void TViewWindow::SwitchMapping(int mode) {
  CharMode = mode;
  if (C64SetOf(mode) != 0) LoadC64Font(C64SetOf(mode));
  // The scroller keeps its lines and scroll position: SetCharMode only changes the mode and
  // redraws.
  View->SetCharMode(mode);
  UpdateChecks();
}

void TViewWindow::ToggleSkipLoadAddress() {
  SkipLoadAddress = !SkipLoadAddress;
  MakeView();
}

void TViewWindow::HandleEvent(tv::TEvent& event) {
  TWindow::HandleEvent(event);
  if (event.What == tv::evKeyDown && event.KeyDown.KeyCode == tv::kbEsc) {
    ClearEvent(event);
    // Esc closes a modal viewer as cancelled, and the key is consumed either way.
    if (State & tv::sfModal) EndModal(tv::cmCancel);
    return;
  }
  if (event.What != tv::evCommand) return;
  const std::uint16_t command = event.Message.Command;
  switch (command) {
    case vcmd::SkipLoadAddress: ToggleSkipLoadAddress(); break;
    case vcmd::Hex: SwitchView(vkind::Hex); break;
    case vcmd::Basic: SwitchView(vkind::Basic); break;
    case vcmd::Text: SwitchView(vkind::Text); break;
    case vcmd::Asm: SwitchView(vkind::Asm); break;
    case vcmd::Geos: SwitchView(vkind::Geos); break;
    case vcmd::Picture: ShowPictureCommand(); break;
    case vcmd::Save:
      if (IsPicture()) {
        SavePictureCommand();
      } else {
        SaveView();
      }
      break;
    default:
      // Commands this window does not know are left uncleared for other views to handle.
      if (CommandMapping(command) == 0) return;
      SwitchMapping(CommandMapping(command));
      break;
  }
  ClearEvent(event);
}

}  // namespace view
