// The file and medium commands of the panels on every kind of medium: deleting, renaming,
// retyping, validating and wiping, with the messages a user sees when something is refused,
// and the medium left consistent (it validates clean, nothing else changed).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "Fixture.h"
#include "app/panelops/PanelOps.h"
#include "cbmfs/Directory.h"
#include "cbmfs/FileOps.h"
#include "cbmfs/Validate.h"
#include "formats/PcFiles.h"
#include "formats/T64Archive.h"
#include "model/BlockList.h"
#include "model/Cvt.h"
#include "model/MemFile.h"
#include "support/Unprivileged.h"
#include "tv/Keys.h"
#include "ui/LeftPanels.h"

namespace {

// Makes a repeatable n-byte pattern. Different seeds give different contents, so a file read back
// can be told from its neighbours. Only the low byte of each value is kept.
std::string Bytes(int n, int seed) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>(i * seed + 3);
  return s;
}

// Gives the names in listing order. The overload reads the directory a panel list shows, whereas
// OnDisk rereads the image file.
std::vector<std::string> Names(const TDirectory* dir) {
  std::vector<std::string> names;
  for (const auto& e : dir->Entries) names.push_back(e->Name);
  return names;
}
std::vector<std::string> Names(const ui::TDirListViewer* list) { return Names(list->Directory.get()); }

// The program's own texts, so the tests read what a user reads. Keys for an operation's
// dialogs are typed after a pause: the operations throw away a key typed ahead of them.
struct PanelOpsTest : MediaPanelFixture {
  PanelOpsTest() {
    // The resource file comes from the build's binary directory. The fixture keeps it open while
    // SetAppResources holds only its raw pointer.
    resources = tv::TResourceFile::Open(KELPTON_BIN_DIR "/kelpton.res");
    ui::SetAppResources(resources.get());
  }
  std::string image() const { return media + "DISK.D64"; }
  // Reads the image file anew, so the result shows what was written, apart from the panel's own
  // copy.
  std::vector<std::string> OnDisk() {
    auto dir = ReadDirectory(ImageMedium(image()));
    std::vector<std::string> names;
    for (const auto& e : dir->Entries) names.push_back(e->Name);
    return names;
  }
  // True when a check-only validation of the image finds nothing.
  bool ValidatesClean() {
    std::vector<ValidationReport> reports;
    return ValidateBlocks(ImageMedium(image()), true, reports) && reports.empty();
  }
  // Focuses and marks every entry with this name. Calls mark in call order, so the marking order
  // follows the calls.
  void MarkByName(ui::TDirListViewer* list, const std::string& name) {
    for (int i = 0; i < list->Range; ++i) {
      if (list->Directory->Entries.At(static_cast<std::size_t>(i)).Name == name) {
        list->FocusItem(i);
        list->SelectItem(i);
      }
    }
  }
  // Only moves the cursor. With nothing marked, the operations act on the focused entry.
  void FocusByName(ui::TDirListViewer* list, const std::string& name) {
    for (int i = 0; i < list->Range; ++i)
      if (list->Directory->Entries.At(static_cast<std::size_t>(i)).Name == name) list->FocusItem(i);
  }
};

// The files hold 600, 300 and 100 bytes; deleting ONE and THREE frees their 3 and 1 blocks.
TEST_F(PanelOpsTest, DeletingTwoMarkedImageFilesAfterConfirmation) {
  OnImage("ONE", Bytes(600, 1));
  OnImage("TWO", Bytes(300, 2));
  OnImage("THREE", Bytes(100, 3));
  auto* d64 = OpenD64();
  const std::int32_t freeBefore = d64->DirList->Directory->BlocksFree;
  MarkByName(d64->DirList, "ONE");
  MarkByName(d64->DirList, "THREE");
  // ShowDialog 1 brings up the confirmation, and the Enter typed after the pause answers it.
  Config().ShowDialog = 1;
  screen->PushPause();
  screen->PushKey(tv::kbEnter);  // OK in the confirmation
  DeleteFiles(panels, MediumKind::Image);
  EXPECT_EQ(OnDisk(), (std::vector<std::string>{"TWO"}));
  EXPECT_EQ(Names(d64->DirList), (std::vector<std::string>{"TWO"}));
  // The panel's free count and the image's free count must agree after the delete.
  EXPECT_EQ(d64->DirList->Directory->BlocksFree, freeBefore + 3 + 1);
  EXPECT_EQ(ReadDirectory(ImageMedium(image()))->BlocksFree, freeBefore + 3 + 1);
  EXPECT_TRUE(ValidatesClean());
  // Deleted files leave no marks behind.
  EXPECT_EQ(d64->DirList->MarkCount, 0);
}

