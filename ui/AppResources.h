// The resource file the program runs with. The application opens it once and sets it here;
// message boxes and dialogs fetch their texts from it. Without one, texts come out empty.
#pragma once

#include "tv/Resource.h"

namespace ui {

void SetAppResources(const tv::TResourceFile* resources);
const tv::TResourceFile* AppResources();
// A string list of the resource file; an empty list when there is none of that name.
std::unique_ptr<tv::TStringList> AppStrings(const std::string& name);

}  // namespace ui
