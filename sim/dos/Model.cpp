#include "sim/dos/Model.h"

namespace sim::dos {

namespace {
// The 1541 assembles its status 73 from a ROM table entry whose text starts at 0xE5B7, so the
// model number sits at 0xE5C4; the 1570 and 1571 keep the same layout. The 1581's text puts
// its number at 0xA6E7. Identification reads those two places.
constexpr ModelInfo kModels[] = {
    {Model::D1541, 1541, "CBM DOS V2.6 1541", 0x0800, 5, 4, 0xC000, 0xE5B7},
    {Model::D1570, 1570, "CBM DOS V3.0 1570", 0x0800, 5, 4, 0x8000, 0xE5B7},
    {Model::D1571, 1571, "CBM DOS V3.0 1571", 0x0800, 5, 4, 0x8000, 0xE5B7},
    {Model::D1581, 1581, "COPYRIGHT CBM DOS V10 1581", 0x2000, 7, 6, 0x8000, 0xA6D1},
};
}  // namespace

const ModelInfo& InfoOf(Model model) { return kModels[static_cast<int>(model)]; }

bool ParseModel(const std::string& text, Model& model) {
  for (const ModelInfo& m : kModels) {
    if (text == std::to_string(m.number)) {
      model = m.model;
      return true;
    }
  }
  return false;
}

}  // namespace sim::dos
