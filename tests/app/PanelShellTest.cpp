// The shell with its panels: the open commands, command enabling that follows them, and the
// everyday copy from a disk image to the PC as a container.
#include <chrono>
#include <filesystem>

#include "ShellFixture.h"
#include "app/copy/Stopwatch.h"
#include "app/shell/Commands.h"
#include "cbmfs/FileOps.h"
#include "model/BlockList.h"
#include "model/FileType.h"
#include "support/SimBus.h"
#include "tv/Keys.h"
#include "tv/View.h"

namespace {

class PanelShellTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    PrepareMediaFolders();
    TBlockList data = DataListFromBytes("HELLO FROM THE IMAGE");
    TDirEntry entry{.Blocks = 1, .Name = "NOTE", .FileType = ftype::Seq};
    WriteFile(data.get(), entry, ImageMedium(dir.Path("d64/work.d64")));
  }
};

TEST_F(PanelShellTest, ImageFileCopiedToThePcAsAContainer) {
  Command(shell::cmOpenImagePanel);
  Key(tv::kbDown);  // the cursor onto work.d64 loads its listing
  Command(shell::cmOpenPcPanel);
  Command(143);      // copy from the image to the PC
  Key(tv::kbTab);    // the copy question: containers
  Key(tv::kbEnter);
  Start();
  RunToEnd();
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path("pc"))) {
    names.push_back(e.path().filename().string());
  }
  ASSERT_EQ(names.size(), 1u) << screen->Dump();
  EXPECT_EQ(names[0], "NOTE.S00");
  const std::string container = ReadBytes(dir.Path("pc/") + names[0]);
  EXPECT_EQ(container.substr(26), "HELLO FROM THE IMAGE");
  EXPECT_NE(screen->Find("NOTE").X, -1) << screen->Dump();  // the PC panel re-read its folder
}

// The operations the "time of last operation" box reports, each started by its command.
enum class Timed { Copy, Validate, DeleteImageFile, NewTape };

class TimeOfLastOperationTest : public PanelShellTest,
                                public ::testing::WithParamInterface<Timed> {};

TEST_P(TimeOfLastOperationTest, TheBoxShowsTheTimeOfTheOperation) {
  // Every reading of this clock is 65.3 seconds after the one before: the operation's
  // stopwatch, started and read once, measures exactly that.
  InstallStopwatchClock([now = std::chrono::steady_clock::time_point{}]() mutable {
    return now += std::chrono::milliseconds(65300);
  });
  Command(shell::cmOpenImagePanel);
  Key(tv::kbDown);  // the cursor onto work.d64
  Command(shell::cmOpenPcPanel);
  std::string made;  // what the operation leaves behind
  switch (GetParam()) {
    case Timed::Copy:
      Command(shell::cmCopyImageToPc);
      Key(tv::kbTab);  // the copy question: containers
      Key(tv::kbEnter);
      made = "pc/NOTE.S00";
      break;
    case Timed::Validate:
      Command(shell::cmImageValidate);
      Key(tv::kbEnter);  // validate work.d64? OK
      break;
    case Timed::DeleteImageFile:
      Command(shell::cmImageDeleteFile);
      Key(tv::kbEnter);  // delete work.d64? OK
      break;
    case Timed::NewTape:
      Command(shell::cmCreateTape);
      Type("new.t64");
      Key(tv::kbEnter);
      made = "d64/new.t64";
      break;
  }
  Command(shell::cmLastOperationTime);
  Start();
  RunToEnd();
  InstallStopwatchClock(nullptr);
  if (!made.empty()) {
    EXPECT_TRUE(std::filesystem::exists(dir.Path(made))) << screen->Dump();
  }
  if (GetParam() == Timed::DeleteImageFile) {
    EXPECT_FALSE(std::filesystem::exists(dir.Path("d64/work.d64"))) << screen->Dump();
  }
  EXPECT_NE(screen->Find("last operation").X, -1) << screen->Dump();
  EXPECT_NE(screen->Find("00:01'05.30").X, -1) << screen->Dump();
}

std::string TimedName(const ::testing::TestParamInfo<Timed>& param) {
  constexpr const char* kNames[] = {"Copy", "Validate", "DeleteImageFile", "NewTape"};
  return kNames[static_cast<int>(param.param)];
}

INSTANTIATE_TEST_SUITE_P(Operations, TimeOfLastOperationTest,
                         ::testing::Values(Timed::Copy, Timed::Validate, Timed::DeleteImageFile,
                                           Timed::NewTape),
                         TimedName);

TEST_F(PanelShellTest, CopyCommandsFollowTheOpenPanels) {
  Start();
  EXPECT_FALSE(tv::TView::CommandEnabled(143));  // no panels yet
  app->Dispatch(shell::cmOpenImagePanel);
  app->Dispatch(shell::cmOpenPcPanel);
  EXPECT_TRUE(app->PanelPresent(MediumKind::Image));
  EXPECT_TRUE(app->PanelPresent(MediumKind::PcFolder));
  EXPECT_TRUE(tv::TView::CommandEnabled(143));
  EXPECT_FALSE(tv::TView::CommandEnabled(140));  // the drive panel is not open
  app->Dispatch(shell::cmOpenImagePanel);        // already open: nothing new
  EXPECT_TRUE(app->PanelPresent(MediumKind::Image));
  app->Dispatch(shell::cmOpenDrivePanel);  // no drive on the bus: the panel does not stay
  EXPECT_FALSE(app->PanelPresent(MediumKind::Drive));
  RunToEnd();
}

}  // namespace

namespace {

// The drive panel on a drive of the simulated bus: opening it again reads the drive again, and
// the drive's status box shows the drive's reply.
TEST_F(PanelShellTest, DrivePanelOpenedAgainReadsTheDriveAgain) {
  SimBus bus;
  ASSERT_NE(bus.Init(false), 0);
  Start();
  app->Dispatch(shell::cmOpenDrivePanel);
  ASSERT_TRUE(app->PanelPresent(MediumKind::Drive)) << screen->Dump();
  EXPECT_EQ(screen->Find("FRESH").X, -1);
  TBlockList data = DataListFromBytes("WRITTEN BEHIND THE PANEL'S BACK");
  TDirEntry entry{.Blocks = 1, .Name = "FRESH", .FileType = ftype::Prg};
  WriteFileDOS(data.get(), entry, 8);
  ASSERT_EQ(GetStatus(), 0);
  app->Dispatch(shell::cmOpenDrivePanel);
  app->Redraw();
  EXPECT_NE(screen->Find("FRESH").X, -1) << screen->Dump();
  EXPECT_NE(screen->Find("663 blocks free.").X, -1) << screen->Dump();
  RunToEnd();
}

}  // namespace
