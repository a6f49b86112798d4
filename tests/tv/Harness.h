// A headless application for the framework tests: an 80x25 screen in memory with a script of
// events.
#pragma once

#include <memory>

#include "tv/HeadlessBackend.h"
#include "tv/Program.h"

struct Harness {
  explicit Harness(tv::TPoint size = {80, 25}) {
    auto be = std::make_unique<tv::HeadlessBackend>(size);
    screen = be.get();
    app = std::make_unique<tv::TApplication>(std::move(be));
    app->InitViews();
    app->Redraw();
  }
  tv::HeadlessBackend* screen;
  std::unique_ptr<tv::TApplication> app;
};