// Esc in the confirmation cancels, so the image and the panel list stay as they were.
TEST_F(PanelOpsTest, CancelledConfirmationDeletesNothing) {
  OnImage("ONE", Bytes(10, 1));
  auto* d64 = OpenD64();
  Config().ShowDialog = 1;
  screen->PushPause();
  screen->PushKey(tv::kbEsc);
  DeleteFiles(panels, MediumKind::Image);
  EXPECT_EQ(OnDisk(), (std::vector<std::string>{"ONE"}));
  EXPECT_EQ(Names(d64->DirList), (std::vector<std::string>{"ONE"}));
}

TEST_F(PanelOpsTest, ALockedFileStaysAndTheOthersGo) {
  OnImage("A", Bytes(10, 1));
  OnImage("LOCKED", Bytes(10, 2));
  OnImage("C", Bytes(10, 3));
  {
    // The lock is written into the image before the panel opens, so the listing the panel reads
    // already carries it.
    auto dir = ReadDirectory(ImageMedium(image()));
    SetFileType(dir->Entries.At(1), ImageMedium(image()), ftype::Prg, eflag::Locked);
  }
  auto* d64 = OpenD64();
  // All three files are marked. The delete goes on past the locked file after its message, which
  // the single Enter closes.
  d64->DirList->MarkAll();
  screen->PushPause();
  screen->PushKey(tv::kbEnter);  // closes the message about the locked file
  DeleteFiles(panels, MediumKind::Image);
  EXPECT_EQ(OnDisk(), (std::vector<std::string>{"LOCKED"}));
  EXPECT_EQ(Names(d64->DirList), (std::vector<std::string>{"LOCKED"}));
  EXPECT_EQ(screen->Pending(), 0u);  // the message was shown and answered
}

TEST_F(PanelOpsTest, DeletingOnTheOtherMedia) {
  // Tape: one of two files.
  auto* t64 = OpenT64();
  ASSERT_TRUE(AddToT64(1, DataListFromBytes(Bytes(500, 4)).get(),
                       TDirEntry{.Blocks = 2, .Name = "KEEP", .FileType = ftype::Prg}, media + "TAPE.T64"));
  ASSERT_TRUE(AddToT64(1, DataListFromBytes(Bytes(500, 5)).get(),
                       TDirEntry{.Blocks = 2, .Name = "GONE", .FileType = ftype::Prg}, media + "TAPE.T64"));
  // The tape files were added after the panel opened, so RefreshMedium is needed for the list to
  // show them. GONE is only focused, not marked.
  RefreshMedium(panels, MediumKind::Tape);
  FocusByName(t64->DirList, "GONE");
  DeleteFiles(panels, MediumKind::Tape);
  EXPECT_EQ(Names(t64->DirList), (std::vector<std::string>{"KEEP"}));
  EXPECT_EQ(Names(ReadT64Directory(media + "TAPE.T64").get()), (std::vector<std::string>{"KEEP"}));
  // PC folder: a container and a plain file.
  ASSERT_TRUE(WriteContainer(pcDir, TDirEntry{.Blocks = 1, .Name = "BOXED", .FileType = ftype::Prg},
                             DataListFromBytes(Bytes(40, 6)).get()));
  WriteBytes(pcDir + "plain.prg", Bytes(40, 7));
  WriteBytes(pcDir + "other.seq", Bytes(40, 8));
  auto* pc = Open<ui::TPCPanel>(pcDir);
  MarkByName(pc->List, "BOXED");
  MarkByName(pc->List, "plain.prg");
  DeleteFiles(panels, MediumKind::PcFolder);
  EXPECT_EQ(Names(pc->List), (std::vector<std::string>{"..", "other.seq"}));
  EXPECT_FALSE(std::filesystem::exists(pcDir + "plain.prg"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(pcDir), {}), 1);
  // Memory.
  MemoryFiles() = std::make_unique<TMemFile>(TDirEntry{.Blocks = 1, .Name = "M1", .FileType = ftype::Prg},
                                             DataListFromBytes("x"));
  MemoryFiles()->Next = std::make_unique<TMemFile>(
      TDirEntry{.Blocks = 1, .Name = "M2", .FileType = ftype::Prg}, DataListFromBytes("y"));
  auto* mem = Open<ui::TMemoryPanel>();
  FocusByName(mem->List, "M1");
  DeleteFiles(panels, MediumKind::Memory);
  EXPECT_EQ(Names(mem->List), (std::vector<std::string>{"M2"}));
  ASSERT_NE(MemoryFiles(), nullptr);
  EXPECT_EQ(MemoryFiles()->Entry->Name, "M2");
  EXPECT_EQ(MemoryFiles()->Next, nullptr);
}

