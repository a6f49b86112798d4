// Copying between media through the panels: the typical D64-to-P00 request, chains across
// every kind of medium with the target refreshed and the source keeping its marks, and the
// refusals and checks before and during a copy.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <utility>

#include "Fixture.h"
#include "app/copy/CopyFiles.h"
#include "app/copy/Stopwatch.h"
#include "formats/PcFiles.h"
#include "formats/PcNames.h"
#include "formats/T64Archive.h"
#include "model/BlockList.h"
#include "model/FileType.h"
#include "tv/Keys.h"
#include "ui/ImagePanels.h"
#include "ui/LeftPanels.h"
#include "ui/WindowUI.h"

namespace {

std::string Bytes(int n, int seed) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>(i * seed + 7);
  return s;
}

std::vector<std::string> Names(const ui::TDirListViewer* list) {
  std::vector<std::string> names;
  for (const auto& e : list->Directory->Entries) names.push_back(e->Name);
  return names;
}

// A clock that moves on by `step` each time it is read: a stopwatch started and read once
// measures exactly one step.
struct SteppingClock {
  explicit SteppingClock(std::chrono::milliseconds step) {
    InstallStopwatchClock(
        [step, now = std::chrono::steady_clock::time_point{}]() mutable { return now += step; });
  }
  ~SteppingClock() { InstallStopwatchClock(nullptr); }
};

using CopyTest = MediaPanelFixture;

TEST_F(CopyTest, MarkedImageFileBecomesAP00ContainerAndThePcPanelRereads) {
  OnImage("MY GAME", Bytes(600, 3));
  OnImage("OTHER", Bytes(10, 5));
  auto* d64 = OpenD64();
  auto* pc = Open<ui::TPCPanel>(pcDir);
  d64->DirList->FocusItem(0);
  d64->DirList->SelectItem(0);  // marks MY GAME
  ASSERT_EQ(d64->DirList->MarkCount, 1);
  screen->PushKey(tv::AltCodeOf('c'));  // containers
  const SteppingClock clock(std::chrono::milliseconds(12340));
  EXPECT_EQ(CopyFiles(panels, MediumKind::Image, MediumKind::PcFolder), OperationTime{1234});
  EXPECT_TRUE(std::filesystem::exists(pcDir + MakeDosName("MY GAME") + ".P00"));
  EXPECT_EQ(Names(pc->List), (std::vector<std::string>{"..", "MY GAME"}));
  EXPECT_EQ(ReadBack(MediumKind::PcFolder, "MY GAME"), Bytes(600, 3));
  EXPECT_EQ(d64->DirList->MarkCount, 1);  // the source keeps its marks
}

TEST_F(CopyTest, ImageToMemoryToTapeAndTapeToPlainPcFile) {
  OnImage("SEQDATA", Bytes(300, 7), ftype::Seq);
  OpenD64();
  auto* mem = Open<ui::TMemoryPanel>();
  auto* t64 = OpenT64();
  Open<ui::TPCPanel>(pcDir);
  ui::TWindowUI windows;
  InstallUI(&windows);
  CopyFiles(panels, MediumKind::Image, MediumKind::Memory);
  EXPECT_EQ(Names(mem->List), (std::vector<std::string>{"SEQDATA"}));
  mem->List->MarkAll();
  CopyFiles(panels, MediumKind::Memory, MediumKind::Tape);
  EXPECT_EQ(Names(t64->DirList), (std::vector<std::string>{"SEQDATA"}));  // cursor never moved
  EXPECT_EQ(mem->List->MarkCount, 1);
  screen->PushKey(tv::AltCodeOf('p'));  // plain files
  CopyFiles(panels, MediumKind::Tape, MediumKind::PcFolder);
  InstallUI(nullptr);
  EXPECT_TRUE(std::filesystem::exists(pcDir + "SEQDATA.SEQ"));
  EXPECT_EQ(ReadBack(MediumKind::PcFolder, "SEQDATA.SEQ"), Bytes(300, 7));
  EXPECT_EQ(ReadBack(MediumKind::Tape, "SEQDATA"), Bytes(300, 7));
  EXPECT_EQ(windows.Current(), nullptr);  // every progress window closed
}

