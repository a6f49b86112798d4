/*
 * Runs its own event loop over the terminal. Each pass reads the screen size, clamps `top` to the
 * scrollable rows, draws the cells from PictureCells and waits for one event. Keys and the wheel
 * only move `top`, and the next pass clamps and redraws. RestoreViews hands the screen back when
 * the loop ends.
 */
#include "viewers/window/PictureScreen.h"

#include <algorithm>

#include "tv/Event.h"
#include "tv/Keys.h"
#include "tv/Program.h"
#include "viewers/PictureCells.h"

namespace view {

namespace {

bool IsScrollKey(std::uint16_t key) {
  return key == tv::kbHome || key == tv::kbEnd || key == tv::kbUp || key == tv::kbDown ||
         key == tv::kbPgUp || key == tv::kbPgDn;
}

}  // namespace

void ShowPicture(const TPicture& picture, bool scrolling) {
  tv::TProgram* app = tv::TProgram::Application;
  if (app == nullptr || picture.Empty()) return;
  tv::TBackend& terminal = app->Backend();
  int top = 0;
  bool done = false;
  while (!done) {
    const tv::TPoint screen = terminal.ScreenSize();
    // Example: a 640 by 720 page on 80 by 25 cells takes 45 rows, so top runs from 0 to 20.
    const int last = scrolling ? std::max(0, PictureRows(picture, screen) - screen.Y) : 0;
    top = std::clamp(top, 0, last);
    app->ShowColourCells(screen, PictureCells(picture, screen, !scrolling, top));
    tv::TEvent event;
    if (!terminal.GetEvent(event, -1)) break;  // a script that ran out
    switch (event.What) {
      case tv::evScreenResized:
        // The next pass already uses the new size.
        app->PutEvent(event);  // the views are laid out again afterwards
        break;
      case tv::evKeyDown: {
        const std::uint16_t key = event.KeyDown.KeyCode;
        if (!scrolling || !IsScrollKey(key)) {
          done = true;
        } else if (key == tv::kbHome) {
          top = 0;
        } else if (key == tv::kbEnd) {
          top = last;
        } else {
          // A page keeps one row of the old screen in view.
          const int page = std::max(1, screen.Y - 1);
          top += key == tv::kbUp ? -1 : key == tv::kbDown ? 1 : key == tv::kbPgUp ? -page : page;
        }
        break;
      }
      case tv::evMouseWheel:
        if (scrolling) top += event.Mouse.Wheel == tv::mwUp ? -3 : 3;
        break;
      case tv::evMouseDown: done = true; break;
      default: break;
    }
  }
  app->RestoreViews();
}

}  // namespace view
