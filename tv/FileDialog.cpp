// File dialog and change-directory dialog.
#include "tv/FileDialog.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "tv/Button.h"

namespace tv {

namespace {
constexpr const char* kRootEntry = "(-/-)";
constexpr const char* kHomeEntry = "(-~-)";

bool IsDir(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string CurrentDir() {
  char buf[4096];
  if (::getcwd(buf, sizeof buf) == nullptr) return "/";
  std::string s = buf;
  return s.back() == '/' ? s : s + "/";
}

void AddPlaces(std::vector<TFileEntry>& v) {
  v.push_back({kRootEntry, true, "/"});
  v.push_back({kHomeEntry, true, HomeDirectory()});
}
}  // namespace

bool WildcardMatch(const std::string& pattern, const std::string& name) {
  std::size_t p = 0, n = 0, star = std::string::npos, mark = 0;
  auto eq = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  };
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || eq(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::string HomeDirectory() {
  const char* h = std::getenv("HOME");
  std::string s = h != nullptr && *h != '\0' ? h : "/";
  return s.back() == '/' ? s : s + "/";
}

std::string NormalizeDir(const std::string& base, const std::string& path) {
  std::string full;
  if (!path.empty() && path[0] == '/')
    full = path;
  else if (!path.empty() && path[0] == '~')
    full = HomeDirectory() + path.substr(std::min<std::size_t>(2, path.size()));
  else
    full = base + path;
  std::vector<std::string> parts;
  std::size_t i = 0;
  while (i < full.size()) {
    std::size_t j = full.find('/', i);
    if (j == std::string::npos) j = full.size();
    std::string part = full.substr(i, j - i);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  std::string out = "/";
  for (const std::string& p : parts) out += p + "/";
  return out;
}

// ----- file list -----

TFileList::TFileList(const TRect& bounds, TScrollBar* vScrollBar)
    : TListViewer(bounds, 2, nullptr, vScrollBar) {}

bool TFileList::ReadDirectory(const std::string& dir, const std::string& wildcard) {
  entries_.clear();
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) {
    AddPlaces(entries_);
  } else {
    std::vector<TFileEntry> dirs, files;
    while (dirent* e = ::readdir(d)) {
      std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      if (IsDir(dir + name))
        dirs.push_back({name + "/", true, dir + name + "/"});
      else if (WildcardMatch(wildcard, name))
        files.push_back({name, false, {}});
    }
    ::closedir(d);
    auto byName = [](const TFileEntry& a, const TFileEntry& b) {
      return Lower(a.Name) < Lower(b.Name);
    };
    std::sort(dirs.begin(), dirs.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    if (dir != "/") entries_.push_back({"../", true, NormalizeDir(dir, "..")});
    entries_.insert(entries_.end(), files.begin(), files.end());
    entries_.insert(entries_.end(), dirs.begin(), dirs.end());
    if (dir == "/") AddPlaces(entries_);
  }
  Focused = 0;
  TopItem = 0;
  SetRange(static_cast<int>(entries_.size()));
  if (Range > 0) FocusItem(0);
  return d != nullptr;
}

std::string TFileList::GetText(int item, int maxLen) {
  if (item < 0 || item >= static_cast<int>(entries_.size())) return {};
  std::u32string s = FromUtf8(entries_[static_cast<std::size_t>(item)].Name);
  if (static_cast<int>(s.size()) > maxLen) s.resize(static_cast<std::size_t>(std::max(0, maxLen)));
  return ToUtf8(s);
}

void TFileList::FocusItem(int item) {
  TListViewer::FocusItem(item);
  Message(Owner, evBroadcast, cmFileFocused, this);
}

void TFileList::SelectItem(int) { Message(Owner, evBroadcast, cmFileDoubleClicked, this); }

// ----- file dialog -----

TFileDialog::TFileDialog(std::string wildcard, std::string title, std::string inputLabel,
                         std::string okLabel, std::uint16_t okCommand)
    : TDialog(TRect(0, 0, 64, 20), std::move(title)), Wildcard(std::move(wildcard)),
      OkCommand(okCommand) {
  Options |= ofCentered;
  if (Wildcard.empty()) Wildcard = "*";
  FileName = Insert(std::make_unique<TInputLine>(TRect(3, 3, 47, 4), 255));
  Insert(std::make_unique<TLabel>(TRect(2, 2, 47, 3), inputLabel.empty() ? "~N~ame" : inputLabel,
                                  FileName));
  auto* sb = Insert(std::make_unique<TScrollBar>(TRect(3, 16, 47, 17)));
  Files = Insert(std::make_unique<TFileList>(TRect(3, 6, 47, 16), sb));
  Insert(std::make_unique<TLabel>(TRect(2, 5, 10, 6), "~F~iles", Files));
  Insert(std::make_unique<TButton>(TRect(50, 3, 62, 5), okLabel.empty() ? "~O~K" : okLabel,
                                   okCommand, bfDefault));
  Insert(std::make_unique<TButton>(TRect(50, 6, 62, 8), "Cancel", cmCancel, bfNormal));
  Info = Insert(std::make_unique<TStaticText>(TRect(3, 18, 62, 19), ""));
  SelectNext(false);
  SetDirectory(CurrentDir());
}

void TFileDialog::Refresh() {
  if (!Files->ReadDirectory(Directory, Wildcard)) {
    // Unreadable or missing: only the two places are listed.
  }
  Info->Text = Directory + Wildcard;
  Info->DrawView();
}

void TFileDialog::SetDirectory(const std::string& dir) {
  Directory = NormalizeDir(CurrentDir(), dir);
  Refresh();
}

std::string TFileDialog::GetFileName() const {
  std::string name = FileName->Data();
  if (name.empty()) return {};
  if (name[0] == '/' || name[0] == '~') {
    std::string dir = NormalizeDir(Directory, name.substr(0, name.rfind('/') + 1));
    return dir + name.substr(name.rfind('/') + 1);
  }
  std::size_t slash = name.rfind('/');
  if (slash == std::string::npos) return Directory + name;
  return NormalizeDir(Directory, name.substr(0, slash + 1)) + name.substr(slash + 1);
}

void TFileDialog::HandleEvent(TEvent& event) {
  if (event.What == evKeyDown && event.KeyDown.KeyCode == 0x1C0D && Current == Files) {
    // Enter in the list opens a folder or takes the file (before the dialog makes it the
    // default button's key).
    event = TEvent::Command(evBroadcast, cmFileDoubleClicked, Files);
  }
  TDialog::HandleEvent(event);
  if (event.What == evCommand && event.Message.Command == OkCommand && OkCommand != cmOK) {
    if ((State & sfModal) && Valid(OkCommand)) EndModal(OkCommand);
    ClearEvent(event);
  } else if (event.What == evBroadcast && event.Message.Command == cmFileFocused) {
    int i = Files->Focused;
    if (i >= 0 && i < static_cast<int>(Files->Entries().size()) &&
        !Files->Entries()[static_cast<std::size_t>(i)].IsDir && !(FileName->State & sfFocused))
      FileName->SetData(Files->Entries()[static_cast<std::size_t>(i)].Name);
  } else if (event.What == evBroadcast && event.Message.Command == cmFileDoubleClicked) {
    int i = Files->Focused;
    if (i >= 0 && i < static_cast<int>(Files->Entries().size())) {
      const TFileEntry& e = Files->Entries()[static_cast<std::size_t>(i)];
      if (e.IsDir) {
        SetDirectory(e.Target);
      } else {
        FileName->SetData(e.Name);
        PutEvent(TEvent::Command(evCommand, OkCommand));
      }
    }
    ClearEvent(event);
  }
}

bool TFileDialog::Valid(std::uint16_t command) {
  if (command == cmValid || command == cmCancel || command == cmReleasedFocus) return true;
  if (!TDialog::Valid(command)) return false;
  if (command != OkCommand) return true;
  std::string name = FileName->Data();
  if (name.empty()) return false;
  std::string path = GetFileName();
  std::string last = path.substr(path.rfind('/') + 1);
  if (last.find_first_of("*?") != std::string::npos) {
    // A pattern: show the matching files of its folder.
    Wildcard = last;
    SetDirectory(path.substr(0, path.rfind('/') + 1));
    FileName->SetData("");
    return false;
  }
  if (IsDir(path) || last.empty()) {
    SetDirectory(path);
    FileName->SetData("");
    return false;
  }
  return true;
}

// ----- change directory -----

TDirListBox::TDirListBox(const TRect& bounds, TScrollBar* vScrollBar)
    : TListViewer(bounds, 1, nullptr, vScrollBar) {}

void TDirListBox::NewDirectory(const std::string& dir) {
  entries_.clear();
  // The chain from the root down to the folder, then its subfolders one step further in.
  std::string path = "/";
  entries_.push_back({"/", true, "/"});
  int depth = 1;
  int current = 0;
  std::size_t i = 1;
  while (i < dir.size()) {
    std::size_t j = dir.find('/', i);
    if (j == std::string::npos) break;
    std::string part = dir.substr(i, j - i);
    path += part + "/";
    entries_.push_back({std::string(static_cast<std::size_t>(depth) * 2, ' ') + part, true, path});
    current = static_cast<int>(entries_.size()) - 1;
    ++depth;
    i = j + 1;
  }
  std::vector<std::string> subs;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (dirent* e = ::readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != ".." && IsDir(dir + name)) subs.push_back(name);
    }
    ::closedir(d);
  }
  std::sort(subs.begin(), subs.end(), [](const std::string& a, const std::string& b) {
    return Lower(a) < Lower(b);
  });
  for (const std::string& s : subs)
    entries_.push_back({std::string(static_cast<std::size_t>(depth) * 2, ' ') + s, true, dir + s + "/"});
  AddPlaces(entries_);
  SetRange(static_cast<int>(entries_.size()));
  FocusItem(current);
}

std::string TDirListBox::GetText(int item, int) {
  if (item < 0 || item >= static_cast<int>(entries_.size())) return {};
  return entries_[static_cast<std::size_t>(item)].Name;
}

void TDirListBox::SelectItem(int) { Message(Owner, evBroadcast, cmDirSelection, this); }

TChDirDialog::TChDirDialog(std::string title)
    : TDialog(TRect(0, 0, 56, 19), std::move(title)) {
  Options |= ofCentered;
  DirInput = Insert(std::make_unique<TInputLine>(TRect(3, 3, 41, 4), 255));
  Insert(std::make_unique<TLabel>(TRect(2, 2, 30, 3), "Directory ~n~ame", DirInput));
  auto* sb = Insert(std::make_unique<TScrollBar>(TRect(40, 6, 41, 17)));
  DirList = Insert(std::make_unique<TDirListBox>(TRect(3, 6, 40, 17), sb));
  Insert(std::make_unique<TLabel>(TRect(2, 5, 30, 6), "Directory ~t~ree", DirList));
  Insert(std::make_unique<TButton>(TRect(43, 6, 54, 8), "~O~K", cmOK, bfDefault));
  Insert(std::make_unique<TButton>(TRect(43, 9, 54, 11), "~C~hdir", cmChangeDir, bfNormal));
  Insert(std::make_unique<TButton>(TRect(43, 12, 54, 14), "~R~evert", cmRevert, bfNormal));
  Insert(std::make_unique<TButton>(TRect(43, 15, 54, 17), "Cancel", cmCancel, bfNormal));
  SelectNext(false);
  original_ = CurrentDir();
  SetDirectory(original_);
}

void TChDirDialog::SetDirectory(const std::string& dir) {
  Directory = NormalizeDir(CurrentDir(), dir);
  DirInput->SetData(Directory);
  DirList->NewDirectory(Directory);
}

void TChDirDialog::HandleEvent(TEvent& event) {
  if (event.What == evKeyDown && event.KeyDown.KeyCode == 0x1C0D && Current == DirList)
    event = TEvent::Command(evBroadcast, cmDirSelection, DirList);  // Enter opens the folder
  TDialog::HandleEvent(event);
  if (event.What == evCommand) {
    if (event.Message.Command == cmChangeDir) {
      std::string d = NormalizeDir(Directory, DirInput->Data());
      if (IsDir(d)) SetDirectory(d);
      ClearEvent(event);
    } else if (event.Message.Command == cmRevert) {
      SetDirectory(original_);
      ClearEvent(event);
    }
  } else if (event.What == evBroadcast && event.Message.Command == cmDirSelection) {
    int i = DirList->Focused;
    if (i >= 0 && i < static_cast<int>(DirList->Entries().size()))
      SetDirectory(DirList->Entries()[static_cast<std::size_t>(i)].Target);
    ClearEvent(event);
  }
}

bool TChDirDialog::Valid(std::uint16_t command) {
  if (command != cmOK) return TDialog::Valid(command);
  std::string d = NormalizeDir(Directory, DirInput->Data());
  if (!IsDir(d)) return false;
  Directory = d;
  return true;
}

}  // namespace tv
