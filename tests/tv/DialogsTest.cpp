// The standard dialogs: the file dialog walking folders with case-insensitive wildcards and
// the two places, the change-directory dialog, the help viewer, and objects built from the
// sample resource file.
#include <gtest/gtest.h>

#include <filesystem>

#include "Harness.h"
#include "support/TempDir.h"
#include "tv/Desktop.h"
#include "tv/FileDialog.h"
#include "tv/HelpViewer.h"
#include "tv/Keys.h"
#include "tv/Menu.h"
#include "tv/Resource.h"

namespace {
using namespace tv;

std::vector<std::string> Names(const std::vector<TFileEntry>& entries) {
  std::vector<std::string> v;
  for (const TFileEntry& e : entries) v.push_back(e.Name);
  return v;
}

void Touch(const std::string& path) { std::filesystem::create_directories(path); }
void Write(const std::string& path) { std::FILE* f = std::fopen(path.c_str(), "w"); if (f) std::fclose(f); }

TEST(Dialogs, WildcardsIgnoreCase) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  for (const Case& c : std::vector<Case>{{"*.d64", "GAME.D64", true},
                                         {"*.d64", "game.d64", true},
                                         {"*.d64", "game.d71", false},
                                         {"g?me*", "GAME.PRG", true},
                                         {"*", "", true},
                                         {"*.p??", "X.P00", true},
                                         {"a*b*c", "aXbYbZc", true},
                                         {"a*b*c", "aXbYbZ", false}}) {
    EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
  }
  EXPECT_EQ(NormalizeDir("/a/b/", "../c/./d"), "/a/c/d/");
  EXPECT_EQ(NormalizeDir("/a/", "/../x"), "/x/");
}

TEST(Dialogs, FileDialogWalksFolders) {
  TempDir tmp;
  Touch(tmp.Path("sub"));
  Touch(tmp.Path("Other"));
  Write(tmp.Path("top.D64"));
  Write(tmp.Path("note.txt"));
  Write(tmp.Path("sub/GAME.d64"));
  std::string root = tmp.Root() + "/";

  Harness h;
  auto d = std::make_unique<TFileDialog>("*.d64", "Open", "~N~ame", "~O~pen", 800);
  TFileDialog* fd = d.get();
  fd->SetDirectory(root);
  EXPECT_EQ(Names(fd->Files->Entries()),
            (std::vector<std::string>{"../", "top.D64", "Other/", "sub/"}));
  // Into "sub/" with the list: Tab to it, down three, Enter.
  h.screen->PushKey(kbTab);
  for (int i = 0; i < 3; ++i) h.screen->PushKey(kbDown);
  h.screen->PushKey(kbEnter);
  h.screen->PushPause();
  // Back up with "../" (the first entry), then a pattern typed into the name.
  h.screen->PushKey(kbEnter);
  h.screen->PushKey(kbShiftTab);
  h.screen->PushText("*.TXT");
  h.screen->PushKey(kbEnter);
  // Then a file typed by a path relative to the folder shown: the dialog ends with 800.
  h.screen->PushText("sub/GAME.d64");
  h.screen->PushKey(kbEnter);
  auto* raw = d.release();
  std::unique_ptr<TView> owned(raw);
  std::uint16_t r = TProgram::DeskTop->ExecView(owned);
  EXPECT_EQ(r, 800);
  EXPECT_EQ(fd->Wildcard, "*.TXT");
  EXPECT_EQ(fd->Directory, root);
  EXPECT_EQ(fd->GetFileName(), root + "sub/GAME.d64");
}

TEST(Dialogs, FileDialogListsThePlacesAtTheRootAndForMissingFolders) {
  Harness h;
  TFileDialog d("*", "Open", "", "", cmOK);
  d.SetDirectory("/");
  auto names = Names(d.Files->Entries());
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names[names.size() - 2], "(-/-)");
  EXPECT_EQ(names.back(), "(-~-)");
  EXPECT_NE(names.front(), "../");
  d.SetDirectory("/no/such/folder/");
  EXPECT_EQ(Names(d.Files->Entries()), (std::vector<std::string>{"(-/-)", "(-~-)"}));
  EXPECT_EQ(d.Files->Entries().back().Target, HomeDirectory());
}

