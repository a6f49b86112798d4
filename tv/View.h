// TView: a rectangle of the screen that draws itself and answers events. Views live in a
// TGroup that owns them; drawing goes through the owner chain's palettes, so a view names
// colour indices and the owners decide the attributes.
//
// Drawing: DrawView() asks the application to repaint. The application paints the whole view
// tree back to front into its screen buffer and sends only the changed cells to the terminal,
// so a view never draws over a view in front of it and nothing flickers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tv/Cells.h"
#include "tv/CommandSet.h"
#include "tv/Commands.h"
#include "tv/DrawBuffer.h"
#include "tv/Event.h"
#include "tv/Geometry.h"

namespace tv {

class TGroup;

// A palette maps a view's colour indices (1-based) to its owner's indices; the application's
// palette maps to attributes.
using TPalette = std::string_view;

// What dragging a view may change.
enum : std::uint8_t { dmDragMove = 0x01, dmDragGrow = 0x02, dmLimitLoX = 0x10,
                      dmLimitLoY = 0x20, dmLimitHiX = 0x40, dmLimitHiY = 0x80,
                      dmLimitAll = 0xF0 };

class TView {
 public:
  explicit TView(const TRect& bounds);
  virtual ~TView();
  TView(const TView&) = delete;
  TView& operator=(const TView&) = delete;

  TPoint Origin;  // relative to the owner
  TPoint Size;
  TPoint Cursor;
  std::uint8_t GrowMode = 0;
  std::uint8_t DragMode = dmLimitLoY;
  std::uint16_t HelpCtx = hcNoContext;
  std::uint16_t State = sfVisible;
  std::uint16_t Options = 0;
  std::uint16_t EventMask = evMouseDown | evKeyDown | evCommand;
  TGroup* Owner = nullptr;

  // Geometry.
  TRect GetBounds() const { return {Origin, Origin + Size}; }
  TRect GetExtent() const { return {{0, 0}, Size}; }
  virtual void ChangeBounds(const TRect& bounds);
  virtual void CalcBounds(TRect& bounds, TPoint delta);
  virtual void SizeLimits(TPoint& min, TPoint& max);
  void Locate(TRect bounds);
  void MoveTo(int x, int y);
  void GrowTo(int x, int y);
  TPoint MakeGlobal(TPoint p) const;
  TPoint MakeLocal(TPoint p) const;
  bool MouseInView(TPoint where) const;
  // The part of the screen this view may draw in (global), its owners' extents applied.
  TRect ClipRect() const;

  // Drawing.
  virtual void Draw();
  void DrawView();
  bool Exposed() const;
  virtual TPalette GetPalette() const;
  TAttr MapColor(std::uint8_t index) const;
  // Two colour indices (low and high byte) to two attributes.
  std::uint16_t GetColor(std::uint16_t indices) const;
  void WriteBuf(int x, int y, int w, int h, const TCell* cells);
  void WriteLine(int x, int y, int w, int h, const TDrawBuffer& b);
  void WriteChar(int x, int y, char32_t ch, std::uint8_t color, int count);
  void WriteStr(int x, int y, std::string_view text, std::uint8_t color);

  // Cursor.
  void SetCursor(int x, int y) { Cursor = {x, y}; }
  void ShowCursor() { SetState(sfCursorVis, true); }
  void HideCursor() { SetState(sfCursorVis, false); }
  void NormalCursor() { SetState(sfCursorIns, false); }
  void BlockCursor() { SetState(sfCursorIns, true); }

  // State.
  virtual void SetState(std::uint16_t state, bool enable);
  bool GetState(std::uint16_t state) const { return (State & state) == state; }
  void Select();
  bool Focus();
  void Show();
  void Hide();
  void MakeFirst();
  virtual std::uint16_t GetHelpCtx();
  virtual bool Valid(std::uint16_t command);
  // The owning view of the top of the chain that is a TGroup of this kind.
  TView* TopView();

  // Events.
  virtual void HandleEvent(TEvent& event);
  virtual void GetEvent(TEvent& event);
  virtual void PutEvent(const TEvent& event);
  void ClearEvent(TEvent& event);
  // Waits for the next mouse event of `mask` (or a button release); false on release.
  bool MouseEvent(TEvent& event, std::uint16_t mask);
  virtual std::uint16_t Execute();
  virtual void EndModal(std::uint16_t command);
  // Moves or resizes the view by mouse (from a mouse-down event) or keyboard.
  void DragView(TEvent& event, std::uint8_t mode, TRect limits, TPoint minSize, TPoint maxSize);

  // The program-wide set of enabled commands.
  static bool CommandEnabled(std::uint16_t command);
  static void EnableCommand(std::uint16_t command);
  static void DisableCommand(std::uint16_t command);
  static void EnableCommands(const TCommandSet& commands);
  static void DisableCommands(const TCommandSet& commands);
  static TCommandSet GetCommands();
  static void SetCommands(const TCommandSet& commands);
  static bool CommandSetChanged;

  static constexpr TPoint ShadowSize{2, 1};
  static constexpr TAttr ShadowAttr = 0x08;
  static constexpr TAttr ErrorAttr = 0xCF;

 private:
  static TCommandSet& CurCommandSet();
};

// Sends an event to a view and returns the info pointer of the answer (the view that cleared
// a broadcast sets it to itself), nullptr when nobody answered.
void* Message(TView* receiver, std::uint16_t what, std::uint16_t command, void* info);

}  // namespace tv
