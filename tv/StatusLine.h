// TStatusLine: the bottom line. It shows the key definitions of the status definition whose
// help-context range holds the current help context, and a hint for that context after them.
// It sees every key before the views do (TProgram routes keys to it first) and turns the
// defined keys into commands, also those whose label is empty (hidden keys).
#pragma once

#include <string>
#include <vector>

#include "tv/View.h"

namespace tv {

struct TStatusItem {
  std::string Text;  // "~Alt-X~ Exit"; empty: the key works but is not shown
  std::uint16_t KeyCode = 0;
  std::uint16_t Command = 0;
};

struct TStatusDef {
  std::uint16_t Min = 0;
  std::uint16_t Max = 0xFFFF;
  std::vector<TStatusItem> Items;
};

class TStatusLine : public TView {
 public:
  TStatusLine(const TRect& bounds, std::vector<TStatusDef> defs);

  std::vector<TStatusDef> Defs;
  const TStatusDef* CurrentDef() const { return items_; }

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  TPalette GetPalette() const override;
  // The hint text for a help context; empty by default.
  virtual std::string Hint(std::uint16_t helpCtx);
  // Follows the application's current help context.
  void Update();

 private:
  void FindItems();
  const TStatusItem* ItemAt(TPoint local) const;
  void DrawSelect(const TStatusItem* selected);

  const TStatusDef* items_ = nullptr;
  const TStatusItem* selected_ = nullptr;  // under the mouse while a button is held
  std::uint16_t helpCtx_ = 0xFFFF;
};

}  // namespace tv