TEST(Dialogs, ChangeDirectoryDialogShowsTheChainAndGoesDown) {
  TempDir tmp;
  Touch(tmp.Path("alpha"));
  Touch(tmp.Path("beta"));
  std::string root = tmp.Root() + "/";
  Harness h;
  TChDirDialog d("Change directory");
  d.SetDirectory(root);
  const auto& e = d.DirList->Entries();
  ASSERT_GE(e.size(), 5u);
  EXPECT_EQ(e[0].Name, "/");
  EXPECT_EQ(e[static_cast<std::size_t>(d.DirList->Focused)].Target, root);  // the folder itself
  std::size_t alpha = static_cast<std::size_t>(d.DirList->Focused) + 1;
  EXPECT_EQ(e[alpha].Target, root + "alpha/");
  EXPECT_EQ(e[alpha].Name.size() - 5, e[alpha - 1].Name.find_first_not_of(' ') + 2);  // indented
  d.DirList->FocusItem(static_cast<int>(alpha));
  TEvent ev = TEvent::Command(evBroadcast, cmDirSelection, d.DirList);
  d.HandleEvent(ev);
  EXPECT_EQ(d.Directory, root + "alpha/");
  EXPECT_EQ(d.DirInput->Data(), root + "alpha/");
  EXPECT_TRUE(d.Valid(cmOK));
}

TEST(Dialogs, HelpViewerFollowsCrossReferences) {
  auto file = THelpFile::Open(KELPTON_BIN_DIR "/tvsample.hlp");
  ASSERT_NE(file, nullptr);
  Harness h;
  auto w = std::make_unique<THelpWindow>(file.get(), 2000);
  THelpViewer* v = w->Viewer;
  EXPECT_EQ(v->TopicTitle(), "Dialogs");
  EXPECT_EQ(w->GetTitle(40), "Help: Dialogs");
  h.screen->PushKey(kbEnter);      // the only reference: Menus
  h.screen->PushKey(kbBack);       // back to Dialogs
  h.screen->PushKey(kbBack);       // nothing further back
  h.screen->PushPause();
  h.screen->PushKey(kbEnter);      // Menus again
  h.screen->PushKey(kbEnter);      // its reference: Contents
  h.screen->PushKey(kbTab);        // second reference of Contents: Dialogs
  h.screen->FreezeAtEnd = true;
  TProgram::Application->ExecView(w);
  EXPECT_EQ(v->Context(), 0);
  EXPECT_EQ(v->Selected(), 1);
  TPoint dialogs = h.screen->Find("Dialogs");
  ASSERT_NE(dialogs, TPoint(-1, -1));
  EXPECT_EQ(h.screen->AttrAt(dialogs.X, dialogs.Y), 0x13);  // the selected reference
  TPoint menus = h.screen->Find("Menus");
  EXPECT_EQ(h.screen->AttrAt(menus.X, menus.Y), 0x71);      // another reference
  EXPECT_EQ(file->GetTopic(4242)->Context, 0);  // unknown contexts show the first topic
}

TEST(Dialogs, ObjectsFromTheSampleResourceFile) {
  auto res = TResourceFile::Open(KELPTON_BIN_DIR "/tvsample.res");
  ASSERT_NE(res, nullptr);
  EXPECT_EQ(TResourceFile::Open(KELPTON_BIN_DIR "/tvsample.hlp"), nullptr);  // not resources
  Harness h;
  auto menu = res->GetMenu("Menu0");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(FindMenuCommand(*menu, 101)->Name, "~D~eep");
  auto about = res->GetDialog("AboutBox");
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->HelpCtx, 5);
  h.screen->PushKey(AltCodeOf('n'));  // the label focuses the input line
  h.screen->PushText("Z");
  h.screen->PushKey(kbEnter);
  TDialog* dp = about.get();
  EXPECT_EQ(TProgram::DeskTop->ExecView(about), cmOK);
  auto* input = dynamic_cast<TInputLine*>(dp->Current);
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->Data(), "Z");
  auto save = res->GetFileDialog("SaveAs");
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->Wildcard, "*.d64");
  EXPECT_EQ(save->OkCommand, 800);
  EXPECT_EQ(save->HelpCtx, 300);
  auto chdir = res->GetChDirDialog("ChangeDir");
  ASSERT_NE(chdir, nullptr);
  EXPECT_EQ(chdir->Title, "Change directory");
}

}  // namespace
