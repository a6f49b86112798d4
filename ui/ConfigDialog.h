// The configuration dialog: the cable, port and drive the drive search finds for the chosen
// unit, and every setting of the configuration file. The settings the dialog shows first are
// those of daily use; its "Paths" button opens the others (the extras): folders and files,
// the bus routines and their delays, and the transfer protection. Nothing changes until the user confirms with OK;
// OK writes the settings and searches the drive again at the chosen unit.
#pragma once

#include <cstdint>
#include <string>

#include "config/Config.h"
#include "tv/Cluster.h"
#include "tv/StaticText.h"
#include "tv/Window.h"

namespace ui {

class TNotifyRadioButtons;

// The settings of the Extras dialog, held until the configuration dialog is confirmed.
struct ExtraSettings {
  std::string PathVirt, PathTape, PathDos, HelpFile, ResFile, ListName;
  std::uint8_t OldRoutines = 0;
  std::uint16_t Delay = 120;
  std::uint16_t VLBDelay = 1;
  std::uint8_t KeyOff = 1;
  static ExtraSettings From(const TConfig& config);
};

// Runs the Extras dialog over `settings`; true when the user confirmed (then they hold the
// new values).
bool EditExtraSettings(ExtraSettings& settings);

class TConfigDialog : public tv::TDialog {
 public:
  // Searches the drive at the configured unit first (the found port and cable become the
  // settings' when a drive answers).
  explicit TConfigDialog(TConfig& config);

  void HandleEvent(tv::TEvent& event) override;

  // The controls, in the order of the settings they stand for.
  TNotifyRadioButtons* Unit = nullptr;
  tv::TRadioButtons* Screen = nullptr;
  tv::TRadioButtons* CopyMode = nullptr;
  tv::TRadioButtons* Transfer = nullptr;
  tv::TRadioButtons* Sort = nullptr;
  tv::TRadioButtons* Mode1571 = nullptr;
  tv::TRadioButtons* AutoTest = nullptr;
  tv::TRadioButtons* IncludeError = nullptr;
  tv::TRadioButtons* ShowDialog = nullptr;
  tv::TRadioButtons* Track40 = nullptr;
  // Panels over the whole width; shown only on a terminal wider than 80 columns.
  tv::TCheckBoxes* FullWidth = nullptr;
  tv::TStaticText* CableText = nullptr;
  tv::TStaticText* DriveText = nullptr;
  tv::TStaticText* PortText = nullptr;
  ExtraSettings Extras;

 private:
  // The drive search at `unit` inside the critical section when the settings ask for it.
  std::uint16_t Search(std::uint8_t unit, std::uint8_t& port, std::uint8_t& cable) const;
  void ShowFound(std::uint16_t type, std::uint8_t port, std::uint8_t cable);
  // Which clusters the drive type allows.
  void ShowClusters(std::uint16_t type);
  void Confirm();
  void ApplyExtras();

  TConfig& config_;
  std::string noDrive_;  // string 19
  std::string noPort_;   // string 20
  tv::TView* copyModeLabel_ = nullptr;
  tv::TView* transferLabel_ = nullptr;
  tv::TView* autoTestLabel_ = nullptr;
  tv::TView* mode1571Label_ = nullptr;
};

// The value texts of the found hardware: "X1541" or "Orvelix"; "LPT 1" to "LPT 3", "$3BC",
// "$378", "$278".
std::string CableName(std::uint8_t cable);
std::string PortName(std::uint8_t port);

// Track40Mode and the index of its radio button (35, "40 SpeedDos", "40 Dolphin").
std::uint16_t Track40ModeOfItem(std::uint32_t item);
std::uint32_t ItemOfTrack40Mode(std::uint16_t mode);

}  // namespace ui
