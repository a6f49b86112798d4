// TPanel: what the five panels share. A panel is a modeless dialog without shadow that shows
// one medium; it lays itself out by the open panels and the screen height whenever it is
// drawn, turns the configurable keys into commands for the application, and registers in
// the panel registry (open flag, command enabling) for as long as it lives.
#pragma once

#include <cstdint>
#include <string>

#include "tv/Window.h"
#include "ui/FrameText.h"
#include "ui/PanelRegistry.h"

namespace ui {

class TDirListViewer;

class TPanel : public tv::TDialog {
 public:
  TPanel(TPanels& panels, MediumKind kind, const tv::TRect& bounds, std::string title);
  ~TPanel() override;

  const MediumKind Kind;
  // Rebuilds the info line from the current state and redraws it.
  virtual void UpdateInfoLine() = 0;
  // The list the panel's selection comes from (nullptr for a drive panel without a drive).
  virtual TDirListViewer* ListView() = 0;

  void Draw() override;
  void HandleEvent(tv::TEvent& event) override;

 protected:
  // Sets the open flag and enables the commands; only a panel that could read its medium.
  void Register();
  // Places the inner views for a window of this size.
  virtual void LayoutViews(int width, int height) = 0;
  virtual std::uint16_t DeleteCommand() const;
  // The frame texts that take the frame's colour.
  TFrameText* InfoText = nullptr;
  TFrameText* ExtraText = nullptr;
  TPanels& Panels;

 private:
  tv::TRect laidOut_{-1, -1, -1, -1};
  bool registered_ = false;
};

// The info line of the drive, PC and memory panels: " F blocks free.", blanks (at most
// `maxBlanks`), "(M)", `length` characters (27 in a 32-column panel) when it fits.
std::string ThreePartInfo(std::int32_t freeBlocks, std::int32_t markedBlocks, int maxBlanks,
                          int length = 27);

// Sends a broadcast to every view of the application.
void Broadcast(std::uint16_t command, void* info);

// Carries out the ten mark-all and unmark-all commands on their panel; false for any other
// command (or a panel that is not open).
bool HandleMarkCommand(const TPanels& panels, std::uint16_t command);

// The path a place entry "(-/-)" or "(-~-)" stands for, and the parent of a folder path
// ending in '/' (the root stays).
std::string PlacePath(const std::string& place);
std::string ParentPath(const std::string& path);

// Sets a panel's title and redraws its frame.
void SetPanelTitle(tv::TWindow& window, std::string title);

}  // namespace ui
