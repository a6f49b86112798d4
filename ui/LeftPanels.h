// The three panels of the left column: the disk in the drive, a PC folder, and the files
// held in memory. Each shows one listing in a TDirListViewer with an info line of free
// space and selected blocks.
#pragma once

#include <memory>
#include <string>

#include "ui/DirListViewer.h"
#include "ui/Panel.h"

namespace ui {

// A panel with one list over the whole window (columns 1 to 29), its scroll bar and info line.
class TListPanel : public TPanel {
 public:
  TListPanel(TPanels& panels, MediumKind kind, std::string title);
  TDirListViewer* List = nullptr;
  TDirListViewer* ListView() override { return List; }
  void UpdateInfoLine() override;

 protected:
  // Inserts scroll bar, list and info line over a listing.
  void InsertList(std::unique_ptr<TDirectory> listing);
  void LayoutViews(int width, int height) override;
  virtual std::int32_t FreeFigure() = 0;
  virtual int MaxBlanks() const { return 10; }
  tv::TScrollBar* Bar = nullptr;
};

class TDrivePanel : public TListPanel {
 public:
  // Reads the directory of unit `device`; without a drive (status 97) or a listing (the
  // reader's status, or 103 / 99) the panel stays empty and unregistered for the shell to
  // report and dispose of.
  TDrivePanel(TPanels& panels, std::uint8_t device, std::uint8_t speed);
  std::uint8_t Device;
  std::uint8_t Speed;
  TFrameText* DeviceLabel = nullptr;
  void HandleEvent(tv::TEvent& event) override;

 protected:
  void LayoutViews(int width, int height) override;
  std::int32_t FreeFigure() override;
  int MaxBlanks() const override { return 13; }

 private:
  std::unique_ptr<TDirectory> Read();
};

class TPCPanel : public TListPanel {
 public:
  TPCPanel(TPanels& panels, const std::string& path);
  std::string Path;  // always ends in '/'
  void HandleEvent(tv::TEvent& event) override;
  void UpdateInfoLine() override;

 protected:
  std::int32_t FreeFigure() override;
};

class TMemoryPanel : public TListPanel {
 public:
  explicit TMemoryPanel(TPanels& panels);
  void HandleEvent(tv::TEvent& event) override;

 protected:
  std::int32_t FreeFigure() override;
};

// The listing of the files held in memory: copies of their entries, sorted by name.
std::unique_ptr<TDirectory> MemoryListing();

}  // namespace ui
