// The main menu bar by drive type, from both languages' resource files.
#include <gtest/gtest.h>

#include <cctype>
#include <map>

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

// Within one menu every item has its own hot key, so a letter always reaches its item.
void ExpectOwnHotKeys(const tv::TMenu& menu, const std::string& where) {
  std::map<std::string, std::string> taken;
  for (const tv::TMenuItem& item : menu.Items) {
    const std::size_t open = item.Name.find('~');
    const std::size_t close = open == std::string::npos ? open : item.Name.find('~', open + 1);
    if (close != std::string::npos) {
      std::string key = item.Name.substr(open + 1, close - open - 1);
      if (key.size() == 1) key[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])));
      const auto [it, fresh] = taken.emplace(key, item.Name);
      EXPECT_TRUE(fresh) << where << ": \"" << item.Name << "\" and \"" << it->second << "\"";
    }
    if (item.SubMenu) ExpectOwnHotKeys(*item.SubMenu, where + " > " + item.Name);
  }
}

TEST(MainMenu, EveryItemOfAMenuHasItsOwnHotKey) {
  for (const char* file : {"kelpton.res", "kelptond.res"}) {
    auto resources = tv::TResourceFile::Open(std::string(KELPTON_BIN_DIR "/") + file);
    ASSERT_NE(resources, nullptr) << file;
    for (const char* name : {"Menu0", "Menu1541", "Menu1581", "MenuView"}) {
      auto menu = resources->GetMenu(name);
      ASSERT_NE(menu, nullptr) << name;
      ExpectOwnHotKeys(*menu, std::string(file) + " " + name);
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
