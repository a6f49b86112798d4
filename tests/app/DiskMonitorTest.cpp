// The disk monitor on a D64 image and on the simulated drive: where it opens, typed blocks,
// following a file's chain, clicking a directory entry, the refusals, and the fast methods'
// need for a bus of their own.
#include "ShellFixture.h"
#include "app/shell/Commands.h"
#include "cbmfs/FileOps.h"
#include "diskmon/DiskMonitor.h"
#include "diskmon/dump/BlockDump.h"
#include "model/BlockList.h"
#include "model/FileType.h"
#include "platform/Status.h"
#include "support/SimBus.h"
#include "tv/Desktop.h"
#include "tv/Keys.h"

namespace {

class DiskMonitorTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    PrepareMediaFolders();
    // Two files: the second one's first block is named by the directory's second entry.
    for (const char* name : {"FIRST", "SECOND"}) {
      TBlockList data = DataListFromBytes(std::string(600, name[0]));
      WriteFile(data.get(), TDirEntry{.Blocks = 3, .Name = name, .FileType = ftype::Prg},
                ImageMedium(dir.Path("d64/work.d64")));
    }
    image = ReadBytes(dir.Path("d64/work.d64"));
  }
  diskmon::TDiskMonitor* OpenOnImage() {
    return tv::TProgram::DeskTop->Insert(
        std::make_unique<diskmon::TDiskMonitor>(0, 1, dir.Path("d64/work.d64")));
  }
  void Show(diskmon::TDiskMonitor* m, const std::string& track, const std::string& sector) {
    m->TrackInput->SetData(track);
    m->SectorInput->SetData(sector);
    tv::TEvent e = tv::TEvent::Command(tv::evCommand, 2801);
    m->HandleEvent(e);
  }
  std::string image;
};

TEST_F(DiskMonitorTest, OpensAtTheDirectoryAndGoesWhereItIsTold) {
  Start();
  diskmon::TDiskMonitor* m = OpenOnImage();
  ASSERT_TRUE(m->Opened());
  EXPECT_EQ(m->Track(), 18);
  EXPECT_EQ(m->Sector(), 1);
  app->Redraw();
  EXPECT_NE(screen->Find("Track 18  Sector 1").X, -1) << screen->Dump();
  EXPECT_NE(screen->Find("00: 00 FF 82 11 00 46 49 52").X, -1) << screen->Dump();  // first entry
  EXPECT_EQ(m->TrackInput->Data(), "");  // the only directory block: no link
  Show(m, "17", "0");
  EXPECT_EQ(m->Track(), 17);
  EXPECT_EQ(m->Sector(), 0);
  // The file's first block links on; the inputs hold the link and Show follows it.
  EXPECT_FALSE(m->TrackInput->Data().empty());
  const std::string nextTrack = m->TrackInput->Data(), nextSector = m->SectorInput->Data();
  tv::TEvent show = tv::TEvent::Command(tv::evCommand, 2801);
  m->HandleEvent(show);
  EXPECT_EQ(std::to_string(m->Track()), nextTrack);
  EXPECT_EQ(std::to_string(m->Sector()), nextSector);
  // Hex input: $12 and 12h are track 18.
  Show(m, "$12", "0");
  EXPECT_EQ(m->Track(), 18);
  Show(m, "12h", "1");
  EXPECT_EQ(m->Track(), 18);
  EXPECT_EQ(m->Sector(), 1);
}

TEST_F(DiskMonitorTest, ClickingADirectoryEntryFillsInItsFile) {
  Start();
  diskmon::TDiskMonitor* m = OpenOnImage();
  // The second line of the second entry (rows 2 and 3 of the dump).
  tv::TEvent click;
  click.What = tv::evMouseDown;
  click.Mouse.Where = m->MakeGlobal({10, 2 + 3});
  m->HandleEvent(click);
  const std::uint8_t* second = reinterpret_cast<const std::uint8_t*>(image.data()) +
                               geometry::BlockIndex1541(18, 1) * 256 + 32;
  EXPECT_EQ(m->TrackInput->Data(), std::to_string(second[3]));
  EXPECT_EQ(m->SectorInput->Data(), std::to_string(second[4]));
}

// A 35-track image has no track 36, and track 18 no sector 21: the texts say which.
class Refusals : public DiskMonitorTest,
                 public ::testing::WithParamInterface<std::tuple<const char*, const char*, const char*>> {};

TEST_P(Refusals, SaySoAndKeepTheBlock) {
  const auto [track, sector, text] = GetParam();
  Start();
  diskmon::TDiskMonitor* m = OpenOnImage();
  Show(m, track, sector);
  EXPECT_NE(screen->Find(text).X, -1) << screen->Dump();
  EXPECT_EQ(m->Track(), 18);  // the directory stays
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, Refusals,
    ::testing::Values(std::make_tuple("36", "0", "This track does not exist."),
                      std::make_tuple("18", "21", "This sector does not exist.")));

// The monitor asks a drive for tracks up to 40; a stock drive with a 35-track disk refuses
// track 40 itself, and its answer is shown instead of a block.
TEST_F(DiskMonitorTest, TheDriveOpensAtItsDirectoryAndAnswersForTrack40) {
  SimBus bus;
  ASSERT_NE(bus.Init(false), 0);
  Start();
  auto* m = tv::TProgram::DeskTop->Insert(std::make_unique<diskmon::TDiskMonitor>(8, 1, ""));
  ASSERT_TRUE(m->Opened());
  EXPECT_EQ(m->Track(), 18);
  EXPECT_EQ(m->Sector(), 1);
  Show(m, "40", "0");
  EXPECT_EQ(screen->Find("This track does not exist.").X, -1) << screen->Dump();
  EXPECT_NE(screen->Find("66,ILLEGAL TRACK OR SECTOR,40,00").X, -1) << screen->Dump();
  EXPECT_EQ(m->Track(), 18);  // the directory stays
}

TEST_F(DiskMonitorTest, FastMethodsWithASecondDriveShowErrorAndDoNotOpen) {
  SimBus bus(sim::Wiring::X1541, {SimDrive{8}, SimDrive{9}});
  ASSERT_NE(bus.Init(false), 0);
  Start();
  config->Speed = 2;
  app->Dispatch(shell::cmMonitorDrive);
  EXPECT_NE(screen->Find("Fast transfer is not possible").X, -1) << screen->Dump();
  EXPECT_EQ(screen->Find("Disk monitor").X, -1) << screen->Dump();
}

TEST_F(DiskMonitorTest, TheDumpText) {
  dump::BlockBytes b{};
  for (std::size_t i = 0; i < 256; ++i) b[i] = static_cast<std::uint8_t>(i);
  EXPECT_EQ(dump::HexPart(b, 4), "40: 40 41 42 43 44 45 46 47  48 49 4A 4B 4C 4D 4E 4F");
  const auto codes = dump::ScreenCodes(b, 0);
  EXPECT_EQ(codes[0], 32);  // below 32: a blank
  EXPECT_EQ(dump::ScreenCodes(b, 4)[1], 1);  // PETSCII A is screen code 1
  struct Case {
    const char* text;
    int value;
  };
  for (const Case& c : {Case{"12", 12}, Case{"$12", 18}, Case{"12h", 18}, Case{"12H", 18},
                        Case{"$1f", 31}, Case{"1f", -1}, Case{"", -1}, Case{"$", -1}})
    EXPECT_EQ(dump::ParseBlockNumber(c.text), c.value) << c.text;
}

}  // namespace