// The archive's slots move up after a delete; the files still listed are renamed, retyped
// and read as themselves afterwards.
TEST_F(PanelOpsTest, AfterADeleteOnTheTapeTheOtherFilesAreStillThemselves) {
  const std::string tape = media + "TAPE.T64";
  auto* t64 = OpenT64();
  // Three 300-byte files in consecutive slots. After FILE1 is deleted, FILE3 sits at index 1 and
  // must still read back as its own bytes.
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(AddToT64(1, DataListFromBytes(Bytes(300, i)).get(),
                         TDirEntry{.Blocks = 2, .Name = "FILE" + std::to_string(i), .FileType = ftype::Prg},
                         tape));
  }
  RefreshMedium(panels, MediumKind::Tape);
  FocusByName(t64->DirList, "FILE1");
  DeleteFiles(panels, MediumKind::Tape);
  ASSERT_EQ(Names(t64->DirList), (std::vector<std::string>{"FILE2", "FILE3"}));

  FocusByName(t64->DirList, "FILE3");
  TBlockList data = ReadT64File(t64->DirList->Directory->Entries.At(1), tape);
  ASSERT_TRUE(data);
  EXPECT_EQ(BytesFromDataList(data.get()), Bytes(300, 3));
  screen->PushPause();
  // The rename dialog takes "last" and stores it upper-cased as LAST, which the next FocusByName
  // finds.
  screen->PushText("last");
  screen->PushKey(tv::kbEnter);
  RenameFiles(panels, MediumKind::Tape);
  FocusByName(t64->DirList, "LAST");
  screen->PushPause();
  screen->PushKey(tv::kbDown);   // PRG to SEQ
  screen->PushKey(tv::kbEnter);
  ChangeFileType(panels, MediumKind::Tape);
  // Both dialogs used up their keys.
  EXPECT_EQ(screen->Pending(), 0u);
  // Reading the archive again checks the file itself, not the panel: FILE2 is untouched and LAST
  // is retyped to SEQ.
  auto dir = ReadT64Directory(tape);
  ASSERT_EQ(dir->Entries.Count(), 2u);
  EXPECT_EQ(dir->Entries.At(0).Name, "FILE2");
  EXPECT_EQ(dir->Entries.At(0).FileType, ftype::Prg);
  EXPECT_EQ(dir->Entries.At(1).Name, "LAST");
  EXPECT_EQ(dir->Entries.At(1).FileType, ftype::Seq);
}

TEST_F(PanelOpsTest, DeletingOnTheDrive) {
  const std::string drive = temp.Path("drive.d64");
  WriteBytes(drive, EmptyImageBytes(0, "DRIVE"));
  for (const char* name : {"FIRST", "SECOND"}) {
    TDirEntry e{.Blocks = 2, .Name = name, .FileType = ftype::Prg};
    // The files are written into the image file directly, before the drive is switched on with it.
    ASSERT_TRUE(WriteEntryData({MediumKind::Image, drive}, e, DataListFromBytes(Bytes(400, 9)), 1));
  }
  DriveOn(drive);
  Config().Speed = 2;
  auto* panel = Open<ui::TDrivePanel>(8, 2);
  ASSERT_NE(panel->List, nullptr);
  FocusByName(panel->List, "FIRST");
  // The delete goes through the drive panel. The image file behind the drive is read afterwards to
  // check the result.
  DeleteFiles(panels, MediumKind::Drive);
  EXPECT_EQ(Names(panel->List), (std::vector<std::string>{"SECOND"}));
  EXPECT_EQ(Names(ReadDirectory(ImageMedium(drive)).get()), (std::vector<std::string>{"SECOND"}));
}

