// TDiskMonitor: a window that shows one block of a disk at a time (a drive on the bus, or a
// D64 image) as a hex and character dump, starting at the first directory block. The user
// types a track and sector, follows the shown block's link (put into the inputs), clicks a
// directory entry to fill in its file's first block, or goes back to the directory. It only
// ever reads. Between two blocks a drive is left to its DOS.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "media/Floppy1541.h"
#include "tv/InputLine.h"
#include "tv/StaticText.h"
#include "tv/Window.h"

namespace diskmon {

class TBlockDumpView;

class TDiskMonitor : public tv::TDialog {
 public:
  // `device` 8 to 11 for a drive, 0 for the image at `imagePath`. When the medium cannot be
  // opened the error is shown and the status stays set (the window then shows nothing).
  TDiskMonitor(std::uint8_t device, std::uint16_t flags, const std::string& imagePath);
  ~TDiskMonitor() override;

  // Reads block (track, sector) and shows it; a failed read shows the error box and keeps
  // the previous dump.
  bool ShowBlock(int track, int sector);
  void HandleEvent(tv::TEvent& event) override;

  // What is shown.
  int Track() const { return track_; }
  int Sector() const { return sector_; }
  bool Opened() const { return medium_ != nullptr; }
  tv::TInputLine* TrackInput = nullptr;
  tv::TInputLine* SectorInput = nullptr;

 private:
  void ShowDirectory();
  void ShowTyped();
  void Refuse(std::uint16_t key);

  std::string imagePath_;
  std::uint8_t device_;
  std::uint16_t flags_;
  TBlockBuf block_;
  std::unique_ptr<TFloppy1541> medium_;
  TBlockDumpView* dump_ = nullptr;
  tv::TStaticText* header_ = nullptr;
  tv::TStaticText* status_ = nullptr;
  int track_ = 0;
  int sector_ = 0;
};

}  // namespace diskmon
