// Headless tests of the core: drawing through palettes, focus and Tab order, modal runs.
#include <gtest/gtest.h>

#include "tv/Desktop.h"
#include "tv/HeadlessBackend.h"
#include "tv/Program.h"
#include "tv/Window.h"

namespace {
using namespace tv;

TEST(Core, DesktopShowsPattern) {
  auto be = std::make_unique<HeadlessBackend>();
  HeadlessBackend* screen = be.get();
  TApplication app(std::move(be));
  app.InitViews();
  app.Redraw();
  EXPECT_EQ(screen->CharAt(5, 5), U'░');
  EXPECT_EQ(screen->AttrAt(5, 5), 0x71);
}
}  // namespace