TEST_F(PanelOpsTest, AReadOnlyImageOrAVanishedOneSaysSoAndKeepsEverything) {
  OnImage("ONE", Bytes(10, 1));
  auto* d64 = OpenD64();
  const std::string before = ReadBytes(image());
  ::chmod(image().c_str(), 0444);
  OpenToAll(media);
  const int code = RunUnprivileged([&] {
    // FreezeAtEnd keeps the last screen, so Shows can still find the message after the operation
    // returns.
    screen->FreezeAtEnd = true;
    DeleteFiles(panels, MediumKind::Image);
    // The lambda's result, 0 or 1, comes back as code and is checked below.
    return Shows("The target is write-protected.") ? 0 : 1;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadBytes(image()), before);
  EXPECT_EQ(Names(d64->DirList), (std::vector<std::string>{"ONE"}));
  // The image disappears between listing and command.
  std::filesystem::remove(image());
  screen->FreezeAtEnd = true;
  DeleteFiles(panels, MediumKind::Image);
  EXPECT_EQ(Names(d64->DirList), (std::vector<std::string>{"ONE"}));
  EXPECT_FALSE(std::filesystem::exists(image()));
  EXPECT_TRUE(Shows("ONE")) << screen->Dump();
}

// A drive disk that is write-protected and a PC folder the user may not write: the delete is
// refused with a message and every file stays where it was.
TEST_F(PanelOpsTest, AWriteProtectedDriveDiskOrReadOnlyFolderKeepsEveryFile) {
  const std::string drive = temp.Path("drive.d64");
  WriteBytes(drive, EmptyImageBytes(0, "DRIVE"));
  TDirEntry e{.Blocks = 2, .Name = "FIRST", .FileType = ftype::Prg};
  ASSERT_TRUE(WriteEntryData({MediumKind::Image, drive}, e, DataListFromBytes(Bytes(400, 9)), 1));
  const std::string driveBefore = ReadBytes(drive);
  ::chmod(drive.c_str(), 0444);
  DriveOn(drive);
  Config().Speed = 2;
  auto* panel = Open<ui::TDrivePanel>(8, 2);
  ASSERT_NE(panel->List, nullptr);
  WriteBytes(pcDir + "plain.prg", Bytes(40, 7));
  auto* pc = Open<ui::TPCPanel>(pcDir);
  OpenToAll(std::filesystem::path(drive).parent_path());
  ::chmod(pcDir.c_str(), 0555);
  // Each check inside returns its own code, 1 to 3, so a failure shows which step went wrong.
  const int code = RunUnprivileged([&] {
    screen->FreezeAtEnd = true;
    FocusByName(panel->List, "FIRST");
    DeleteFiles(panels, MediumKind::Drive);
    if (!Shows("The target is write-protected.")) return 1;
    MarkByName(pc->List, "plain.prg");
    DeleteFiles(panels, MediumKind::PcFolder);
    if (!std::filesystem::exists(pcDir + "plain.prg")) return 2;
    return Names(pc->List) == std::vector<std::string>{"..", "plain.prg"} ? 0 : 3;
  });
  ::chmod(pcDir.c_str(), 0755);
  EXPECT_EQ(code, 0) << screen->Dump();
  EXPECT_EQ(ReadBytes(drive), driveBefore);
  EXPECT_EQ(Names(panel->List), (std::vector<std::string>{"FIRST"}));
}

TEST_F(PanelOpsTest, DeletingTheImageFileItself) {
  WriteBytes(media + "OTHER.D64", EmptyImageBytes(0, "OTHER"));
  auto* d64 = OpenD64();
  // DeleteContainer removes the image file itself, and the image list's focus moves on to the
  // remaining OTHER.D64.
  DeleteContainer(panels, MediumKind::Image);
  EXPECT_FALSE(std::filesystem::exists(image()));
  EXPECT_EQ(d64->FocusedName(), "OTHER.D64");
}

TEST_F(PanelOpsTest, RenamingOnImageTapePcAndMemory) {
  OnImage("OLD", Bytes(10, 1));
  OnImage("TAKEN", Bytes(10, 2));
  auto* d64 = OpenD64();
  FocusByName(d64->DirList, "OLD");
  screen->PushPause();
  screen->PushText("fresh");
  screen->PushKey(tv::kbEnter);
  RenameFiles(panels, MediumKind::Image);
  // Image names are upper-cased, so fresh becomes FRESH, and the listing keeps its order.
  EXPECT_EQ(OnDisk(), (std::vector<std::string>{"FRESH", "TAKEN"}));
  EXPECT_EQ(Names(d64->DirList), (std::vector<std::string>{"FRESH", "TAKEN"}));

  ASSERT_TRUE(AddToT64(1, DataListFromBytes(Bytes(50, 4)).get(),
                       TDirEntry{.Blocks = 1, .Name = "TAPEFILE", .FileType = ftype::Prg},
                       media + "TAPE.T64"));
  auto* t64 = OpenT64();
  screen->PushPause();
  screen->PushText("renamed");
  screen->PushKey(tv::kbEnter);
  RenameFiles(panels, MediumKind::Tape);
  EXPECT_EQ(Names(t64->DirList), (std::vector<std::string>{"RENAMED"}));
  auto tape = ReadT64Directory(media + "TAPE.T64");
  ASSERT_EQ(tape->Entries.Count(), 1u);
  // Only the length of RENAMED is compared, not the whole stored tape name.
  EXPECT_EQ(tape->Entries.At(0).Name.substr(0, 7), "RENAMED");

  WriteBytes(pcDir + "game.prg", Bytes(40, 7));
  auto* pc = Open<ui::TPCPanel>(pcDir);
  FocusByName(pc->List, "game.prg");
  screen->PushPause();
  screen->PushText("Game Two.prg");
  screen->PushKey(tv::kbEnter);
  RenameFiles(panels, MediumKind::PcFolder);
  // PC names keep their case and spaces.
  EXPECT_TRUE(std::filesystem::exists(pcDir + "Game Two.prg"));
  EXPECT_FALSE(std::filesystem::exists(pcDir + "game.prg"));

  // A GEOS file in CVT form held in memory carries its new name inside.
  TBlockList data = DataListFromBytes(std::string(300, '\0'));
  std::copy(cvt::kSignature.begin(), cvt::kSignature.end(),
            data->Data.begin() + cvt::kSignatureOffset);
  MemoryFiles() = std::make_unique<TMemFile>(
      TDirEntry{.Blocks = 2, .Name = "GEOSDOC", .FileType = ftype::Usr}, std::move(data));
  auto* mem = Open<ui::TMemoryPanel>();
  screen->PushPause();
  screen->PushText("Letter");
  screen->PushKey(tv::kbEnter);
  RenameFiles(panels, MediumKind::Memory);
  EXPECT_EQ(Names(mem->List), (std::vector<std::string>{"Letter"}));
  EXPECT_EQ(MemoryFiles()->Entry->Name, "Letter");
  const auto* inside = MemoryFiles()->Data->Data.data() + cvt::kName;
  EXPECT_EQ(std::string(inside, inside + 6), "Letter");
  EXPECT_EQ(inside[6], 0xA0);
  EXPECT_EQ(inside[15], 0xA0);
}

TEST_F(PanelOpsTest, ANameTakenOnTheImageIsRefusedAndChangesNothing) {
  OnImage("OLD", Bytes(10, 1));
  OnImage("TAKEN", Bytes(10, 2));
  auto* d64 = OpenD64();
  FocusByName(d64->DirList, "OLD");
  const std::string before = ReadBytes(image());
  screen->PushPause();
  // After upper-casing, "taken" clashes with TAKEN. The message shows, and neither the image bytes
  // nor the listing change.
  screen->PushText("taken");
  screen->PushKey(tv::kbEnter);
  screen->FreezeAtEnd = true;
  RenameFiles(panels, MediumKind::Image);
  EXPECT_TRUE(Shows("A file of that name exists already.")) << screen->Dump();
  EXPECT_EQ(ReadBytes(image()), before);
  EXPECT_EQ(Names(d64->DirList), (std::vector<std::string>{"OLD", "TAKEN"}));
}

TEST_F(PanelOpsTest, RenamingTheImageFileAndItsDiskName) {
  OnImage("FILE", Bytes(10, 1));
  WriteBytes(media + "BUSY.D64", EmptyImageBytes(0, "BUSY"));
  auto* d64 = OpenD64();
  // File name "work", disk name "tools": the panel follows the image to its new name.
  screen->PushPause();
  // Ctrl-Y clears the field before typing. The first field is the file name, whose .D64 extension
  // is kept; the second is the disk name, stored upper-cased.
  screen->PushKey(tv::kbCtrlY);
  screen->PushText("work");
  screen->PushKey(tv::kbEnter);
  screen->PushKey(tv::kbCtrlY);
  screen->PushText("tools");
  screen->PushKey(tv::kbEnter);
  RenameMedium(panels, MediumKind::Image);
  EXPECT_FALSE(std::filesystem::exists(image()));
  ASSERT_TRUE(std::filesystem::exists(media + "work.D64"));
  EXPECT_EQ(d64->FocusedName(), "work.D64");
  EXPECT_EQ(ReadDirectory(ImageMedium(media + "work.D64"))->Header.substr(0, 5), "TOOLS");
  // A file name that exists: the message, the old file name, the new disk name still applied.
  screen->PushPause();
  // BUSY.D64 exists, so renaming the file fails with a message. Tab moves on to the disk name,
  // which is still written, as AGAIN, while BUSY.D64 keeps its own header.
  screen->PushKey(tv::kbCtrlY);
  screen->PushText("BUSY");
  screen->PushKey(tv::kbTab);
  screen->PushKey(tv::kbCtrlY);
  screen->PushText("again");
  screen->PushKey(tv::kbEnter);
  screen->PushPause();
  screen->PushKey(tv::kbEnter);  // closes the message
  RenameMedium(panels, MediumKind::Image);
  EXPECT_TRUE(std::filesystem::exists(media + "work.D64"));
  EXPECT_EQ(ReadDirectory(ImageMedium(media + "work.D64"))->Header.substr(0, 5), "AGAIN");
  EXPECT_EQ(ReadDirectory(ImageMedium(media + "BUSY.D64"))->Header.substr(0, 4), "BUSY");
  EXPECT_EQ(screen->Pending(), 0u);
}

TEST_F(PanelOpsTest, FileTypeAndLockOnTheImageTypeOnlyOnTheTapeFrozenRefused) {
  OnImage("PROG", Bytes(10, 1));
  auto* d64 = OpenD64();
  screen->PushPause();
  screen->PushKey(tv::kbDown);   // SEQ
  // Tab moves from the type list to the lock box, which the space then ticks.
  screen->PushKey(tv::kbTab);
  screen->PushText(" ");         // locked
  screen->PushKey(tv::kbEnter);
  ChangeFileType(panels, MediumKind::Image);
  auto dir = ReadDirectory(ImageMedium(image()));
  EXPECT_EQ(dir->Entries.At(0).FileType, ftype::Seq);
  EXPECT_EQ(dir->Entries.At(0).Flags & eflag::Locked, eflag::Locked);
  // The panel's entry is updated along with the image.
  EXPECT_EQ(d64->DirList->Directory->Entries.At(0).FileType, ftype::Seq);

  ASSERT_TRUE(AddToT64(1, DataListFromBytes(Bytes(50, 4)).get(),
                       TDirEntry{.Blocks = 1, .Name = "TAPEFILE", .FileType = ftype::Prg},
                       media + "TAPE.T64"));
  auto* t64 = OpenT64();
  screen->PushPause();
  screen->PushKey(tv::kbDown);
  screen->PushKey(tv::kbTab);    // the lock box is hidden: Tab reaches a button
  screen->PushText(" ");
  screen->PushKey(tv::kbEnter);
  ChangeFileType(panels, MediumKind::Tape);
  auto tape = ReadT64Directory(media + "TAPE.T64");
  EXPECT_EQ(tape->Entries.At(0).FileType, ftype::Seq);
  // Nothing locks a tape file, so its flag stays clear.
  EXPECT_EQ(tape->Entries.At(0).Flags & eflag::Locked, 0);
  EXPECT_EQ(t64->DirList->Directory->Entries.At(0).FileType, ftype::Seq);

  MemoryFiles() = std::make_unique<TMemFile>(
      TDirEntry{.Blocks = 1, .Name = "SNAPSHOT", .FileType = ftype::Frozen}, DataListFromBytes("x"));
  Open<ui::TMemoryPanel>();
  screen->FreezeAtEnd = true;
  // A FRO file's type cannot be changed: the message shows and the entry keeps Frozen.
  ChangeFileType(panels, MediumKind::Memory);
  EXPECT_TRUE(Shows("The type of a FRO file cannot be")) << screen->Dump();
  EXPECT_EQ(MemoryFiles()->Entry->FileType, ftype::Frozen);
}

TEST_F(PanelOpsTest, ValidatingACrossLinkedImageReportsAndRepairs) {
  // FIRST and SECOND hold 600 bytes each and COUNT holds 1200. The directory sector at track 18,
  // sector 1 is patched in the image bytes before the panel reads it.
  OnImage("FIRST", Bytes(600, 1));
  OnImage("SECOND", Bytes(600, 2));
  OnImage("COUNT", Bytes(1200, 3));
  {
    std::string img = ReadBytes(image());
    std::uint8_t* slots = BlockAt(img, 18, 1);
    // Slots are 32 bytes apart, so offsets 32 and 64 reach the second and third entries.
    slots[32 + 3] = slots[3];  // SECOND starts inside FIRST
    slots[32 + 4] = slots[4];
    slots[64 + 0x1E] = 9;      // COUNT says 9 blocks, has 5
    WriteBytes(image(), img);
  }
  OpenD64();
  screen->FreezeAtEnd = true;
  // ValidateMedium both reports and repairs: COUNT's entry is set to its 5 counted blocks.
  ValidateMedium(panels, MediumKind::Image);
  // SECOND's chain ends at the shared block, so its count is wrong too.
  EXPECT_TRUE(Shows("Validation: 3 findings")) << screen->Dump();
  EXPECT_TRUE(Shows("File 2 (SECOND): a block also belongs to file 1 (FIRST)"));
  EXPECT_TRUE(Shows("File 2 (SECOND): 3 blocks in the entry, 0 counted"));
  EXPECT_TRUE(Shows("File 3 (COUNT): 9 blocks in the entry, 5 counted"));
  auto dir = ReadDirectory(ImageMedium(image()));
  EXPECT_EQ(dir->Entries.At(2).Blocks, 5);
  // Repaired: a second, check-only run finds only the shared start again, nothing else.
  std::vector<ValidationReport> reports;
  ASSERT_TRUE(ValidateBlocks(ImageMedium(image()), true, reports));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].kind, ValidationReport::Kind::SharedBlock);
}

