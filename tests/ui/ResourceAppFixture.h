// A headless application with one of the built resource files installed as the program's texts,
// for tests of the boxes that read their words from it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tv/Desktop.h"
#include "tv/HeadlessBackend.h"
#include "tv/Program.h"
#include "ui/AppResources.h"

class ResourceAppFixture : public ::testing::Test {
 protected:
  explicit ResourceAppFixture(const std::string& resourceFile)
      : resources(tv::TResourceFile::Open(std::string(KELPTON_BIN_DIR "/") + resourceFile)) {
    ui::SetAppResources(resources.get());
    auto be = std::make_unique<tv::HeadlessBackend>();
    screen = be.get();
    screen->FreezeAtEnd = true;
    app = std::make_unique<tv::TApplication>(std::move(be));
    app->InitViews();
  }
  ~ResourceAppFixture() override { ui::SetAppResources(nullptr); }

  std::unique_ptr<tv::TResourceFile> resources;
  tv::HeadlessBackend* screen;
  std::unique_ptr<tv::TApplication> app;
};
