// The configuration dialog and its dialog of paths and bus settings.
#include "ui/ConfigDialog.h"

#include <cstdio>

#include "bus/Bus.h"
#include "bus/DetectDrive.h"
#include "config/Detection.h"
#include "platform/Critical.h"
#include "platform/Status.h"
#include "tv/Button.h"
#include "tv/Commands.h"
#include "tv/Desktop.h"
#include "tv/InputLine.h"
#include "tv/Program.h"
#include "tv/Validator.h"
#include "ui/AppResources.h"
#include "ui/NotifyRadioButtons.h"

namespace ui {

namespace {

constexpr std::uint16_t kUnitChanged = 2401;
constexpr std::uint16_t kExtras = 2405;
constexpr std::uint16_t kHelpContext = 600;
constexpr int kPathLength = 255;

std::unique_ptr<tv::TRadioButtons> Radio(const tv::TRect& r, std::vector<std::string> items,
                                         std::uint32_t value) {
  auto b = std::make_unique<tv::TRadioButtons>(r, std::move(items));
  b->SetValue(value);
  return b;
}

tv::TRect Place(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }

void SetText(tv::TStaticText* t, const std::string& text) {
  t->Text = text;
  t->DrawView();
}

void ShowIf(tv::TView* v, bool show) {
  if (v == nullptr) return;
  if (show) v->Show();
  else v->Hide();
}

}  // namespace

std::string CableName(std::uint8_t cable) { return cable == 1 ? "X1541" : "Orvelix"; }

std::string PortName(std::uint8_t port) {
  static const char* const kAddresses[] = {"$3BC", "$378", "$278"};
  if (port >= 1 && port <= 3) return "LPT " + std::to_string(port);
  if (port >= 4 && port <= 6) return kAddresses[port - 4];
  return "";
}

std::uint16_t Track40ModeOfItem(std::uint32_t item) {
  return item == 1 ? 0x50 : item == 2 ? 0x60 : 0;
}

std::uint32_t ItemOfTrack40Mode(std::uint16_t mode) {
  return mode == 0x60 ? 2 : (mode & 0x40) ? 1 : 0;
}

ExtraSettings ExtraSettings::From(const TConfig& c) {
  ExtraSettings s;
  s.PathVirt = c.PathVirt;
  s.PathTape = c.PathTape;
  s.PathDos = c.PathDos;
  s.HelpFile = c.HelpFile;
  s.ResFile = c.ResFile;
  s.ListName = c.ListName;
  s.OldRoutines = c.OldRoutines;
  s.Delay = c.Delay;
  s.VLBDelay = c.VLBDelay;
  s.KeyOff = c.KeyOff;
  return s;
}

bool EditExtraSettings(ExtraSettings& s) {
  if (tv::TProgram::Application == nullptr) return false;
  auto texts = AppStrings("ConfigMore");
  auto d = std::make_unique<tv::TDialog>(Place(0, 0, 62, 19), texts->Get(1));
  d->Options |= tv::ofCentered;
  d->HelpCtx = kHelpContext;
  std::vector<tv::TInputLine*> lines;
  const std::string* values[] = {&s.PathVirt, &s.PathTape, &s.PathDos,
                                 &s.HelpFile, &s.ResFile,  &s.ListName};
  for (int i = 0; i < 6; ++i) {
    auto* line = d->Insert(std::make_unique<tv::TInputLine>(Place(22, 2 + i, 37, 1), kPathLength));
    line->SetData(*values[i]);
    d->Insert(std::make_unique<tv::TLabel>(Place(2, 2 + i, 19, 1),
                                           texts->Get(static_cast<std::uint16_t>(2 + i)), line));
    lines.push_back(line);
  }
  auto* routines = d->Insert(Radio(Place(22, 9, 30, 1), {texts->Get(9), texts->Get(10)},
                                   s.OldRoutines != 0 ? 1 : 0));
  d->Insert(std::make_unique<tv::TLabel>(Place(2, 9, 19, 1), texts->Get(8), routines));
  auto* delay = d->Insert(std::make_unique<tv::TInputLine>(
      Place(22, 11, 8, 1), 5, std::make_unique<tv::TRangeValidator>(2, 16383)));
  delay->SetData(std::to_string(s.Delay));
  d->Insert(std::make_unique<tv::TLabel>(Place(2, 11, 19, 1), texts->Get(11), delay));
  auto* vlb = d->Insert(std::make_unique<tv::TInputLine>(
      Place(22, 12, 8, 1), 3, std::make_unique<tv::TRangeValidator>(1, 255)));
  vlb->SetData(std::to_string(s.VLBDelay));
  d->Insert(std::make_unique<tv::TLabel>(Place(2, 12, 19, 1), texts->Get(12), vlb));
  auto* keyOff = d->Insert(Radio(Place(22, 14, 19, 1), {texts->Get(14), texts->Get(15)},
                                 s.KeyOff != 0 ? 0 : 1));
  d->Insert(std::make_unique<tv::TLabel>(Place(2, 14, 19, 1), texts->Get(13), keyOff));
  d->Insert(std::make_unique<tv::TButton>(Place(17, 16, 12, 2), texts->Get(16), tv::cmOK,
                                          tv::bfDefault));
  d->Insert(std::make_unique<tv::TButton>(Place(33, 16, 12, 2), texts->Get(17), tv::cmCancel,
                                          tv::bfNormal));
  d->SelectNext(false);
  if (tv::TProgram::DeskTop->ExecView(d) != tv::cmOK) return false;
  std::string* targets[] = {&s.PathVirt, &s.PathTape, &s.PathDos,
                            &s.HelpFile, &s.ResFile,  &s.ListName};
  for (std::size_t i = 0; i < lines.size(); ++i) *targets[i] = lines[i]->Data();
  s.OldRoutines = routines->Value == 1 ? 1 : 0;
  s.Delay = static_cast<std::uint16_t>(std::stoi("0" + delay->Data()));
  s.VLBDelay = static_cast<std::uint16_t>(std::stoi("0" + vlb->Data()));
  s.KeyOff = keyOff->Value == 0 ? 1 : 0;
  return true;
}

TConfigDialog::TConfigDialog(TConfig& config)
    : tv::TDialog(Place(0, 0, 70, 20), AppStrings("ConfigDlg")->Get(1)),
      Extras(ExtraSettings::From(config)),
      config_(config) {
  auto t = AppStrings("ConfigDlg");
  Options |= tv::ofCentered;
  HelpCtx = kHelpContext;
  noDrive_ = t->Get(19);
  noPort_ = t->Get(20);

  std::uint8_t port = config_.Port, cable = config_.Cable;
  const std::uint16_t type = Search(config_.Device, port, cable);
  config_.DriveType = type;
  if (type != drivetype::None) {
    config_.Port = port;
    config_.Cable = cable;
  }

  // The three found values stand after the longest label.
  const int valueAt = static_cast<int>(t->Get(2).size()) + 3;
  for (int row = 1; row <= 3; ++row) {
    Insert(std::make_unique<tv::TStaticText>(Place(2, row, valueAt - 2, 1),
                                             t->Get(static_cast<std::uint16_t>(row + 1))));
  }
  const int valueWidth = std::max(20 - valueAt, 8);
  CableText = Insert(std::make_unique<tv::TStaticText>(Place(valueAt, 1, valueWidth, 1), ""));
  DriveText = Insert(std::make_unique<tv::TStaticText>(Place(valueAt, 2, valueWidth, 1), ""));
  PortText = Insert(std::make_unique<tv::TStaticText>(Place(valueAt, 3, valueWidth, 1), ""));
  ShowFound(type, config_.Port, config_.Cable);
  Insert(std::make_unique<tv::TStaticText>(Place(24, 1, 22, 1), t->Get(5) + "1.25"));

  auto unit = std::make_unique<TNotifyRadioButtons>(
      Place(18, 4, 16, 2), std::vector<std::string>{"8 ", "9 ", "10", "11"}, kUnitChanged);
  unit->tv::TRadioButtons::SetValue(static_cast<std::uint32_t>(config_.Device - 8));
  unit->LastValue = unit->Value;
  Unit = Insert(std::move(unit));
  Insert(std::make_unique<tv::TLabel>(Place(18, 3, 16, 1), t->Get(7), Unit));

  // Every row of the terminal is a choice only where there are more than 25.
  const bool tallTerminal = tv::TProgram::Application != nullptr &&
                            tv::TProgram::Application->TerminalSize().Y > 25;
  Screen = Insert(Radio(Place(36, 4, 18, 2), {t->Get(8), t->Get(9)},
                        tallTerminal && (config_.ScreenMode & 0x100) ? 1 : 0));
  auto* screenLabel = Insert(std::make_unique<tv::TLabel>(Place(36, 3, 18, 1), t->Get(10), Screen));
  ShowIf(Screen, tallTerminal);
  ShowIf(screenLabel, tallTerminal);

  CopyMode = Insert(Radio(Place(2, 8, 32, 1), {t->Get(11), t->Get(12), t->Get(38)},
                          static_cast<std::uint32_t>(config_.DiskMode >= 0 && config_.DiskMode <= 2
                                                         ? config_.DiskMode : 1)));
  copyModeLabel_ = Insert(std::make_unique<tv::TLabel>(Place(2, 7, 32, 1), t->Get(13), CopyMode));
  Transfer = Insert(Radio(Place(36, 8, 18, 3), {t->Get(14), t->Get(15), t->Get(22)},
                          config_.Speed >= 1 && config_.Speed <= 3 ? config_.Speed - 1u : 0u));
  transferLabel_ = Insert(std::make_unique<tv::TLabel>(Place(36, 7, 18, 1), t->Get(16), Transfer));
  Sort = Insert(Radio(Place(56, 9, 12, 5),
                      {t->Get(25), t->Get(26), t->Get(27), t->Get(28), t->Get(29)},
                      config_.SortList >= 1 && config_.SortList <= 5 ? config_.SortList - 1u : 0u));
  Insert(std::make_unique<tv::TLabel>(Place(56, 7, 12, 1), t->Get(23), Sort));
  Insert(std::make_unique<tv::TLabel>(Place(56, 8, 12, 1), t->Get(24), Sort));
  Mode1571 = Insert(Radio(Place(56, 4, 12, 2), {"1541", "1571"}, config_.Mode1571 != 0 ? 1 : 0));
  mode1571Label_ = Insert(std::make_unique<tv::TLabel>(Place(56, 3, 12, 1), t->Get(30), Mode1571));
  AutoTest = Insert(Radio(Place(2, 11, 32, 1), {t->Get(33), t->Get(34)}, config_.AutoTest ? 0 : 1));
  autoTestLabel_ = Insert(std::make_unique<tv::TLabel>(Place(2, 10, 32, 1), t->Get(39), AutoTest));
  IncludeError = Insert(Radio(Place(15, 13, 19, 1), {t->Get(33), t->Get(34)},
                              config_.IncludeError ? 0 : 1));
  Insert(std::make_unique<tv::TLabel>(Place(2, 13, 13, 1), t->Get(35), IncludeError));
  ShowDialog = Insert(Radio(Place(15, 15, 19, 1), {t->Get(33), t->Get(34)},
                            config_.ShowDialog ? 0 : 1));
  Insert(std::make_unique<tv::TLabel>(Place(2, 15, 13, 1), t->Get(32), ShowDialog));
  Track40 = Insert(Radio(Place(36, 13, 18, 3), {"35", "40 SpeedDos", "40 Dolphin"},
                         ItemOfTrack40Mode(config_.Track40Mode)));
  Insert(std::make_unique<tv::TLabel>(Place(36, 12, 18, 1), t->Get(36), Track40));
  // Our own setting: only a terminal wider than the 80 columns of the layout has room for it.
  const bool wideTerminal = tv::TProgram::Application != nullptr &&
                            tv::TProgram::Application->TerminalSize().X > 80;
  FullWidth = Insert(std::make_unique<tv::TCheckBoxes>(Place(36, 11, 18, 1),
                                                       std::vector<std::string>{t->Get(41)}));
  FullWidth->Value = config_.FullWidth != 0 ? 1u : 0u;
  ShowIf(FullWidth, wideTerminal);

  Insert(std::make_unique<tv::TButton>(Place(20, 17, 12, 2), t->Get(17), tv::cmOK, tv::bfDefault));
  Insert(std::make_unique<tv::TButton>(Place(37, 17, 12, 2), t->Get(18), tv::cmCancel,
                                       tv::bfNormal));
  Insert(std::make_unique<tv::TButton>(Place(54, 17, 13, 2), t->Get(40), kExtras, tv::bfNormal));

  ShowClusters(type);
  ShowIf(Mode1571, type == drivetype::D1571);
  ShowIf(mode1571Label_, type == drivetype::D1571);
  SelectNext(false);
}

std::uint16_t TConfigDialog::Search(std::uint8_t unit, std::uint8_t& port,
                                    std::uint8_t& cable) const {
  platform::TransferCritical critical;
  return SearchUnit(port, cable, unit, config_.PortUsable);
}

void TConfigDialog::ShowFound(std::uint16_t type, std::uint8_t port, std::uint8_t cable) {
  const bool found = type != drivetype::None;
  SetText(CableText, found ? CableName(cable) : noPort_);
  SetText(DriveText, found ? std::to_string(type) : noDrive_);
  SetText(PortText, found ? PortName(port) : noPort_);
}

void TConfigDialog::ShowClusters(std::uint16_t type) {
  const bool any = type != drivetype::None;
  const bool family1541 = any && type != drivetype::D1581;
  ShowIf(Transfer, any);
  ShowIf(transferLabel_, any);
  ShowIf(CopyMode, family1541);
  ShowIf(copyModeLabel_, family1541);
  ShowIf(AutoTest, family1541);
  ShowIf(autoTestLabel_, family1541);
}

void TConfigDialog::HandleEvent(tv::TEvent& event) {
  if (event.What == tv::evCommand && event.Message.Command == tv::cmOK) {
    Confirm();
  } else if (event.What == tv::evCommand && event.Message.Command == kExtras) {
    ExtraSettings edited = Extras;
    if (EditExtraSettings(edited)) Extras = edited;
    ClearEvent(event);
    return;
  } else if (event.What == tv::evBroadcast && event.Message.Command == kUnitChanged) {
    // Looks for a drive at the chosen unit; the unit itself is kept only on OK.
    const std::uint8_t kept = config_.Device;
    config_.SetDevice(static_cast<int>(Unit->Value) + 8);
    std::uint8_t port = config_.Port, cable = config_.Cable;
    const std::uint16_t type = Search(config_.Device, port, cable);
    if (type == drivetype::None) {
      port = 1;
      cable = 0;
    }
    ShowFound(type, port, cable);
    ShowClusters(type);
    SetStatus(status::Ok);
    config_.SetPort(port);
    config_.SetCable(cable);
    config_.SetDevice(kept);
    ClearEvent(event);
    return;
  }
  tv::TDialog::HandleEvent(event);
}

void TConfigDialog::Confirm() {
  TConfig& c = config_;
  if (Screen->GetState(tv::sfVisible)) {
    c.ScreenMode = static_cast<std::uint16_t>(Screen->Value == 1 ? (c.ScreenMode | 0x100)
                                                                 : (c.ScreenMode & ~0x100));
  }
  c.DiskMode = static_cast<std::int16_t>(CopyMode->Value);
  c.SetDevice(static_cast<int>(Unit->Value) + 8);
  std::uint8_t port = c.Port, cable = c.Cable;
  const std::uint16_t type = Search(c.Device, port, cable);
  c.DriveType = type;
  if (type != drivetype::None) {
    c.SetPort(port);
    c.SetCable(cable);
  } else {
    c.SetPort(c.Port);  // the search left the bus elsewhere: back to the configured port
  }
  SetStatus(status::Ok);
  c.Speed = static_cast<std::uint8_t>(Transfer->Value + 1);
  c.SortList = static_cast<std::uint8_t>(Sort->Value + 1);
  c.Mode1571 = static_cast<std::int16_t>(Mode1571->Value == 1 ? 256 : 0);
  c.ShowDialog = ShowDialog->Value == 0 ? 1 : 0;
  c.IncludeError = IncludeError->Value == 0 ? 1 : 0;
  c.AutoTest = AutoTest->Value == 0 ? 1 : 0;
  c.Track40Mode = Track40ModeOfItem(Track40->Value);
  if (FullWidth->GetState(tv::sfVisible)) c.FullWidth = (FullWidth->Value & 1) != 0 ? 1 : 0;
  ApplyExtras();
}

void TConfigDialog::ApplyExtras() {
  TConfig& c = config_;
  const ExtraSettings& e = Extras;
  if (e.PathVirt != c.PathVirt) c.SetPath(MediumKind::Image, e.PathVirt);
  if (e.PathTape != c.PathTape) c.SetPath(MediumKind::Tape, e.PathTape);
  if (e.PathDos != c.PathDos) c.SetPath(MediumKind::PcFolder, e.PathDos);
  c.HelpFile = e.HelpFile;
  c.ResFile = e.ResFile;
  c.ListName = e.ListName;
  c.KeyOff = e.KeyOff;
  platform::SetKeyOff(c.KeyOff != 0);
  const bool routinesChanged = e.OldRoutines != c.OldRoutines;
  c.OldRoutines = e.OldRoutines;
  if (routinesChanged) {
    if (c.OldRoutines != 0) InstallOldRoutines();
    else InstallTimerRoutines();
  }
  if (e.Delay != c.Delay || e.VLBDelay != c.VLBDelay || routinesChanged) {
    c.SetDelays(e.Delay, e.VLBDelay);
    if (c.OldRoutines != 0) {
      BusRoutines().SetDelay(c.Delay);
      BusRoutines().SetVlbDelay(c.VLBDelay);
    }
  }
  // A new routine set starts on the configured port and cable.
  if (routinesChanged) c.SetPort(c.Port);
}

}  // namespace ui
