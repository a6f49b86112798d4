// The main menu bar by drive type, from both languages' resource files.
#include <gtest/gtest.h>

#include "app/shell/MenuLoader.h"
#include "tv/Resource.h"

namespace {

TEST(MainMenu, ChosenAndNamedByTheDriveType) {
  struct Case {
    std::uint16_t driveType;
    const char* driveMenu;  // the top-level drive item, "" when there is none
    bool validateCommand;   // 121, which the 1581 menu leaves out
    bool driveCommands;     // 124, the drive panel's delete
  };
  const Case cases[] = {
      {1541, "~1~541", true, true}, {1570, "~1~570", true, true}, {1571, "~1~571", true, true},
      {1581, "~1~581", false, true}, {0, "", false, false},
  };
  for (const char* file : {"kelpton.res", "kelptond.res"}) {
    auto resources = tv::TResourceFile::Open(std::string(KELPTON_BIN_DIR "/") + file);
    ASSERT_NE(resources, nullptr) << file;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(file) + " " + std::to_string(c.driveType));
      auto menu = shell::LoadMainMenu(*resources, c.driveType, nullptr);
      ASSERT_NE(menu, nullptr);
      std::string driveItem;
      for (const tv::TMenuItem& item : menu->Items) {
        if (item.Name.rfind("~1~5", 0) == 0) driveItem = item.Name;
      }
      EXPECT_EQ(driveItem, c.driveMenu);
      EXPECT_EQ(tv::FindMenuCommand(*menu, 121) != nullptr, c.validateCommand);
      EXPECT_EQ(tv::FindMenuCommand(*menu, 124) != nullptr, c.driveCommands);
    }
  }
}

TEST(MainMenu, ABindingGivesItsItemTheHintAndTheKey) {
  auto resources = tv::TResourceFile::Open(std::string(KELPTON_BIN_DIR "/kelpton.res"));
  ASSERT_NE(resources, nullptr);
  TKeyBinding first;
  first.Command = 2500;
  first.KeyCode = 0x3C00;
  first.Description = "F2";
  first.Next = std::make_unique<TKeyBinding>();
  first.Next->Command = 2500;
  first.Next->KeyCode = 0x6600;
  first.Next->Description = "Ctrl-F9";
  auto menu = shell::LoadMainMenu(*resources, 1541, &first);
  ASSERT_NE(menu, nullptr);
  const tv::TMenuItem* item = tv::FindMenuCommand(*menu, 2500);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Param, "Ctrl-F9");  // the later binding of a command wins
  EXPECT_EQ(item->KeyCode, 0x6600);
}

}  // namespace
