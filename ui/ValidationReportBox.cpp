// The validation report dialog.
#include "ui/ValidationReportBox.h"

#include <algorithm>

#include "tv/Button.h"
#include "tv/Cells.h"
#include "tv/Commands.h"
#include "tv/FormatStr.h"
#include "tv/ListViewer.h"
#include "tv/Program.h"
#include "ui/DirListViewer.h"
#include "ui/RunDialog.h"
#include "ui/Strings.h"

namespace ui {

namespace {
constexpr std::uint16_t kShared = 1219, kBadBlock = 1225, kWrongCount = 1226;
constexpr std::uint16_t kTitle = 1165, kOk = 1198, kSystemBlocks = 1128;
constexpr int kScreenWidth = 80;
}  // namespace

std::vector<std::string> ValidationReportLines(const std::vector<ValidationReport>& reports) {
  std::vector<std::string> lines;
  for (const ValidationReport& r : reports) {
    const std::string name = C64Text(r.fileName);
    switch (r.kind) {
      case ValidationReport::Kind::SharedBlock: {
        // Owner 0: a block of the disk itself (BAM or directory).
        const std::string owner = r.ownerNumber == 0 ? MainString(kSystemBlocks)
                                                     : C64Text(r.ownerName);
        lines.push_back(tv::FormatStr(MainString(kShared),
                                      {r.fileNumber, name, r.ownerNumber, owner}));
        break;
      }
      case ValidationReport::Kind::BadBlock:
        lines.push_back(tv::FormatStr(MainString(kBadBlock), {r.fileNumber, name, r.blockNumber}));
        break;
      case ValidationReport::Kind::WrongCount:
        lines.push_back(tv::FormatStr(MainString(kWrongCount),
                                      {r.fileNumber, name, r.entryCount, r.countedBlocks}));
        break;
    }
  }
  return lines;
}

std::unique_ptr<tv::TDialog> MakeValidationReportBox(const std::vector<std::string>& lines,
                                                     int screenHeight) {
  const int count = static_cast<int>(lines.size());
  int width = static_cast<int>(tv::FromUtf8(MainString(kShared)).size()) + 29;
  int height = count + 6;
  const bool scrolls = count + 7 > screenHeight;
  if (scrolls) {
    // As tall as the desktop (the screen without menu bar and status line), so the box with
    // its frame stays between them.
    height = screenHeight - 2;
    width += 2;
  }
  width = std::min(width, kScreenWidth);
  auto d = std::make_unique<tv::TDialog>(tv::TRect(0, 0, width, height),
                                         tv::FormatStr(MainString(kTitle), {count}));
  d->Options |= tv::ofCentered;
  tv::TScrollBar* bar = nullptr;
  if (scrolls) {
    bar = d->Insert(std::make_unique<tv::TScrollBar>(tv::TRect(width - 3, 2, width - 2,
                                                               height - 4)));
  }
  auto list = std::make_unique<tv::TListBox>(
      tv::TRect(2, 2, width - (scrolls ? 3 : 2), height - 4), 1, bar);
  list->NewList(lines);
  d->Insert(std::move(list));
  const int left = (width - 20) / 2;
  d->Insert(std::make_unique<tv::TButton>(tv::TRect(left, height - 3, left + 20, height - 1),
                                          MainString(kOk), tv::cmOK, tv::bfDefault));
  d->SelectNext(false);
  return d;
}

void ShowValidationReport(const std::vector<ValidationReport>& reports) {
  if (reports.empty() || tv::TProgram::Application == nullptr) return;
  auto d = MakeValidationReportBox(ValidationReportLines(reports),
                                   tv::TProgram::Application->Screen().Size().Y);
  RunDialog(d);
}

}  // namespace ui
