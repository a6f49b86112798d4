// The undelete window, the directory editor and the catalogue commands in the running shell:
// keys in, files and screens out.
#include <filesystem>

#include "ShellFixture.h"
#include "app/catalogue/CatalogueCommands.h"
#include "app/shell/Commands.h"
#include "cbmfs/Directory.h"
#include "cbmfs/FileOps.h"
#include "formats/FileData.h"
#include "formats/T64Archive.h"
#include "model/BlockList.h"
#include "model/FileType.h"
#include "platform/Status.h"
#include "tv/Keys.h"
#include "tv/View.h"
#include "ui/DirEditDialog.h"

namespace {

class DirectoryShellTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    PrepareMediaFolders();
    for (const char* name : {"ALPHA", "BETA", "GAMMA"}) Write(name, 600);
  }
  std::string image = dir.Path("d64/work.d64");
  void Write(const std::string& name, std::size_t size) {
    TBlockList data = DataListFromBytes(std::string(size, name[0]));
    TDirEntry entry{.Blocks = static_cast<std::int16_t>(ChainLength(data.get())),
                    .Name = name,
                    .FileType = ftype::Prg};
    WriteFile(data.get(), entry, ImageMedium(image));
    ASSERT_EQ(GetStatus(), 0);
  }
  void Delete(const std::string& name) {
    auto listing = ReadDirectory(ImageMedium(image));
    for (const auto& e : listing->Entries) {
      if (e->Name == name) DeleteFile(*e, ImageMedium(image));
    }
    ASSERT_EQ(GetStatus(), 0);
  }
  std::string Names() {
    std::string s;
    auto listing = ReadDirectory(ImageMedium(image));
    for (const auto& e : listing->Entries) s += e->Name + " ";
    return s;
  }
  void ShiftKey(std::uint16_t code) {
    script.push_back([=](tv::HeadlessBackend& b) { b.PushKey(code, tv::kbShift); });
  }
  void OpenImage() {
    Command(shell::cmOpenImagePanel);
    Key(tv::kbDown);  // the cursor onto work.d64 loads its listing
  }
};

TEST_F(DirectoryShellTest, UndeleteWindowRestoresTheMarkedFiles) {
  Delete("ALPHA");
  Delete("GAMMA");
  OpenImage();
  Command(shell::cmImageUndelete);
  Key(tv::kbEnter);  // mark ALPHA
  Key(tv::kbDown);
  Key(tv::kbEnter);  // and GAMMA
  Command(tv::cmOK);
  Command(shell::cmImageUndelete);  // again: nothing left to list
  Start();
  RunToEnd();
  EXPECT_EQ(Names(), "ALPHA BETA GAMMA ");
  TBlockList data = ReadFile(*ReadDirectory(ImageMedium(image))->Entries.At(2).Copy(), ImageMedium(image));
  EXPECT_EQ(BytesFromDataList(data.get()), std::string(600, 'G'));
  EXPECT_NE(screen->Find("Undelete").X, -1) << screen->Dump();
  EXPECT_EQ(screen->Find("ALPHA").X, screen->Find("BETA").X) << screen->Dump();  // the panel re-read
}

TEST_F(DirectoryShellTest, UndeleteWindowListsTheScratchedFiles) {
  Delete("BETA");
  OpenImage();
  Command(shell::cmImageUndelete);
  Start();
  app->Dispatch(shell::cmOpenImagePanel);
  EXPECT_TRUE(tv::TView::CommandEnabled(shell::cmImageUndelete));
  EXPECT_TRUE(tv::TView::CommandEnabled(shell::cmImageEditDirectory));
  RunToEnd();
  const tv::TPoint title = screen->Find("Undelete");
  ASSERT_NE(title.X, -1) << screen->Dump();
  const tv::TPoint listed = screen->Find("BETA");
  EXPECT_GT(listed.Y, title.Y) << screen->Dump();
  EXPECT_NE(screen->Find("PRG").X, -1) << screen->Dump();
  EXPECT_EQ(Names(), "ALPHA GAMMA ");  // the window was cancelled at the end
}

TEST_F(DirectoryShellTest, FileWhoseBlocksWereReusedIsNamedAndStaysScratched) {
  Delete("BETA");
  Delete("ALPHA");
  Write("NEW", 1500);  // ALPHA's slot, ALPHA's blocks and some of BETA's
  const std::string before = ReadBytes(image);
  OpenImage();
  Command(shell::cmImageUndelete);
  Command(tv::cmOK);
  Start();
  RunToEnd();
  EXPECT_NE(screen->Find("BETA cannot be restored.").X, -1) << screen->Dump();
  EXPECT_TRUE(ReadBytes(image) == before);
}

