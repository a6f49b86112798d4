// The hardware information box.
#include "ui/HardwareInfoBox.h"

#include "tv/FormatStr.h"
#include "tv/Program.h"
#include "ui/MessageBox.h"
#include "ui/Strings.h"

namespace ui {

std::string HardwareInfoBoxText(const std::vector<InfoLine>& lines) {
  std::string text;
  for (const InfoLine& line : lines) {
    if (line.key != 0) {
      tv::FormatArgs args;
      for (std::int64_t n : line.numbers) args.emplace_back(n);
      // The port, cable and free-memory strings are labels that their value follows.
      const bool label = line.key == 1169 || line.key == 1170 || line.key == 1102;
      if (label) {
        text += MainString(static_cast<std::uint16_t>(line.key));
        text += line.key == 1102 ? std::to_string(line.numbers.empty() ? 0 : line.numbers[0])
                                 : line.text;
      } else {
        text += tv::FormatStr(MainString(static_cast<std::uint16_t>(line.key)), args);
      }
    } else {
      text += line.text;
    }
    text += '\r';
  }
  if (!text.empty()) text.pop_back();
  return text;
}

tv::TRect HardwareInfoBoxRect(int lineCount, int screenHeight) {
  const int top = (screenHeight - lineCount - 8) / 2 - 1;
  return {26, top, 55, top + lineCount + 8};
}

void ShowHardwareInfoBox(const std::vector<InfoLine>& lines) {
  const int height = tv::TProgram::Application != nullptr ? tv::TProgram::Application->Size.Y : 25;
  MessageBoxRect(HardwareInfoBoxRect(static_cast<int>(lines.size()), height),
                 HardwareInfoBoxText(lines), {}, mfInformation | mfOKButton);
}

}  // namespace ui
