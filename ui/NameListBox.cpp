// The image panels' left list.
#include "ui/NameListBox.h"

#include <algorithm>

#include "model/Names.h"
#include "platform/HostFile.h"
#include "tv/Cells.h"

namespace ui {

std::string TNameListBox::NameAt(int item) const {
  const auto& items = List();
  if (item < 0 || item >= static_cast<int>(items.size())) return {};
  return items[static_cast<std::size_t>(item)].substr(1);
}

char TNameListBox::KindAt(int item) const {
  const auto& items = List();
  if (item < 0 || item >= static_cast<int>(items.size())) return 0;
  return items[static_cast<std::size_t>(item)][0];
}

std::string TNameListBox::GetText(int item, int maxLen) {
  std::u32string text = tv::FromUtf8(NameAt(item));
  if (static_cast<int>(text.size()) > maxLen) text.resize(static_cast<std::size_t>(std::max(0, maxLen)));
  return tv::ToUtf8(text);
}

void TNameListBox::HandleEvent(tv::TEvent& event) {
  TListBox::HandleEvent(event);
  if (event.What == tv::evKeyDown && event.KeyDown.CharCode() == 13 && Range > 0) {
    SelectItem(Focused);
    ClearEvent(event);
  }
}

std::vector<std::string> BuildImageList(const std::string& path, const std::string& extension) {
  std::vector<std::string> items;
  const auto addPlaces = [&items] {
    items.push_back(" (-/-)");
    items.push_back(" (-~-)");
  };
  if (path == "/") addPlaces();
  std::vector<platform::DirItem> found;
  if (platform::ListDirectory(path, found) != 0) {
    if (path != "/") addPlaces();
  } else {
    if (path != "/") items.push_back("D..");
    for (const auto& f : found) {
      if (f.IsDirectory) items.push_back("D" + f.Name);
      else if (HasExtension(f.Name, extension)) items.push_back("F" + f.Name);
    }
  }
  std::sort(items.begin(), items.end());
  items.erase(std::unique(items.begin(), items.end()), items.end());
  return items;
}

}  // namespace ui
