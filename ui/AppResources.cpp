// The program's resource file.
#include "ui/AppResources.h"

namespace ui {

namespace {
const tv::TResourceFile* gResources = nullptr;
}

void SetAppResources(const tv::TResourceFile* resources) { gResources = resources; }
const tv::TResourceFile* AppResources() { return gResources; }

std::unique_ptr<tv::TStringList> AppStrings(const std::string& name) {
  std::unique_ptr<tv::TStringList> list;
  if (gResources != nullptr) list = gResources->GetStrings(name);
  if (!list) list = std::make_unique<tv::TStringList>(tv::ResStrings{});
  return list;
}

}  // namespace ui
