// The read-errors list.
#include "ui/ReadErrorList.h"

#include "media/Geometry.h"
#include "tv/Button.h"
#include "tv/Commands.h"
#include "tv/FormatStr.h"
#include "tv/ListViewer.h"
#include "tv/Program.h"
#include "tv/ScrollBar.h"
#include "tv/Window.h"
#include "ui/AppResources.h"
#include "ui/Strings.h"

namespace ui {

namespace {

// The highest code the "DiskMon" list names (key = code + 9); above it only the number.
constexpr int kLastNamedCode = 16;

std::string ErrorText(const tv::TStringList& names, int code) {
  if (code <= kLastNamedCode) return names.Get(static_cast<std::uint16_t>(code + 9));
  return "Error " + std::to_string(code);
}

}  // namespace

std::vector<std::string> ReadErrorLines(ReadErrorKind kind, const TBlockBuf* list, bool tracks40) {
  std::vector<std::string> lines;
  auto names = AppStrings("DiskMon");
  const int lastTrack = tracks40 ? 40 : 35;
  int track = 1, sector = 0, number = 1;
  for (const TBlockBuf* b = list; b != nullptr; b = b->Next.get()) {
    if (b->Status > 1) {
      std::string place =
          kind == ReadErrorKind::Disk
              ? tv::FormatStr(MainString(1124), {track}) + "  " +
                    tv::FormatStr(MainString(1125), {sector})
              : tv::FormatStr(MainString(1203), {number});
      lines.push_back(place + "   " + ErrorText(*names, b->Status));
    }
    if (kind == ReadErrorKind::File) {
      ++number;
      continue;
    }
    if (++sector >= geometry::Sectors1541(track)) {
      sector = 0;
      if (++track > lastTrack) break;  // the last block of the disk
    }
  }
  return lines;
}

bool ShowReadErrors(ReadErrorKind kind, const TBlockBuf* list, bool tracks40) {
  std::vector<std::string> lines = ReadErrorLines(kind, list, tracks40);
  if (lines.empty()) return false;
  if (tv::TProgram::Application == nullptr) return true;
  const int screenHeight = tv::TProgram::Application->Size.Y;
  const int count = static_cast<int>(lines.size());
  const bool scrolls = count > screenHeight - 7;
  const bool disk = kind == ReadErrorKind::Disk;
  const int width = scrolls ? (disk ? 67 : 52) : (disk ? 65 : 50);
  const int height = scrolls ? screenHeight - 1 : count + 6;
  auto d = std::make_unique<tv::TDialog>(tv::TRect(0, 0, width, height),
                                         tv::FormatStr(MainString(1202), {count}));
  d->Options |= tv::ofCentered;
  tv::TScrollBar* bar = nullptr;
  if (scrolls) {
    bar = d->Insert(std::make_unique<tv::TScrollBar>(
        tv::TRect(width - 4, 1, width - 3, height - 5)));
  }
  auto* box = d->Insert(std::make_unique<tv::TListBox>(
      tv::TRect(2, 1, scrolls ? width - 5 : width - 3, height - 5), 1, bar));
  box->NewList(std::move(lines));
  d->Insert(std::make_unique<tv::TButton>(
      tv::TRect(width / 2 - 10, height - 4, width / 2 + 10, height - 2), MainString(1198),
      tv::cmOK, tv::bfDefault));
  d->SelectNext(false);
  tv::TProgram::Application->ExecuteDialog(std::move(d));
  return true;
}

}  // namespace ui