// The progress window of each file, as the user sees it while the file travels.
TEST_F(CopyTest, EachFileTravelsUnderAProgressWindowWithItsNameAndBlocks) {
  struct Watching : ui::TWindowUI {
    explicit Watching(tv::HeadlessBackend& s) : screen(s) {}
    void ProgressUpdate(int a, int b, int state) override {
      ui::TWindowUI::ProgressUpdate(a, b, state);
      tv::TProgram::Application->Redraw();
      if (seen.empty() || seen.back() != screen.Dump()) seen.push_back(screen.Dump());
    }
    tv::HeadlessBackend& screen;
    std::vector<std::string> seen;
  };
  OnImage("FIRST", Bytes(12 * 254, 1));
  OnImage("SECOND", Bytes(3 * 254, 2));
  auto* d64 = OpenD64();
  Open<ui::TMemoryPanel>();
  d64->DirList->MarkAll();
  Watching windows(*screen);
  InstallUI(&windows);
  CopyFiles(panels, MediumKind::Image, MediumKind::Memory);
  InstallUI(nullptr);
  auto shownAt = [&](const std::string& text) {
    for (std::size_t i = 0; i < windows.seen.size(); ++i)
      if (windows.seen[i].find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
  };
  const int first = shownAt("Reading FIRST 12 blocks");
  const int second = shownAt("Reading SECOND 3 blocks");
  EXPECT_GE(first, 0) << (windows.seen.empty() ? "nothing" : windows.seen[0]);
  EXPECT_GT(second, first);
  EXPECT_GE(windows.seen.size(), 10u);  // the counter moved while the blocks came
  EXPECT_EQ(windows.Current(), nullptr);
}

TEST_F(CopyTest, ContainerToMemoryToImageAndMemoryToAContainer) {
  TDirEntry usr{.Blocks = 1, .Name = "NOTES", .FileType = ftype::Usr};
  ASSERT_TRUE(WriteContainer(pcDir, usr, DataListFromBytes(Bytes(700, 9)).get()));
  auto* d64 = OpenD64();
  auto* mem = Open<ui::TMemoryPanel>();
  auto* pc = Open<ui::TPCPanel>(pcDir);
  pc->List->FocusItem(1);  // after ".."
  CopyFiles(panels, MediumKind::PcFolder, MediumKind::Memory);
  ASSERT_EQ(Names(mem->List), (std::vector<std::string>{"NOTES"}));
  CopyFiles(panels, MediumKind::Memory, MediumKind::Image);
  ASSERT_EQ(Names(d64->DirList), (std::vector<std::string>{"NOTES"}));
  EXPECT_EQ(d64->DirList->Directory->Entries.At(0).FileType, ftype::Usr);
  EXPECT_EQ(ReadBack(MediumKind::Image, "NOTES"), Bytes(700, 9));
  // Back to the PC once the original container is gone.
  ASSERT_TRUE(std::filesystem::remove(pcDir + MakeDosName("NOTES") + ".U00"));
  ui::Broadcast(2902, nullptr);
  screen->PushKey(tv::AltCodeOf('c'));
  CopyFiles(panels, MediumKind::Memory, MediumKind::PcFolder);
  EXPECT_EQ(Names(pc->List), (std::vector<std::string>{"..", "NOTES"}));
  EXPECT_TRUE(std::filesystem::exists(pcDir + MakeDosName("NOTES") + ".U00"));
  EXPECT_EQ(ReadBack(MediumKind::PcFolder, "NOTES"), Bytes(700, 9));
}

TEST_F(CopyTest, ARelativeFileIsRefusedForTheDriveWithItsTypeName) {
  TDirEntry rel{.Blocks = 1, .Name = "RECORDS", .FileType = ftype::Rel};
  rel.Extra[2] = 20;
  ASSERT_TRUE(WriteContainer(pcDir, rel, DataListFromBytes(Bytes(40, 1)).get()));
  DriveOn(temp.Path("drive.d64"));
  WriteBytes(temp.Path("drive.d64"), EmptyImageBytes());
  Open<ui::TDrivePanel>(std::uint8_t{8}, std::uint8_t{1});
  auto* pc = Open<ui::TPCPanel>(pcDir);
  pc->List->FocusItem(1);  // after ".."
  ASSERT_EQ(pc->List->FocusedEntry()->FileType, ftype::Rel);
  screen->FreezeAtEnd = true;
  CopyFiles(panels, MediumKind::PcFolder, MediumKind::Drive);
  EXPECT_TRUE(Shows("REL files cannot be copied there."));
}

TEST_F(CopyTest, AHandMarkedRelativeFileAmongSeveralIsNotWrittenToAnImage) {
  TDirEntry rel{.Blocks = 1, .Name = "RECORDS", .FileType = ftype::Rel};
  rel.Extra[2] = 20;
  ASSERT_TRUE(WriteContainer(pcDir, rel, DataListFromBytes(Bytes(40, 1)).get()));
  TDirEntry prg{.Blocks = 1, .Name = "PROGRAM", .FileType = ftype::Prg};
  ASSERT_TRUE(WriteContainer(pcDir, prg, DataListFromBytes(Bytes(40, 2)).get()));
  auto* d64 = OpenD64();
  auto* pc = Open<ui::TPCPanel>(pcDir);
  for (int i = 0; i < pc->List->Range; ++i) {
    pc->List->FocusItem(i);
    if (pc->List->FocusedEntry()->FileType != ftype::PcDirectory) pc->List->SelectItem(i);
  }
  ASSERT_EQ(pc->List->MarkCount, 2);
  screen->FreezeAtEnd = true;
  CopyFiles(panels, MediumKind::PcFolder, MediumKind::Image);
  EXPECT_TRUE(Shows("REL files cannot be copied there."));  // refused by its type, by name
  EXPECT_EQ(Names(d64->DirList), (std::vector<std::string>{"PROGRAM"}));
}

// A plain PC file takes its host name in capitals onto a C64 medium, also when it passed
// through memory; a container's stored name is C64 bytes already and stays as it is.
TEST_F(CopyTest, HostNamesArriveInCapitalsContainerNamesAsStored) {
  WriteBytes(pcDir + "hello.prg", "x");
  TDirEntry stored{.Blocks = 1, .Name = "Mixed Case", .FileType = ftype::Prg};
  ASSERT_TRUE(WriteContainer(pcDir, stored, DataListFromBytes("y").get()));
  auto* d64 = OpenD64();
  auto* t64 = OpenT64();
  auto* pc = Open<ui::TPCPanel>(pcDir);
  auto* mem = Open<ui::TMemoryPanel>();
  pc->List->MarkAll();
  ASSERT_EQ(pc->List->MarkCount, 2);
  CopyFiles(panels, MediumKind::PcFolder, MediumKind::Image);
  EXPECT_EQ(Names(d64->DirList), (std::vector<std::string>{"Mixed Case", "HELLO.PRG"}));
  CopyFiles(panels, MediumKind::PcFolder, MediumKind::Memory);
  EXPECT_EQ(Names(mem->List), (std::vector<std::string>{"Mixed Case", "hello.prg"}));
  mem->List->MarkAll();
  CopyFiles(panels, MediumKind::Memory, MediumKind::Tape);
  EXPECT_EQ(Names(t64->DirList), (std::vector<std::string>{"Mixed Case", "HELLO.PRG"}));
}

TEST_F(CopyTest, FoldersAndPlacesAreNotCopied) {
  std::filesystem::create_directory(pcDir + "SUB");
  auto* pc = Open<ui::TPCPanel>(pcDir);
  Open<ui::TMemoryPanel>();
  ASSERT_EQ(pc->List->FocusedEntry()->FileType, ftype::PcDirectory);
  screen->FreezeAtEnd = true;
  CopyFiles(panels, MediumKind::PcFolder, MediumKind::Memory);
  EXPECT_TRUE(Shows("DIR files cannot be copied there."));
  EXPECT_EQ(MemoryFiles(), nullptr);
}

TEST_F(CopyTest, ThePcTargetAlwaysAsksAndCancelCopiesNothing) {
  OnImage("FILE", Bytes(10, 1));
  OpenD64();
  Open<ui::TPCPanel>(pcDir);
  Config().ShowDialog = 0;
  screen->PushKey(tv::kbEsc);
  CopyFiles(panels, MediumKind::Image, MediumKind::PcFolder);
  EXPECT_TRUE(std::filesystem::is_empty(pcDir));
  EXPECT_EQ(screen->Pending(), 0u);  // the question took the key
}

TEST_F(CopyTest, TooFewFreeBlocksOnTheTargetImageRefusesBeforeWriting) {
  auto file =
      std::make_unique<TMemFile>(TDirEntry{.Blocks = 11, .Name = "BIG", .FileType = ftype::Prg},
                                 DataListFromBytes(Bytes(11 * 254, 3)));
  MemoryFiles() = std::move(file);
  auto* d64 = OpenD64();
  Open<ui::TMemoryPanel>();
  d64->DirList->Directory->BlocksFree = 10;
  const std::string before = ReadBytes(media + "DISK.D64");
  screen->FreezeAtEnd = true;
  CopyFiles(panels, MediumKind::Memory, MediumKind::Image);
  EXPECT_TRUE(Shows("11 blocks do not fit on the target."));
  EXPECT_EQ(ReadBytes(media + "DISK.D64"), before);
}

TEST_F(CopyTest, MemoryShortages) {
  OnImage("FIVE", Bytes(5 * 254, 3));
  OpenD64();
  Open<ui::TMemoryPanel>();
  Open<ui::TPCPanel>(pcDir);
  screen->FreezeAtEnd = true;
  ::setenv("KELPTON_HEAP", std::to_string(5 * 263 - 1).c_str(), 1);
  CopyFiles(panels, MediumKind::Image, MediumKind::Memory);
  EXPECT_TRUE(Shows("5 blocks do not fit into memory."));
  EXPECT_EQ(MemoryFiles(), nullptr);
}

TEST_F(CopyTest, TooLittleMemoryForTheNextFileStopsBeforeReading) {
  MemoryFiles() = std::make_unique<TMemFile>(
      TDirEntry{.Blocks = 300, .Name = "LARGE", .FileType = ftype::Prg}, DataListFromBytes("x"));
  Open<ui::TMemoryPanel>();
  Open<ui::TPCPanel>(pcDir);
  ::setenv("KELPTON_HEAP", std::to_string(300 * 263 + 1999).c_str(), 1);
  screen->PushKey(tv::AltCodeOf('p'));
  screen->FreezeAtEnd = true;
  // Stopped before the first file: no time to report.
  EXPECT_EQ(CopyFiles(panels, MediumKind::Memory, MediumKind::PcFolder), std::nullopt);
  EXPECT_TRUE(Shows("Not enough memory for the"));
  EXPECT_TRUE(std::filesystem::is_empty(pcDir));
}

TEST_F(CopyTest, FilesAlreadyInMemoryAreSkippedAndTheOthersArriveNewestFirst) {
  for (const char* name : {"A", "B", "C", "D", "E"}) OnImage(name, Bytes(20, name[0]));
  for (const char* name : {"B", "D"}) {
    auto f = std::make_unique<TMemFile>(
        TDirEntry{.Blocks = 1, .Name = name, .FileType = ftype::Prg}, DataListFromBytes("old"));
    f->Next = std::move(MemoryFiles());
    MemoryFiles() = std::move(f);
  }
  auto* d64 = OpenD64();
  auto* mem = Open<ui::TMemoryPanel>();
  d64->DirList->MarkAll();
  screen->PushPause();           // the copy flushes waiting keys before it starts
  screen->PushKey(tv::kbEnter);  // closes the first refusal; the screen keeps the second
  screen->FreezeAtEnd = true;
  CopyFiles(panels, MediumKind::Image, MediumKind::Memory);
  EXPECT_TRUE(Shows("D is already in memory.")) << screen->Dump();
  std::vector<std::string> order;
  for (TMemFile* f = MemoryFiles().get(); f != nullptr; f = f->Next.get()) order.push_back(f->Entry->Name);
  EXPECT_EQ(order, (std::vector<std::string>{"E", "C", "A", "D", "B"}));
  EXPECT_EQ(BytesFromDataList(MemoryFiles()->Data.get()), Bytes(20, 'E'));
  EXPECT_EQ(Names(mem->List), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
}

TEST_F(CopyTest, EscDuringATransferStopsQuietly) {
  OnImage("LONG", Bytes(40 * 254, 3));
  OnImage("NEXT", Bytes(254, 5));
  auto* d64 = OpenD64();
  Open<ui::TMemoryPanel>();
  d64->DirList->MarkAll();
  ui::TWindowUI windows;
  InstallUI(&windows);
  screen->PushKey(tv::kbEsc);  // thrown away before the copy starts
  screen->PushKey(tv::kbEsc);  // read between blocks
  screen->FreezeAtEnd = true;
  CopyFiles(panels, MediumKind::Image, MediumKind::Memory);
  InstallUI(nullptr);
  EXPECT_EQ(MemoryFiles(), nullptr);
  EXPECT_FALSE(Shows("Error"));
  EXPECT_EQ(GetStatus(), status::Ok);
}

TEST(Stopwatch, CountsWholeHundredthsSinceItWasMade) {
  for (const auto& [stepMs, hundredths] : {std::pair{0, 0u}, std::pair{9, 0u}, std::pair{10, 1u},
                                           std::pair{65309, 6530u}, std::pair{3723040, 372304u}}) {
    const SteppingClock clock{std::chrono::milliseconds(stepMs)};
    const Stopwatch stopwatch;
    EXPECT_EQ(stopwatch.Hundredths(), hundredths) << stepMs << " ms";
  }
}

}  // namespace
