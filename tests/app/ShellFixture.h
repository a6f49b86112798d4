// A program folder in a temporary directory with the built data files, and a TMainApp on a
// headless 80x25 screen that runs a script of keys.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/shell/MainApp.h"
#include "app/startup/NoBusHardware.h"
#include "config/StartUp.h"
#include "support/Images.h"
#include "support/TempDir.h"
#include "tv/HeadlessBackend.h"

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("KELPTON_HOME", dir.Root().c_str(), 1);
    for (const char* f : {"kelpton.res", "kelptond.res", "kelpton.hlp", "kelptond.hlp",
                          "kelpton.cmd", "charset.c64", "kl-image.cfg"})
      std::filesystem::copy_file(std::string(KELPTON_BIN_DIR) + "/" + f, dir.Path(f));
  }
  void TearDown() override {
    app.reset();
    ::unsetenv("KELPTON_HOME");
  }
  // English only (no language question), an empty d64/work.d64, a pc/ folder, and settings
  // that point the image, tape and PC panels there.
  void PrepareMediaFolders() {
    std::filesystem::remove(dir.Path("kelptond.res"));
    std::filesystem::create_directory(dir.Path("d64"));
    std::filesystem::create_directory(dir.Path("pc"));
    WriteBytes(dir.Path("d64/work.d64"), EmptyImageBytes());
    WriteBytes(dir.Path("kelpton.cfg"), "PathVirt=" + dir.Path("d64/") + "\nPathTape=" +
                                            dir.Path("d64/") + "\nPathDos=" + dir.Path("pc/") + "\n");
  }
  // Runs the console phase; the app is built when it succeeds. Keys are pushed with Key().
  void Start() {
    // The program's one settings object, fresh for each start, as the panels read it too.
    Config() = TConfig();
    config = &Config();
    app::NoBusHardware hw;
    StartUpResult r = RunConsolePhase({}, {}, *config, hw);
    ASSERT_TRUE(r.run) << r.output;
    auto be = std::make_unique<tv::HeadlessBackend>(screenSize);
    screen = be.get();
    screen->FreezeAtEnd = true;
    for (const Step& s : script) s(*screen);
    app = std::make_unique<shell::TMainApp>(std::move(be), *config,
                                            tv::TResourceFile::Open(config->ResFile));
  }
  using Step = std::function<void(tv::HeadlessBackend&)>;
  void Key(std::uint16_t code) { script.push_back([=](tv::HeadlessBackend& b) { b.PushKey(code); }); }
  void Command(std::uint16_t command) {
    script.push_back([=](tv::HeadlessBackend& b) {
      b.PushEvent(tv::TEvent::Command(tv::evCommand, command));
    });
  }
  void Type(const std::string& text) {
    script.push_back([=](tv::HeadlessBackend& b) { b.PushText(text); });
  }
  // Runs the event loop until the script is used up (or the program quits).
  void RunToEnd() {
    app->Run();
    app->Done();
  }

  TempDir dir;
  tv::TPoint screenSize{80, 25};  // of the headless terminal, set before Start
  TConfig* config = nullptr;
  std::vector<Step> script;
  tv::HeadlessBackend* screen = nullptr;
  std::unique_ptr<shell::TMainApp> app;
};
