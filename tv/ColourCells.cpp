#include <string>

#include "tv/Cells.h"

namespace tv {

namespace {

void AppendColour(std::string& out, const char* kind, std::uint32_t rgb) {
  out += "\033[";
  out += kind;
  out += ";2;" + std::to_string((rgb >> 16) & 0xFF) + ';' + std::to_string((rgb >> 8) & 0xFF) +
         ';' + std::to_string(rgb & 0xFF) + 'm';
}

}  // namespace

std::string ColourCellsText(int width, int height, const std::vector<TColourCell>& cells,
                            bool addressed) {
  std::string out = "\033[0m";
  for (int y = 0; y < height; ++y) {
    if (addressed) out += "\033[" + std::to_string(y + 1) + ";1H";
    // Colours carry on within a row; each row states its first ones again.
    std::uint32_t top = 0xFFFFFFFF, bottom = 0xFFFFFFFF;
    for (int x = 0; x < width; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(x);
      if (i >= cells.size()) break;
      if (cells[i].Top != top) AppendColour(out, "38", top = cells[i].Top);
      if (cells[i].Bottom != bottom) AppendColour(out, "48", bottom = cells[i].Bottom);
      out += "\u2580";
    }
    if (!addressed) out += "\033[0m\n";
  }
  out += "\033[0m";
  return out;
}

}  // namespace tv
