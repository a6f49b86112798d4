// TSortTypeDialog: how the directory editor sorts: by name, type or size (radio buttons) and
// whether descending (check box). Title main string 1206, texts from the "SortTypBox" list.
#pragma once

#include <cstdint>

#include "tv/Cluster.h"
#include "tv/Window.h"

namespace ui {

class TSortTypeDialog : public tv::TDialog {
 public:
  explicit TSortTypeDialog(std::uint32_t preset);
  tv::TRadioButtons* Order = nullptr;
  tv::TCheckBoxes* Descending = nullptr;
};

}  // namespace ui
