// The standard file dialog and change-directory dialog over POSIX paths. Directories are shown
// with a trailing "/"; "../" goes up. At the root, and instead of the listing when a folder
// cannot be read, two places are listed so the user can always get out: "(-/-)" the root and
// "(-~-)" the home folder. Wildcards match without regard to case ("*.d64" finds GAME.D64).
#pragma once

#include <string>
#include <vector>

#include "tv/InputLine.h"
#include "tv/ListViewer.h"
#include "tv/StaticText.h"
#include "tv/Window.h"

namespace tv {

// "*" any run, "?" one character; case-insensitive for ASCII.
bool WildcardMatch(const std::string& pattern, const std::string& name);
// The home folder ($HOME, else "/"), ending with "/".
std::string HomeDirectory();
// Makes `path` absolute against `base`, resolves "." and "..", ends folders with "/".
std::string NormalizeDir(const std::string& base, const std::string& path);

struct TFileEntry {
  std::string Name;  // as shown, "name/" for folders
  bool IsDir = false;
  std::string Target;  // for folders: the absolute folder it leads to
};

class TFileList : public TListViewer {
 public:
  TFileList(const TRect& bounds, TScrollBar* vScrollBar);
  // Reads `dir` (absolute, ending with "/") with `wildcard`; false when it cannot be read.
  bool ReadDirectory(const std::string& dir, const std::string& wildcard);
  const std::vector<TFileEntry>& Entries() const { return entries_; }
  std::string GetText(int item, int maxLen) override;
  void FocusItem(int item) override;
  void SelectItem(int item) override;

 private:
  std::vector<TFileEntry> entries_;
};

class TFileDialog : public TDialog {
 public:
  TFileDialog(std::string wildcard, std::string title, std::string inputLabel,
              std::string okLabel, std::uint16_t okCommand);

  std::string Directory;  // absolute, ends with "/"
  std::string Wildcard;
  std::uint16_t OkCommand;
  TInputLine* FileName = nullptr;
  TFileList* Files = nullptr;
  TStaticText* Info = nullptr;

  void SetDirectory(const std::string& dir);
  // The chosen file as an absolute path.
  std::string GetFileName() const;
  void HandleEvent(TEvent& event) override;
  bool Valid(std::uint16_t command) override;

 private:
  void Refresh();
};

class TDirListBox : public TListViewer {
 public:
  TDirListBox(const TRect& bounds, TScrollBar* vScrollBar);
  void NewDirectory(const std::string& dir);
  const std::vector<TFileEntry>& Entries() const { return entries_; }
  std::string GetText(int item, int maxLen) override;
  void SelectItem(int item) override;

 private:
  std::vector<TFileEntry> entries_;
};

class TChDirDialog : public TDialog {
 public:
  explicit TChDirDialog(std::string title);
  std::string Directory;  // absolute, ends with "/"
  TInputLine* DirInput = nullptr;
  TDirListBox* DirList = nullptr;
  void SetDirectory(const std::string& dir);
  void HandleEvent(TEvent& event) override;
  bool Valid(std::uint16_t command) override;

 private:
  std::string original_;
};

}  // namespace tv
