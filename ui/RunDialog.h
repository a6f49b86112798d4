// Runs a dialog modally on the desktop and leaves it with the caller, who reads its controls
// afterwards and then lets it go.
#pragma once

#include <cstdint>
#include <memory>

#include "tv/Commands.h"
#include "tv/Desktop.h"
#include "tv/Program.h"

namespace ui {

template <class D>
std::uint16_t RunDialog(std::unique_ptr<D>& dialog) {
  if (!dialog || tv::TProgram::DeskTop == nullptr || !dialog->Valid(tv::cmValid))
    return tv::cmCancel;
  return tv::TProgram::DeskTop->ExecView(dialog);
}

}  // namespace ui
