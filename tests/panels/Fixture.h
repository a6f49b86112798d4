// A headless application with the panels' texts, the panel registry and a temporary folder
// for media. The application records the panel commands it receives and carries out the
// mark commands as the shell does; the path hook broadcasts as the shell does.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/Status.h"
#include "config/Config.h"
#include "media/D64Image.h"
#include "media/OpenMedium.h"
#include "model/MemFile.h"
#include "support/Images.h"
#include "support/TempDir.h"
#include "tv/Desktop.h"
#include "tv/HeadlessBackend.h"
#include "tv/Program.h"
#include "ui/AppResources.h"
#include "ui/Panel.h"
#include "ui/DirListViewer.h"
#include "ui/ImagePanels.h"
#include "model/FileType.h"
#include "model/BlockList.h"
#include "formats/T64Archive.h"
#include "app/copy/CopyFiles.h"

class RecordingApp : public tv::TApplication {
 public:
  using TApplication::TApplication;
  std::vector<std::uint16_t> Commands;
  ui::TPanels* Panels = nullptr;
  void HandleEvent(tv::TEvent& event) override {
    if (event.What == tv::evCommand && event.Message.Command >= 100) {
      Commands.push_back(event.Message.Command);
      if (Panels != nullptr) ui::HandleMarkCommand(*Panels, event.Message.Command);
      ClearEvent(event);
      return;
    }
    TApplication::HandleEvent(event);
  }
};

struct PanelFixture : ::testing::Test {
  PanelFixture() {
    SetStatus(status::Ok);
    resources = tv::TResourceFile::Open(KELPTON_BIN_DIR "/panels.res");
    ui::SetAppResources(resources.get());
    auto be = std::make_unique<tv::HeadlessBackend>();
    screen = be.get();
    app = std::make_unique<RecordingApp>(std::move(be));
    app->Panels = &panels;
    app->InitViews();
    // The panel commands start disabled, as the application's menu set-up leaves them.
    tv::TCommandSet panelCommands;
    panelCommands.EnableRange(100, 200);
    tv::TView::DisableCommands(panelCommands);
    saved = std::make_unique<TConfig>();
    *saved = CopyOf(Config());
    Config().ShowDialog = 0;
    Config().GroupKeys = {0x5300, 0x3D00, 0x1F00, 0x1600};
    Config().OnPathChanged = [](MediumKind kind) {
      ui::Broadcast(kind == MediumKind::Image  ? 2900
                    : kind == MediumKind::Tape ? 2901
                                               : 2902,
                    &Config());
    };
    ::setenv("KELPTON_HEAP", "100000000", 1);
  }
  ~PanelFixture() override {
    app.reset();
    Config().OnPathChanged = nullptr;
    RestoreConfig();
    MemoryFiles().reset();
    InstallDriveOpener(nullptr);
    ui::SetAppResources(nullptr);
    ::unsetenv("KELPTON_HEAP");
    SetStatus(status::Ok);
  }
  static TConfig CopyOf(const TConfig& c) {
    TConfig copy;
    copy.ShowDialog = c.ShowDialog;
    copy.PathVirt = c.PathVirt;
    copy.PathTape = c.PathTape;
    copy.PathDos = c.PathDos;
    copy.Device = c.Device;
    copy.Speed = c.Speed;
    copy.GroupKeys = c.GroupKeys;
    copy.FullWidth = c.FullWidth;
    return copy;
  }
  void RestoreConfig() {
    Config().ShowDialog = saved->ShowDialog;
    Config().PathVirt = saved->PathVirt;
    Config().PathTape = saved->PathTape;
    Config().PathDos = saved->PathDos;
    Config().Device = saved->Device;
    Config().Speed = saved->Speed;
    Config().GroupKeys = saved->GroupKeys;
    Config().FullWidth = saved->FullWidth;
  }
  // Handles every event the script holds up to its next pause.
  void Pump() {
    tv::TEvent e;
    while (app->EventAvail()) {
      app->GetEvent(e);
      if (e.What != tv::evNothing) app->HandleEvent(e);
    }
    app->Redraw();
  }
  // Opens a panel on the desktop and returns it.
  template <class P, class... Args>
  P* Open(Args&&... args) {
    auto p = std::make_unique<P>(panels, std::forward<Args>(args)...);
    P* raw = p.get();
    tv::TProgram::DeskTop->Insert(std::move(p));
    app->Redraw();
    return raw;
  }
  // A "drive" at every unit: the image at `path`.
  static void DriveOn(const std::string& path) {
    InstallDriveOpener([path](std::uint8_t, std::uint16_t flags) -> std::unique_ptr<TFloppy1541> {
      return std::make_unique<TD64Image>(path, flags, 0);
    });
  }
  bool Shows(const std::string& text) const { return screen->Find(text) != tv::TPoint(-1, -1); }

  TempDir temp;
  std::unique_ptr<tv::TResourceFile> resources;
  tv::HeadlessBackend* screen = nullptr;
  ui::TPanels panels;
  std::unique_ptr<RecordingApp> app;
  std::unique_ptr<TConfig> saved;
};

// A media folder with an empty DISK.D64 and TAPE.T64, and a PC folder, as the panels' paths.
struct MediaPanelFixture : PanelFixture {
  MediaPanelFixture() {
    media = temp.Path("media") + "/";
    pcDir = temp.Path("pc") + "/";
    std::filesystem::create_directory(media);
    std::filesystem::create_directory(pcDir);
    WriteBytes(media + "DISK.D64", EmptyImageBytes(0, "DISK"));
    EXPECT_TRUE(CreateT64(media + "TAPE.T64"));
    Config().PathVirt = Config().PathTape = media;
    Config().PathDos = pcDir;
  }
  // Writes files onto the image before its panel opens.
  void OnImage(const std::string& name, const std::string& data, std::uint16_t type = ftype::Prg) {
    const TDirEntry e{.Blocks = static_cast<std::int16_t>((data.size() + 253) / 254),
                      .Name = name,
                      .FileType = type};
    SetStatus(status::Ok);
    ASSERT_TRUE(
        WriteEntryData({MediumKind::Image, media + "DISK.D64"}, e, DataListFromBytes(data), 1));
  }
  ui::TD64Panel* OpenD64() {
    auto* p = Open<ui::TD64Panel>(media);
    p->ImageList->FocusItem(2);  // "..", then the folder's only subfolder is absent: DISK.D64
    for (int i = 0; i < p->ImageList->Range; ++i)
      if (p->ImageList->NameAt(i) == "DISK.D64") p->ImageList->FocusItem(i);
    return p;
  }
  ui::TT64Panel* OpenT64() {
    auto* p = Open<ui::TT64Panel>(media);
    for (int i = 0; i < p->ImageList->Range; ++i)
      if (p->ImageList->NameAt(i) == "TAPE.T64") p->ImageList->FocusItem(i);
    return p;
  }
  std::string ReadBack(MediumKind kind, const std::string& name) {
    MediumRef m = PanelMedium(panels, kind);
    ui::TDirListViewer* list = panels.List(kind);
    for (auto& e : list->Directory->Entries)
      if (e->Name == name) return BytesFromDataList(ReadEntryData(m, *e).get());
    return "<missing>";
  }
  std::string media, pcDir;
};
