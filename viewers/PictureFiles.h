// Pictures written as PC files: PCX (16 colours in 4 planes, or black and white in 1 plane,
// with the C64 palette) and PNG (the same pixels, indexed colour). Files are written whole
// beside the target and renamed over it, so a failure leaves no half-written picture.
#pragma once

#include <string>

#include "viewers/Picture.h"

namespace view {

// The PCX file of a picture with 4 or 1 planes (plane p holds bit p of each colour index);
// empty for other plane counts or a width that is not a multiple of 8.
std::string EncodePcx(const TPicture& picture, int planes);
// The PNG file of a picture: 16 palette colours, or black and white for one plane.
std::string EncodePng(const TPicture& picture, int planes);

// A name for a PCX file: ".pcx" added when the name has no dot, "pcx" when it ends with one.
std::string PcxFileName(std::string name);

// True for a name ending in ".png" in any case.
bool IsPngName(const std::string& path);

// The name a picture is saved under: a name ending in ".png" as it is, others as PcxFileName.
std::string PictureFileName(std::string name);

// Writes the picture as PNG when the name ends in ".png" (any case), else as PCX. Returns
// the DOS error code, 0 on success.
int SavePicture(const std::string& path, const TPicture& picture, int planes);

}  // namespace view
