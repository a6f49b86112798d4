// The drive's own commands from the shell, against the simulated drive: the DOS command
// dialog.
#include "ShellFixture.h"
#include "app/shell/Commands.h"
#include "platform/Status.h"
#include "cbmfs/FileOps.h"
#include "model/BlockList.h"
#include "model/FileType.h"
#include "support/SimBus.h"
#include "tv/Keys.h"

namespace {

class DriveOperationsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    PrepareMediaFolders();
  }
  SimBus bus;
};

TEST_F(DriveOperationsTest, CommandDialogSendsTheCommandAndShowsTheReply) {
  ASSERT_NE(bus.Init(false), 0);
  Command(shell::cmDriveCommand);
  Type("i");
  Key(tv::kbEnter);  // Enter in the line sends it
  Start();
  RunToEnd();
  EXPECT_NE(screen->Find("00, OK,00,00").X, -1) << screen->Dump();
}

TEST_F(DriveOperationsTest, ScratchFromTheCommandDialogRereadsTheDrivePanel) {
  ASSERT_NE(bus.Init(false), 0);
  TBlockList data = DataListFromBytes("SOON GONE");
  TDirEntry entry{.Blocks = 1, .Name = "FRESH", .FileType = ftype::Prg};
  WriteFileDOS(data.get(), entry, 8);
  ASSERT_EQ(GetStatus(), 0);
  Command(shell::cmOpenDrivePanel);
  Command(shell::cmDriveCommand);
  Type("s:fresh");
  Key(tv::kbEnter);
  Key(tv::kbEnter);  // the drive's reply: files scratched
  Start();
  RunToEnd();
  EXPECT_EQ(screen->Find("FRESH").X, -1) << screen->Dump();
  EXPECT_NE(screen->Find("664 blocks free.").X, -1) << screen->Dump();
}

TEST_F(DriveOperationsTest, CommandDialogWithoutADriveSaysSo) {
  ASSERT_NE(bus.Init(false), 0);
  Start();
  config->Device = 9;  // nobody answers there
  app->Dispatch(shell::cmDriveCommand);
  EXPECT_EQ(screen->Find("Drive command").X, -1) << screen->Dump();
  EXPECT_NE(screen->Find("No drive answers").X, -1) << screen->Dump();
}

}  // namespace
