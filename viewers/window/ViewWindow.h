// TViewWindow: a file shown in a view of its own choosing. The window takes over the file's
// block chain, guesses what the file is, opens the matching view (BASIC listing, disassembly,
// text or hex dump) and lets the user switch the view, the character mapping and the
// skipping of the load address from its menu bar "MenuView", and save the view as a PC text
// file. Menu items that do not apply to the file are taken out when the window opens; the
// current view and mapping carry the check mark.
//
// Run it modally; Esc closes it.
#pragma once

#include <memory>
#include <string>

#include "model/BlockBuf.h"
#include "model/DirEntry.h"
#include "tv/Menu.h"
#include "tv/Resource.h"
#include "tv/Window.h"
#include "viewers/ViewKinds.h"

namespace view {

class TFileScroller;

// Window commands of the menu bar "MenuView".
namespace vcmd {
constexpr std::uint16_t SkipLoadAddress = 300;
constexpr std::uint16_t Hex = 301;
constexpr std::uint16_t Basic = 302;
constexpr std::uint16_t Text = 303;
constexpr std::uint16_t Asm = 304;
constexpr std::uint16_t Picture = 305;
constexpr std::uint16_t Geos = 306;
constexpr std::uint16_t Save = 307;
constexpr std::uint16_t Mapping1 = 3200;  // 3200 to 3204: mappings 1, 2, 3, 6, 7
}  // namespace vcmd

class TViewWindow : public tv::TWindow {
 public:
  // `viewKind` and `mapping` are the caller's proposal; the detected type may override them.
  TViewWindow(const tv::TRect& bounds, const TDirEntry& entry, TBlockList chain, int viewKind,
              int mapping);
  ~TViewWindow() override;

  tv::TMenuBar* MenuBar = nullptr;
  TBlockList Chain;
  TFileScroller* View = nullptr;
  tv::TScrollBar* HScrollBar = nullptr;
  tv::TScrollBar* VScrollBar = nullptr;
  std::unique_ptr<tv::TStringList> Strings;  // "FileView"
  std::unique_ptr<tv::TStringList> GeosLabels;  // "GeosView"
  int CharMode = cmode::Cbm1;
  bool SkipLoadAddress = false;
  int ViewKind = vkind::Hex;
  TFileTypeInfo Type;

  void HandleEvent(tv::TEvent& event) override;

  void SwitchView(int kind);
  void SwitchMapping(int mode);
  void ToggleSkipLoadAddress();
  // Asks for a file name and writes the view there as text.
  void SaveView();
  // The file's picture over the whole screen, until a key.
  void ShowPictureCommand();
  // Asks for a file name and writes the picture there as PCX (or PNG for a ".png" name).
  void SavePictureCommand();
  // True when the file is a picture: "save" then writes the picture.
  bool IsPicture() const;

 private:
  void MakeView();
  void UpdateChecks();
};

// The menu command of a mapping (1, 2, 3, 6, 7) and the mapping of a command; 0 for others.
std::uint16_t MappingCommand(int mode);
int CommandMapping(std::uint16_t command);

// True when `path` does not exist or the user agrees to replace it.
bool MayReplaceFile(const std::string& path);
// The file a save dialog of the resources ("SaveAs", "SavePic") chose in the PC folder;
// empty when it was cancelled.
std::string AskSavePath(const std::string& dialogName);
// Reports a save's error code (1133) and makes an open PC panel read its folder again.
void ReportSaved(int error);

// Takes the items of `command` out of a menu tree, with a separator left doubled or at an
// end of its box.
void RemoveMenuCommand(tv::TMenu& menu, std::uint16_t command);

}  // namespace view
