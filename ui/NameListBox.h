// TNameListBox: the left list of the image panels, a sorted list of kind-tagged names:
// " (-/-)" a place, "D" + name a folder, "F" + name a container file. Byte order puts
// places first, then folders, then files.
#pragma once

#include <string>
#include <vector>

#include "tv/ListViewer.h"

namespace ui {

class TNameListBox : public tv::TListBox {
 public:
  using TListBox::TListBox;
  // Shown without the kind character, cut to the width.
  std::string GetText(int item, int maxLen) override;
  // The whole item without its kind character.
  std::string NameAt(int item) const;
  char KindAt(int item) const;
  void HandleEvent(tv::TEvent& event) override;
};

// The items of a folder for a panel of container files with this extension (".d64"):
// places at the root or when the folder cannot be listed, "..", subfolders, containers.
std::vector<std::string> BuildImageList(const std::string& path, const std::string& extension);

}  // namespace ui
