// A picture as terminal cells of two pixels each (an upper half block in 24-bit colour over
// the colour of the lower pixel), scaled with its aspect kept: half a cell is about square.
#pragma once

#include <vector>

#include "tv/Cells.h"
#include "tv/Geometry.h"
#include "viewers/Picture.h"

namespace view {

// The cells that show `picture` on a screen of `screen` cells. Fitted: the whole picture,
// centred. Otherwise it fills the width and the screen starts at cell row `top` of it. Each
// half cell takes the mean colour of the pixels it covers.
std::vector<tv::TColourCell> PictureCells(const TPicture& picture, tv::TPoint screen, bool fitted,
                                          int top);
// The number of cell rows a picture takes when it fills the width of the screen.
int PictureRows(const TPicture& picture, tv::TPoint screen);

}  // namespace view
