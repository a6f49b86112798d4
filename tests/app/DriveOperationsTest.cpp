// The drive's own commands from the shell, against the simulated drive: the DOS command
// dialog.
#include <filesystem>

#include "ShellFixture.h"
#include "app/shell/Commands.h"
#include "platform/Status.h"
#include "cbmfs/Directory.h"
#include "cbmfs/FileOps.h"
#include "drives/DriveRig.h"
#include "model/BlockList.h"
#include "model/FileType.h"
#include "support/Images.h"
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

// Format from the menu on a drive that formats with its own DOS: "WORK" becomes "WORK,00" and
// the drive panel reads the new disk.
TEST_F(DriveOperationsTest, FormatFromTheMenuRereadsTheDrivePanel) {
  SKIP_WHEN_SANITIZED();  // a whole 1581 format in the simulated drive
  SimBus d81(sim::Wiring::X1541, {SimDrive{8, sim::dos::Model::D1581}});
  ASSERT_NE(d81.Init(false), 0);
  Command(shell::cmOpenDrivePanel);
  Command(shell::cmFormatDrive);
  Type("work");
  Key(tv::kbEnter);
  Start();
  RunToEnd();
  auto disk = ReadDirectory(DriveMedium(8, 1));
  ASSERT_TRUE(disk);
  EXPECT_EQ(disk->Header, "WORK");
  EXPECT_EQ(disk->DiskId.substr(0, 2), "00");
  EXPECT_NE(screen->Find("WORK").X, -1) << screen->Dump();
  EXPECT_EQ(screen->Find("TEST DISK").X, -1) << screen->Dump();
}

// Esc in the format dialog formats nothing and asks the drive nothing.
TEST_F(DriveOperationsTest, CancelledFormatLeavesTheDisk) {
  SimBus d81(sim::Wiring::X1541, {SimDrive{8, sim::dos::Model::D1581}});
  ASSERT_NE(d81.Init(false), 0);
  Command(shell::cmFormatDrive);
  Type("gone");
  Key(tv::kbEsc);
  Start();
  RunToEnd();
  auto disk = ReadDirectory(DriveMedium(8, 1));
  ASSERT_TRUE(disk);
  EXPECT_EQ(disk->Header.substr(0, 9), "TEST DISK");
}

// A format the drive refuses is reported, not taken for success: the drive's message on the
// screen, the disk as it was.
TEST_F(DriveOperationsTest, AFailedFormatIsShown) {
  TempDir disks;
  const std::string path = disks.Path("protected.d64");
  ASSERT_TRUE(sim::dos::CreateFormattedImage(path, sim::dos::Layout::D64, "TEST DISK", "TD"));
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  const std::string before = ReadBytes(path);
  DriveRig rig({{8, sim::dos::Model::D1541, path}});  // formatted by our routine
  Command(shell::cmFormatDrive);
  Type("work");
  Key(tv::kbEnter);
  Start();
  RunToEnd();
  EXPECT_NE(screen->Find("26, WRITE PROTECT ON").X, -1) << screen->Dump();
  EXPECT_EQ(ReadBytes(path), before);
}

}  // namespace