TEST_F(DirectoryShellTest, DirectoryEditorWritesOnlyWhenSaved) {
  OpenImage();
  Command(shell::cmImageEditDirectory);
  ShiftKey(tv::kbDown);  // ALPHA below BETA
  Key(tv::kbIns);        // a separator above ALPHA
  Command(tv::cmCancel);
  Start();
  RunToEnd();
  EXPECT_EQ(Names(), "ALPHA BETA GAMMA ");

  app.reset();
  script.clear();
  OpenImage();
  Command(shell::cmImageEditDirectory);
  ShiftKey(tv::kbDown);
  Key(tv::kbIns);
  Key(tv::kbDel);  // a separator can go again
  Key(tv::kbIns);
  Command(tv::cmOK);
  Start();
  RunToEnd();
  EXPECT_EQ(Names(), "BETA ---------------- ALPHA GAMMA ");

  app.reset();
  script.clear();
  OpenImage();
  Command(shell::cmImageEditDirectory);
  Key(tv::kbDel);            // BETA has blocks: refused
  Key(tv::kbEnter);          // the message box
  Command(ui::cmDirSort);    // by name, ascending
  Key(tv::kbEnter);
  Command(tv::cmOK);
  Start();
  RunToEnd();
  EXPECT_EQ(Names(), "---------------- ALPHA BETA GAMMA ");
}

TEST_F(DirectoryShellTest, TapeDirectoryEditor) {
  const std::string tape = dir.Path("d64/a.t64");
  ASSERT_TRUE(CreateT64(tape));
  for (const char* name : {"ONE", "TWO"}) {
    TBlockList data = FileDataFromBytes(std::string("\x01\x08", 2) + std::string(300, name[0]));
    ASSERT_TRUE(AddToT64(1, data.get(), TDirEntry{.Name = name, .FileType = ftype::Prg}, tape));
  }
  Command(shell::cmOpenTapePanel);
  Key(tv::kbDown);
  Command(shell::cmTapeEditDirectory);
  ShiftKey(tv::kbDown);
  Command(tv::cmOK);
  Start();
  RunToEnd();
  std::string names;
  auto listing = ReadT64Directory(tape);
  for (const auto& e : listing->Entries) names += e->Name + " ";
  EXPECT_EQ(names, "TWO ONE ");

  // The archive has 30 slots: 28 separators fill it, the 29th is refused with a message; the
  // editor ends unsaved and writes nothing.
  const std::string before = ReadBytes(tape);
  app.reset();
  script.clear();
  Command(shell::cmOpenTapePanel);
  Key(tv::kbDown);
  Command(shell::cmTapeEditDirectory);
  for (int i = 0; i < 29; ++i) Key(tv::kbIns);
  Start();
  RunToEnd();
  EXPECT_NE(screen->Find("The directory is full").X, -1) << screen->Dump();
  EXPECT_TRUE(ReadBytes(tape) == before);
}

TEST_F(DirectoryShellTest, CatalogueGetsFilesAndMedia) {
  WriteBytes(dir.Path("kelpton.cfg"), ReadBytes(dir.Path("kelpton.cfg")) + "ListName=" +
                                          dir.Path("cat.lst") + "\nSortList=5\n");
  WriteBytes(dir.Path("cat.lst"), "");  // a catalogue that does not exist yet is not taken
  OpenImage();
  Command(shell::cmImageAddToList);
  Command(tv::cmNo);  // all files
  Command(shell::cmImageAddToList);
  Command(tv::cmYes);  // the selection: nothing marked, so the focused file
  Command(shell::cmImageAddMedium);
  Key(tv::kbEnter);  // the name as the box proposes it
  Command(shell::cmShowList);
  Start();
  RunToEnd();
  const std::string list = ReadBytes(dir.Path("cat.lst"));
  EXPECT_EQ(list,
            "ALPHA             PRG     3  work.d64\r\n"
            "BETA              PRG     3  work.d64\r\n"
            "GAMMA             PRG     3  work.d64\r\n"
            "ALPHA             PRG     3  work.d64\r\n"
            "TEST                      0  work.d64\r\n");
  EXPECT_NE(screen->Find("GAMMA             PRG").X, -1) << screen->Dump();  // the text view
}

TEST_F(DirectoryShellTest, ChoosingTheCatalogueFile) {
  EXPECT_EQ(catalogue::CatalogueFileName("/x/OLDLIST"), "/x/OLDLIST.LST");
  EXPECT_EQ(catalogue::CatalogueFileName("/x/OLD.CAT"), "/x/OLD.CAT");
  EXPECT_EQ(catalogue::CatalogueFileName("/x.y/OLD"), "/x.y/OLD.LST");
  Command(shell::cmChooseList);
  Key(tv::kbCtrlY);
  Type("OLDLIST");
  Key(tv::kbEnter);
  Start();
  RunToEnd();
  EXPECT_EQ(config->ListName, dir.Path("OLDLIST.LST"));
}

TEST_F(DirectoryShellTest, FolderCommandsMoveThePanels) {
  std::filesystem::create_directory(dir.Path("d64/more"));
  WriteBytes(dir.Path("d64/more/other.d64"), EmptyImageBytes());
  Command(shell::cmOpenImagePanel);
  Command(shell::cmOpenPcPanel);
  Command(shell::cmChangeImageDir);
  Key(tv::kbCtrlY);
  Type(dir.Path("d64/more"));
  Key(tv::kbEnter);
  Command(shell::cmCreatePcDir);
  Type("NEWDIR");
  Key(tv::kbEnter);
  Start();
  RunToEnd();
  EXPECT_EQ(config->PathVirt, dir.Path("d64/more/"));
  EXPECT_NE(screen->Find("other.d64").X, -1) << screen->Dump();
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path("pc/NEWDIR")));
  EXPECT_NE(screen->Find("NEWDIR").X, -1) << screen->Dump();
}

}  // namespace