TEST_F(PanelOpsTest, ValidatingATapeRunsItsCheckAndWipingKeepsTheFiles) {
  ASSERT_TRUE(AddToT64(1, DataListFromBytes(Bytes(50, 4)).get(),
                       TDirEntry{.Blocks = 1, .Name = "TAPEFILE", .FileType = ftype::Prg},
                       media + "TAPE.T64"));
  {
    // A wrong end address that the check corrects.
    std::string t = ReadBytes(media + "TAPE.T64");
    // Byte 64 + 4 of the archive is patched. The check must change it, and the file's 50 bytes
    // must still read back.
    t[64 + 4] = 0x7F;
    WriteBytes(media + "TAPE.T64", t);
  }
  OpenT64();
  ValidateMedium(panels, MediumKind::Tape);
  const std::string checked = ReadBytes(media + "TAPE.T64");
  EXPECT_NE(static_cast<std::uint8_t>(checked[64 + 4]), 0x7F);
  EXPECT_EQ(ReadBack(MediumKind::Tape, "TAPEFILE"), Bytes(50, 4));

  OnImage("KEEP", Bytes(700, 5));
  OnImage("ALSO", Bytes(100, 6));
  OpenD64();
  // Wipes the image the D64 panel has selected. Both files read back whole and the image
  // validates.
  WipeSelectedImage(panels);
  EXPECT_EQ(ReadBack(MediumKind::Image, "KEEP"), Bytes(700, 5));
  EXPECT_EQ(ReadBack(MediumKind::Image, "ALSO"), Bytes(100, 6));
  EXPECT_TRUE(ValidatesClean());
}

}  // namespace
