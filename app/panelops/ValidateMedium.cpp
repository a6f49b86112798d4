// Validating the disk in the drive or an image (with the report of what was found and
// repaired), checking a tape archive, and wiping the free space of an image.
#include <vector>

#include "app/copy/CopyFiles.h"
#include "app/copy/Stopwatch.h"
#include "app/panelops/OpsCommon.h"
#include "app/panelops/PanelOps.h"
#include "cbmfs/Validate.h"
#include "cbmfs/WholeImage.h"
#include "formats/T64Archive.h"
#include "platform/Status.h"
#include "tv/FormatStr.h"
#include "ui/Strings.h"
#include "ui/ValidationReportBox.h"
#include "ui/WindowUI.h"

using namespace panelops;

OperationTime ValidateMedium(ui::TPanels& panels, MediumKind kind) {
  if ((kind == MediumKind::Image || kind == MediumKind::Tape) && !ContainerFocused(panels, kind)) return {};
  if (!Confirm(tv::FormatStr(ui::MainString(opstext::ValidateQuestion),
                             {MediumLabel(panels, kind)})))
    return {};
  ui::FlushKey();
  const Stopwatch stopwatch;
  SetStatus(status::Ok);
  const MediumRef medium = PanelMedium(panels, kind);
  std::vector<ValidationReport> reports;
  bool completed = false;
  switch (kind) {
    case MediumKind::Drive: completed = ValidateDisk(medium.unit, medium.flags, reports); break;
    case MediumKind::Image: completed = ValidateBlocks(ImageMedium(medium.path), false, reports); break;
    case MediumKind::Tape: completed = CheckT64(medium.path); break;
    default: return {};
  }
  ui::ShowValidationReport(reports);
  if (!completed && GetStatus() == status::Ok && kind == MediumKind::Tape)
    Error(opstext::TapeUnchangeable, {});
  ReportStatus("");
  const OperationTime took = stopwatch.Hundredths();
  RefreshMedium(panels, kind);
  return took;
}

OperationTime WipeSelectedImage(ui::TPanels& panels) {
  if (!ContainerFocused(panels, MediumKind::Image)) return {};
  if (!Confirm(tv::FormatStr(ui::MainString(opstext::WipeQuestion),
                             {MediumLabel(panels, MediumKind::Image)})))
    return {};
  const Stopwatch stopwatch;
  SetStatus(status::Ok);
  WipeImage(PanelMedium(panels, MediumKind::Image).path, 0);
  const OperationTime took = stopwatch.Hundredths();
  ReportStatus("");
  RefreshMedium(panels, MediumKind::Image);
  return took;
}
