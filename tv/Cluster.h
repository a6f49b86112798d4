// TCluster and its two kinds: TRadioButtons (one of several, Value is the index) and
// TCheckBoxes (any of several, Value is a bit mask). Items are laid out in columns when there
// are more items than rows. Arrows move, Space or a click presses, a hot key selects and
// presses. MovedTo and Press are the hooks a descendant overrides to react at once.
#pragma once

#include <string>
#include <vector>

#include "tv/View.h"

namespace tv {

class TCluster : public TView {
 public:
  TCluster(const TRect& bounds, std::vector<std::string> items);

  std::uint32_t Value = 0;
  int Sel = 0;
  std::vector<std::string> Strings;
  std::uint32_t EnableMask = 0xFFFFFFFF;

  void HandleEvent(TEvent& event) override;
  void SetState(std::uint16_t state, bool enable) override;
  TPalette GetPalette() const override;
  virtual bool Mark(int item) const = 0;
  virtual void Press(int item) = 0;
  virtual void MovedTo(int item) { (void)item; }
  bool ButtonState(int item) const { return item < 32 && (EnableMask >> item) & 1u; }
  void SetButtonState(std::uint32_t mask, bool enable);

 protected:
  void DrawBox(const std::string& icon, char32_t marker);
  TPoint ItemPos(int item) const;
  int FindSel(TPoint local) const;
  int ColumnWidth(int column) const;
};

class TRadioButtons : public TCluster {
 public:
  using TCluster::TCluster;
  void Draw() override;
  bool Mark(int item) const override { return static_cast<std::uint32_t>(item) == Value; }
  void Press(int item) override;
  void MovedTo(int item) override;
  void SetValue(std::uint32_t v) { Value = v; Sel = static_cast<int>(v); DrawView(); }
};

class TCheckBoxes : public TCluster {
 public:
  using TCluster::TCluster;
  void Draw() override;
  bool Mark(int item) const override { return (Value >> item) & 1u; }
  void Press(int item) override;
};

}  // namespace tv
