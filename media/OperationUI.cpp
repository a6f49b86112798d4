#include "media/OperationUI.h"

namespace {
OperationUI silentUI;
OperationUI* installed = nullptr;
}  // namespace

OperationUI& CurrentUI() { return installed != nullptr ? *installed : silentUI; }

OperationUI* InstallUI(OperationUI* ui) {
  OperationUI* previous = installed;
  installed = ui;
  return previous;
}
