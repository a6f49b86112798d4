// TWindow: a movable group with a frame, title and number on the desktop; TDialog: a grey
// window whose Esc and Enter keys and OK/Cancel/Yes/No commands end its modal run.
#pragma once

#include <memory>
#include <string>

#include "tv/Frame.h"
#include "tv/Group.h"

namespace tv {

class TWindow : public TGroup {
 public:
  TWindow(const TRect& bounds, std::string title, int number);

  std::uint8_t Flags = wfMove | wfGrow | wfClose | wfZoom;
  TRect ZoomRect;
  int Number;
  int Palette = wpBlueWindow;
  TFrame* Frame = nullptr;
  std::string Title;

  virtual std::string GetTitle(int maxSize);
  virtual void Close();
  virtual void Zoom();
  TPalette GetPalette() const override;
  void HandleEvent(TEvent& event) override;
  void SetState(std::uint16_t state, bool enable) override;
  void SizeLimits(TPoint& min, TPoint& max) override;
  // Standard scroll bar placed on the right (vertical) or bottom (horizontal) frame line.
  class TScrollBar* StandardScrollBar(std::uint16_t options);

 protected:
  virtual std::unique_ptr<TFrame> InitFrame(const TRect& r);
};

enum : std::uint16_t { sbHorizontal = 0x0000, sbVertical = 0x0001, sbHandleKeyboard = 0x0002 };

enum : int { dpBlueDialog = 0, dpCyanDialog = 1, dpGrayDialog = 2 };

class TDialog : public TWindow {
 public:
  TDialog(const TRect& bounds, std::string title);
  int DialogPalette = dpGrayDialog;
  TPalette GetPalette() const override;
  void HandleEvent(TEvent& event) override;
  bool Valid(std::uint16_t command) override;
};

}  // namespace tv
