// The disk monitor window.
#include "diskmon/DiskMonitor.h"

#include "cbmfs/DiskCopy.h"
#include "diskmon/BlockDumpView.h"
#include "media/OpenMedium.h"
#include "platform/Critical.h"
#include "platform/Status.h"
#include "tv/Button.h"
#include "tv/Commands.h"
#include "tv/FormatStr.h"
#include "tv/Keys.h"
#include "tv/Validator.h"
#include "ui/AppResources.h"
#include "ui/MessageBox.h"

namespace diskmon {

namespace {

constexpr std::uint16_t cmShowTyped = 2801;
constexpr std::uint16_t cmShowDirectory = 2802;
constexpr int kDumpTop = 2;  // window rows 2 to 17
constexpr int kDriveTracks = 40;

std::unique_ptr<tv::TStringList> Texts() { return ui::AppStrings("DiskMon"); }

tv::TRect Place(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }

}  // namespace

TDiskMonitor::TDiskMonitor(std::uint8_t device, std::uint16_t flags, const std::string& imagePath)
    : tv::TDialog(Place(0, 0, 78, 22), Texts()->Get(1)),
      imagePath_(imagePath),
      device_(device),
      flags_(flags) {
  auto t = Texts();
  Options |= tv::ofCentered;
  header_ = Insert(std::make_unique<tv::TStaticText>(Place(2, 1, 40, 1), ""));
  dump_ = Insert(std::make_unique<TBlockDumpView>(Place(2, kDumpTop, 72, 16)));
  Insert(std::make_unique<tv::TStaticText>(Place(2, 18, 10, 1), t->Get(9)));
  status_ = Insert(std::make_unique<tv::TStaticText>(Place(12, 18, 40, 1), ""));
  const char* const kDigits = "0123456789ABCDEFabcdef$Hh";
  TrackInput = Insert(std::make_unique<tv::TInputLine>(
      Place(17, 19, 5, 1), 3, std::make_unique<tv::TFilterValidator>(kDigits)));
  SectorInput = Insert(std::make_unique<tv::TInputLine>(
      Place(23, 19, 5, 1), 3, std::make_unique<tv::TFilterValidator>(kDigits)));
  Insert(std::make_unique<tv::TLabel>(Place(2, 19, 15, 1), t->Get(6), TrackInput));
  Insert(std::make_unique<tv::TButton>(Place(31, 19, 12, 2), t->Get(3), cmShowTyped,
                                       tv::bfDefault));
  Insert(std::make_unique<tv::TButton>(Place(44, 19, 15, 2), t->Get(4), cmShowDirectory,
                                       tv::bfNormal));
  Insert(std::make_unique<tv::TButton>(Place(60, 19, 12, 2), t->Get(5), tv::cmCancel,
                                       tv::bfNormal));
  TrackInput->Select();

  {
    platform::TransferCritical critical;
    medium_ = OpenMedium(
        device_ != 0 ? DriveMedium(device_, flags_) : ImageMedium(imagePath_, flags_), 1);
  }
  if (!medium_) {
    ui::ShowError(GetStatus(), "");
    return;
  }
  // A drive's disk may carry tracks beyond its DOS's 35: let them be looked at.
  if (device_ != 0 && medium_->MaxTrack == 35) medium_->MaxTrack = kDriveTracks;
  medium_->EndTransfer();
  SetStatus(status::Ok);
  ShowDirectory();
}

TDiskMonitor::~TDiskMonitor() {
  if (medium_) {
    const std::uint8_t kept = GetStatus();
    CloseMedium(medium_);
    SetStatus(kept);
  }
}

void TDiskMonitor::ShowDirectory() {
  if (medium_ && medium_->DriveType == 1581) ShowBlock(40, 3);
  else ShowBlock(18, 1);
}

bool TDiskMonitor::ShowBlock(int track, int sector) {
  if (!medium_) return false;
  platform::TransferCritical critical;
  medium_->BeginTransfer();
  SetStatus(status::Ok);
  medium_->GetBlock(static_cast<std::int16_t>(track), static_cast<std::int16_t>(sector), block_);
  const std::uint8_t code = GetStatus();
  if (code != status::Ok && code != status::EndOfData) {
    critical.Leave();
    ui::ShowError(code, "");
    SetStatus(status::Ok);
    return false;
  }
  // A drive's DOS says on its error channel what it found; a block it refused (a track
  // its disk has not) is not shown.
  std::string driveMessage;
  if (DriveRefusedBlock(*medium_, block_, driveMessage) != 0) {
    medium_->EndTransfer();
    critical.Leave();
    ui::ShowError(status::BadBlock, driveMessage);
    SetStatus(status::Ok);
    return false;
  }
  medium_->EndTransfer();
  critical.Leave();
  SetStatus(status::Ok);
  track_ = track;
  sector_ = sector;
  dump_->SetBlock(block_.Data);
  auto t = Texts();
  header_->Text = tv::FormatStr(t->Get(2), {track, sector});
  header_->DrawView();
  status_->Text = t->Get(static_cast<std::uint16_t>(block_.Status + 9));
  status_->DrawView();
  // The link leads on: the show button follows the chain.
  if (block_.Data[0] != 0) {
    TrackInput->SetData(std::to_string(block_.Data[0]));
    SectorInput->SetData(std::to_string(block_.Data[1]));
  } else {
    TrackInput->SetData("");
    SectorInput->SetData("");
  }
  return true;
}

void TDiskMonitor::Refuse(std::uint16_t key) {
  ui::MessageBox(Texts()->Get(key), {}, ui::mfError | ui::mfOKButton);
}

void TDiskMonitor::ShowTyped() {
  if (!medium_) return;
  const int track = dump::ParseBlockNumber(TrackInput->Data());
  const int sector = dump::ParseBlockNumber(SectorInput->Data());
  switch (track < 0 ? 1 : medium_->CheckBlock(static_cast<std::int16_t>(track),
                                               static_cast<std::int16_t>(sector < 0 ? 999 : sector))) {
    case 0: ShowBlock(track, sector); break;
    case 1: Refuse(7); break;
    default: Refuse(8); break;
  }
  // Ready for the next block: typing replaces the track.
  TrackInput->Select();
  TrackInput->SelectAll(true);
}

void TDiskMonitor::HandleEvent(tv::TEvent& event) {
  if (event.What == tv::evKeyDown && event.KeyDown.KeyCode == tv::kbEnter) {
    // Enter in the track goes on to the sector; Enter in the sector shows the block.
    if (TrackInput->GetState(tv::sfFocused)) {
      SectorInput->Select();
      SectorInput->SelectAll(true);
      ClearEvent(event);
      return;
    }
    if (SectorInput->GetState(tv::sfFocused)) {
      ShowTyped();
      ClearEvent(event);
      return;
    }
  }
  if (event.What == tv::evMouseDown && medium_ && !dump_->Empty()) {
    const tv::TPoint local = MakeLocal(event.Mouse.Where);
    const int row = local.Y - kDumpTop;
    if (row >= 0 && row < dump::kRows && local.X >= 2 && local.X < 2 + 72) {
      const dump::TrackSector start = dump::EntryStartAtRow(block_.Data, row);
      if (medium_->CheckBlock(static_cast<std::int16_t>(start.track),
                              static_cast<std::int16_t>(start.sector)) == 0) {
        TrackInput->SetData(std::to_string(start.track));
        SectorInput->SetData(std::to_string(start.sector));
      }
      ClearEvent(event);
      return;
    }
  }
  tv::TDialog::HandleEvent(event);
  if (event.What == tv::evCommand) {
    if (event.Message.Command == cmShowTyped) ShowTyped();
    else if (event.Message.Command == cmShowDirectory) ShowDirectory();
    else return;
    ClearEvent(event);
  }
}

}  // namespace diskmon
