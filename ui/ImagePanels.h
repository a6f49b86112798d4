// The two panels of the right column: container files (D64 images, T64 archives) of a PC
// folder in a narrow list on the left, the listing of the container under the cursor on the
// right. Moving the cursor over the containers loads their listings.
#pragma once

#include <memory>
#include <string>

#include "ui/DirListViewer.h"
#include "ui/NameListBox.h"
#include "ui/Panel.h"

namespace ui {

class TImagePanel : public TPanel {
 public:
  TDirListViewer* ListView() override { return DirList; }
  void UpdateInfoLine() override;
  void HandleEvent(tv::TEvent& event) override;

  TNameListBox* ImageList = nullptr;
  TDirListViewer* DirList = nullptr;
  std::string Path;        // always ends in '/'
  std::string LoadedName;  // the container shown, or Path
  int LoadedIndex = -1;

  // What the cursor of the left list is on.
  enum class Focus : std::uint8_t { Nothing, Place, Folder, Container };
  Focus FocusedKind() const;
  // The focused item's whole name (a container's host file name).
  std::string FocusedName() const;
  // True when a container has the cursor; otherwise shows why not and returns false.
  bool ImageFocused();
  // The container file under the cursor with its folder.
  std::string ContainerPath() const { return Path + FocusedName(); }
  virtual void LoadFocusedImage() = 0;

 protected:
  TImagePanel(TPanels& panels, MediumKind kind, const std::string& path);
  // Builds the left list and loads the focused container; the derived constructor calls it.
  void Open();
  void LayoutViews(int width, int height) override;
  std::uint16_t DeleteCommand() const override;
  virtual std::string InfoLine() = 0;
  // The title while a place or folder has the cursor.
  std::string PlaceTitle() const;
  void RebuildList();
  // Focus by name: the exact name, the name in any case, or for a container name the place
  // where it would stand.
  void FocusName(const std::string& name, bool containerName);

  std::string Extension;   // ".d64" or ".t64"
  std::uint16_t PathBroadcast;  // 2900 or 2901
  std::uint16_t NameKey;   // 1107 or 1108: the kind of container in messages
  tv::TScrollBar* ImageBar = nullptr;
  tv::TScrollBar* DirBar = nullptr;

 private:
  bool inScrollStep_ = false;
};

class TD64Panel : public TImagePanel {
 public:
  TD64Panel(TPanels& panels, const std::string& path);
  void LoadFocusedImage() override;

 protected:
  std::string InfoLine() override;
};

class TT64Panel : public TImagePanel {
 public:
  TT64Panel(TPanels& panels, const std::string& path);
  void LoadFocusedImage() override;

 protected:
  std::string InfoLine() override;
};

}  // namespace ui
