// Copying to and from a drive on the simulated bus through the panels: every route into the
// drive and out of it, each file read back from where it landed.
#include <gtest/gtest.h>

#include <map>

#include "Fixture.h"
#include "app/copy/CopyFiles.h"
#include "cbmfs/FileOps.h"
#include "formats/PcNames.h"
#include "formats/T64Archive.h"
#include "model/BlockList.h"
#include "model/FileType.h"
#include "support/SimBus.h"
#include "tv/Keys.h"
#include "ui/ImagePanels.h"
#include "ui/LeftPanels.h"

namespace {

std::string Bytes(int n, int seed) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>(i * seed + 3);
  return s;
}

struct DriveCopyTest : MediaPanelFixture {
  DriveCopyTest() {
    Config().Device = 8;
    Config().Speed = 1;
  }
  // Marks only `name` in the panel of `kind`.
  void MarkOnly(MediumKind kind, const std::string& name) {
    ui::TDirListViewer* list = panels.List(kind);
    list->UnmarkAll();
    int i = 0;
    for (const auto& e : list->Directory->Entries) {
      if (e->Name == name) {
        list->FocusItem(i);
        list->SelectItem(i);
      }
      ++i;
    }
    ASSERT_EQ(list->MarkCount, 1) << name;
  }
};

TEST_F(DriveCopyTest, EveryRouteIntoAndOutOfTheDrive) {
  OnImage("ROUND", Bytes(600, 3));
  OnImage("SECOND", Bytes(254, 5));
  OnImage("THIRD", Bytes(1, 7));
  SimBus bus;
  ASSERT_NE(bus.Init(false), 0);
  OpenD64();
  OpenT64();
  Open<ui::TMemoryPanel>();
  Open<ui::TPCPanel>(pcDir);
  Open<ui::TDrivePanel>(8, 1);
  ASSERT_TRUE(panels.Present(MediumKind::Drive)) << int(GetStatus());

  struct Step {
    MediumKind from, to;
    const char* name;
    const char* how;  // the copy question's answer for the PC, if any
  };
  using enum MediumKind;
  const std::vector<Step> steps = {
      {Image, Drive, "ROUND", nullptr},    // image to drive
      {Image, Tape, "SECOND", nullptr},    // (on its way to the drive through the tape)
      {Tape, Drive, "SECOND", nullptr},    // tape to drive
      {Image, Memory, "THIRD", nullptr},   // (through memory)
      {Memory, Drive, "THIRD", nullptr},   // memory to drive
      {Drive, Tape, "ROUND", nullptr},     // drive to tape
      {Drive, Memory, "ROUND", nullptr},   // drive to memory
      {Drive, PcFolder, "SECOND", "p"},    // drive to PC as a plain file
  };
  const std::map<std::string, std::string> contents = {
      {"ROUND", Bytes(600, 3)}, {"SECOND", Bytes(254, 5)}, {"THIRD", Bytes(1, 7)}};
  for (const Step& s : steps) {
    MarkOnly(s.from, s.name);
    if (s.how != nullptr) screen->PushKey(tv::AltCodeOf(s.how[0]));
    SetStatus(status::Ok);
    CopyFiles(panels, s.from, s.to);
    const std::string landed = s.to == MediumKind::PcFolder ? std::string(s.name) + ".PRG" : s.name;
    EXPECT_EQ(ReadBack(s.to, landed), contents.at(s.name))
        << static_cast<int>(s.from) << " to " << static_cast<int>(s.to);
  }
  EXPECT_EQ(panels.List(MediumKind::Drive)->Directory->BlocksFree, 664 - 3 - 1 - 1);

  // Drive to image: a file only the drive has.
  WriteFileDOS(DataListFromBytes(Bytes(300, 11)).get(),
               TDirEntry{.Blocks = 2, .Name = "FOURTH", .FileType = ftype::Prg}, 8);
  ui::Broadcast(2600, nullptr);
  MarkOnly(MediumKind::Drive, "FOURTH");
  CopyFiles(panels, MediumKind::Drive, MediumKind::Image);
  EXPECT_EQ(ReadBack(MediumKind::Image, "FOURTH"), Bytes(300, 11));
}

}  // namespace
