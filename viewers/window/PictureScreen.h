// A picture shown over the whole terminal in 24-bit colour, two pixel rows a cell (upper half
// blocks), scaled with its aspect kept. A C64 picture is fitted to the screen and centred; a
// GeoPaint page fills the width and scrolls with Home, Up, Down, Page Up, Page Down, End and
// the mouse wheel. Any other key (or a click) gives the screen back to the views.
#pragma once

#include "viewers/Picture.h"

namespace view {

// Shows the picture until the user is done with it (needs the running application).
void ShowPicture(const TPicture& picture, bool scrolling);

}  // namespace view
