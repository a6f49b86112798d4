// TChAttribDialog: the type and lock flag of one file, as radio buttons PRG, SEQ, REL, USR,
// DEL and a "locked" check box (hidden for tape archives, which have no lock). Texts from the
// "ChAttribBox" list.
#pragma once

#include <cstdint>
#include <string>

#include "tv/Cluster.h"
#include "tv/Window.h"

namespace ui {

class TChAttribDialog : public tv::TDialog {
 public:
  TChAttribDialog(const std::string& title, std::uint16_t fileType, std::uint8_t flags);
  tv::TRadioButtons* Types = nullptr;
  tv::TCheckBoxes* Lock = nullptr;
  void HideLock();
  // The chosen entry type (5 PRG, 6 SEQ, 9 REL, 7 USR, 8 DEL) and whether it is locked.
  std::uint16_t ChosenType() const;
  bool Locked() const;
};

// Radio button index for an entry type (anything else, FRO included, shows as PRG) and back.
std::uint32_t AttribIndex(std::uint16_t fileType);
std::uint16_t AttribType(std::uint32_t index);

}  // namespace ui
