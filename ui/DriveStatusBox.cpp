// The drive's status box.
#include "ui/DriveStatusBox.h"

#include <algorithm>

#include "bus/Bus.h"
#include "platform/Status.h"
#include "config/Detection.h"
#include "platform/Critical.h"
#include "tv/Program.h"
#include "ui/MessageBox.h"

namespace ui {

tv::TRect DriveStatusRect(const std::string& text, int screenHeight) {
  const int width = std::max(static_cast<int>(text.size()) + 6, 24);
  const int left = (80 - width) / 2 - 1;
  const int top = (screenHeight - 7) / 2 - 2;
  return {left, top, left + width, top + 7};
}

void ShowDriveStatus(std::uint8_t device, const std::string& text) {
  if (!AtnLineAnswers()) {
    ShowError(status::NoDrive, "");
    return;
  }
  std::string reply = text;
  if (reply.empty()) {
    platform::TransferCritical critical;
    BusReadStatus(device, reply);
    critical.Leave();
    // End of data is how every reply ends; any other failure keeps what was read so far.
    SetStatus(status::Ok);
  }
  const int height = tv::TProgram::Application != nullptr ? tv::TProgram::Application->Size.Y : 25;
  MessageBoxRect(DriveStatusRect(reply, height), "\x03" + reply, {}, mfInformation | mfOKButton);
}

}  // namespace ui
