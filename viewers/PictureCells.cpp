/*
 * Turns a palette-indexed picture into terminal cells, each holding the packed colours of an upper
 * and a lower half cell. Scale gives the picture pixels per half cell. PictureCells places the
 * scaled picture, centred when fitted and otherwise from cell row `top`, and asks MeanColour for
 * the average of the pixels each half cell covers. PictureRows uses the same unfitted scale, so a
 * caller can bound `top` with it.
 */
#include "viewers/PictureCells.h"

#include <algorithm>
#include <cmath>

namespace view {

namespace {

std::uint32_t Packed(double r, double g, double b) {
  // Each channel is rounded and clamped to 0..255, then packed as 0xRRGGBB with red in the top
  // byte.
  auto c = [](double v) { return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
  return c(r) << 16 | c(g) << 8 | c(b);
}

// Picture pixels per half cell (a half cell is about square on a terminal).
double Scale(const TPicture& picture, tv::TPoint screen, bool fitted) {
  // Example: a 320 by 200 picture on 80 by 25 cells gives 4 across and 200 / 50 = 4 down, so 4.
  // When fitted, the larger of the two is taken so the whole picture fits both ways.
  const double across = static_cast<double>(picture.Width) / std::max(1, screen.X);
  if (!fitted) return across;
  return std::max(across, static_cast<double>(picture.Height) / std::max(1, 2 * screen.Y));
}

// The mean colour of the pixels in [x0, x1) x [y0, y1), black outside the picture.
std::uint32_t MeanColour(const TPicture& picture, double x0, double y0, double x1, double y1) {
  // A half cell wholly outside the picture is black (0). One partly outside averages only the
  // pixels inside.
  if (x1 <= 0 || y1 <= 0 || x0 >= picture.Width || y0 >= picture.Height) return 0;
  const int ax = std::max(0, static_cast<int>(std::floor(x0)));
  const int ay = std::max(0, static_cast<int>(std::floor(y0)));
  // The clamps keep at least one pixel in each direction, so n below is never zero, even when s is
  // less than one pixel.
  const int bx = std::clamp(static_cast<int>(std::ceil(x1)), ax + 1, picture.Width);
  const int by = std::clamp(static_cast<int>(std::ceil(y1)), ay + 1, picture.Height);
  double r = 0, g = 0, b = 0;
  for (int y = ay; y < by; ++y) {
    for (int x = ax; x < bx; ++x) {
      // Only the low four bits of a pixel index the palette.
      const TRgb& c = kC64Palette[picture.At(x, y) & 15];
      r += c.R;
      g += c.G;
      b += c.B;
    }
  }
  const double n = static_cast<double>((bx - ax) * (by - ay));
  return Packed(r / n, g / n, b / n);
}

}  // namespace

int PictureRows(const TPicture& picture, tv::TPoint screen) {
  // Example: 640 by 720 on 80 columns gives a scale of 8, 90 half cells and ceil(90 / 2) = 45
  // rows.
  const double halves = picture.Height / Scale(picture, screen, false);
  return static_cast<int>(std::ceil(halves / 2));
}

std::vector<tv::TColourCell> PictureCells(const TPicture& picture, tv::TPoint screen, bool fitted,
                                          int top) {
  std::vector<tv::TColourCell> cells(static_cast<std::size_t>(std::max(0, screen.X * screen.Y)));
  // An empty picture leaves the cells default-initialised, and a screen with no area gets none.
  if (picture.Empty() || screen.X <= 0 || screen.Y <= 0) return cells;
  const double s = Scale(picture, screen, fitted);
  const double width = picture.Width / s, height = picture.Height / s;  // in half cells
  // left and upper are the screen half-cell positions of the picture's origin. A fitted 320 by 200
  // picture on 80 by 25 cells gives 0 and 0.
  const double left = std::floor((screen.X - width) / 2);
  // When not fitted, half-cell row 2 * cy + h maps to picture half row 2 * (cy + top) + h.
  const double upper = fitted ? std::floor((2 * screen.Y - height) / 2) : -2.0 * top;
  for (int cy = 0; cy < screen.Y; ++cy) {
    for (int cx = 0; cx < screen.X; ++cx) {
      const double x0 = (cx - left) * s;
      std::uint32_t half[2];
      for (int h = 0; h < 2; ++h) {
        const double y0 = (2 * cy + h - upper) * s;
        half[h] = MeanColour(picture, x0, y0, x0 + s, y0 + s);
      }
      cells[static_cast<std::size_t>(cy * screen.X + cx)] = {half[0], half[1]};
    }
  }
  return cells;
}

}  // namespace view
