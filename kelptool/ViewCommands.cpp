// kelptool view: a file of any medium as the viewer lists it (hex, text, BASIC listing,
// disassembly), exactly the text the viewer's "save as text" writes.
#include <cstdio>
#include <memory>

#include "kelptool/DriveSession.h"
#include "kelptool/MediumTools.h"
#include "kelptool/NameLookup.h"
#include "kelptool/Tool.h"
#include "platform/Status.h"
#include "transfer/EntryData.h"
#include "model/FileType.h"
#include "platform/ProgramDir.h"
#include "tv/Resource.h"
#include "viewers/Detection.h"
#include "viewers/MakeLines.h"
#include "viewers/ViewChoice.h"

namespace {

bool ParseView(const std::string& text, int& kind) {
  static const std::pair<const char*, int> kViews[] = {{"hex", view::vkind::Hex},
                                                       {"text", view::vkind::Text},
                                                       {"basic", view::vkind::Basic},
                                                       {"asm", view::vkind::Asm}};
  for (auto [name, code] : kViews) {
    if (text == name) {
      kind = code;
      return true;
    }
  }
  return false;
}

bool ViewableType(std::uint16_t type) {
  return type == ftype::PcFile || type == ftype::Prg || type == ftype::Seq ||
         type == ftype::Usr || type == ftype::Rel || type == ftype::Frozen;
}

int CmdView(const ToolArgs& args) {
  const ParsedArgs p = ParseArgs(args, WithDriveValues({"--view", "--mapping"}),
                                 WithDriveFlags({"--skip-load-address", "--exact"}));
  if (!p.bad.empty()) return UsageError(p.bad);
  if (p.plain.size() != 2) return UsageError("view takes a medium and a file name");
  int kind = 0;
  if (p.Has("--view") && !ParseView(p.Value("--view"), kind))
    return UsageError("--view takes hex, text, basic or asm");
  long mapping = 0;
  if (p.Has("--mapping")) {
    if (!ParseNumber(p.Value("--mapping"), 1, 7, mapping) || mapping == 4 || mapping == 5)
      return UsageError("--mapping takes 1, 2, 3, 6 or 7");
  }
  MediumRef medium = ParseMedium(p.plain[0]);
  DriveSession session;
  if (medium.kind == MediumKind::Drive) {
    if (int rc = ParseUnit(medium.path, medium.unit); rc >= 0) return rc;
    if (int rc = session.Start(p); rc >= 0) return rc;
    session.WaitReady(medium.unit);
    medium.flags = session.Flags();
  }
  int rc = 0;
  auto entry = FindMediumEntry(medium, NameArgument(p, 1), rc);
  if (!entry) return rc;
  if (!ViewableType(entry->FileType))
    return Failure("files of type " + TypeName(entry->FileType, true) + " cannot be shown");
  SetStatus(status::Ok);
  TBlockList data = ReadEntryData(medium, *entry);
  if (GetStatus() != status::Ok && GetStatus() != status::EndOfData) return StatusError();
  SetStatus(status::Ok);

  auto resources = tv::TResourceFile::Open(
      platform::JoinPath(platform::ProgramDirectory(), "kelpton.res"));
  if (!resources) return Failure("kelpton.res cannot be read from the program folder");
  auto strings = resources->GetStrings("FileView");

  view::TViewChoice choice = view::ProposedView(*entry);
  if (kind == 0) {
    choice = view::ChooseView(view::DetectFileType(data.get()), choice);
  } else {
    choice.View = kind;
    choice.SkipLoadAddress = false;
  }
  if (mapping != 0) choice.Mapping = static_cast<int>(mapping);
  if (p.Has("--skip-load-address")) choice.SkipLoadAddress = true;
  auto lines = view::MakeLines(choice.View, data.get(), strings.get(), choice.Mapping,
                               choice.SkipLoadAddress);
  const std::string text = lines->AsText();
  std::fwrite(text.data(), 1, text.size(), stdout);
  session.Finish();
  return 0;
}

}  // namespace

std::vector<ToolCommand> ViewCommands() {
  return {
      {"view",
       "view MEDIUM NAME [--view hex|text|basic|asm] [--mapping 1|2|3|6|7]\n"
       "     [--skip-load-address]\n"
       "    Print a file as the viewer shows it, the same text its \"save as text\"\n"
       "    writes: a hex dump, text, a BASIC listing (V2 and Simons' BASIC) or a 6502\n"
       "    disassembly; a pattern shows the first file that matches. Without --view\n"
       "    the contents decide (BASIC programs are listed, autostart files\n"
       "    disassembled, everything else dumped). Mappings: 1 PC characters, 2 and 3\n"
       "    C64 upper/lower case, 6 and 7 screen codes.",
       CmdView},
  };
}
