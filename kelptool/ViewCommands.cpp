// kelptool view: a file of any medium as the viewer lists it (hex, text, BASIC listing,
// disassembly, the GEOS information page, GeoWrite text), exactly the text the viewer's "save
// as text" writes, or its picture in terminal colours. kelptool export: the file the
// program's export writes.
#include <cstdio>
#include <filesystem>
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
#include "formats/PcNames.h"
#include "model/Names.h"
#include "platform/HostFile.h"
#include "tv/Cells.h"
#include "viewers/Detection.h"
#include "viewers/Export.h"
#include "viewers/Geos.h"
#include "viewers/MakeLines.h"
#include "viewers/PictureCells.h"
#include "viewers/PictureFiles.h"
#include "viewers/ViewChoice.h"

namespace {

// The names are compared exactly, with case. An unknown name returns false and leaves kind
// unchanged.
bool ParseView(const std::string& text, int& kind) {
  static const std::pair<const char*, int> kViews[] = {{"hex", view::vkind::Hex},
                                                       {"text", view::vkind::Text},
                                                       {"basic", view::vkind::Basic},
                                                       {"asm", view::vkind::Asm},
                                                       {"picture", view::vkind::Picture},
                                                       {"geos", view::vkind::Geos}};
  for (auto [name, code] : kViews) {
    if (text == name) {
      kind = code;
      return true;
    }
  }
  return false;
}

// Only these types can be shown; a file of any other type is refused before its data is read.
bool ViewableType(std::uint16_t type) {
  return type == ftype::PcFile || type == ftype::Prg || type == ftype::Seq ||
         type == ftype::Usr || type == ftype::Rel || type == ftype::Frozen;
}

// The options both commands take, checked; the file's data read from its medium.
struct ViewRequest {
  // 0 means no --view was given, so the contents decide the view.
  int kind = 0;
  // 0 means no --mapping was given, so the proposed mapping stays.
  long mapping = 0;
  TDirEntry entry;
  TBlockList data;
  std::unique_ptr<tv::TResourceFile> resources;
};

// Returns -1 when r is complete, and otherwise the exit code to end with. The options are checked
// before the medium is touched, so a bad option never starts the bus. The session belongs to the
// caller, so a drive stays open until output is written and Finish is called.
int ReadRequest(const ParsedArgs& p, DriveSession& session, ViewRequest& r) {
  if (p.Has("--view") && !ParseView(p.Value("--view"), r.kind))
    return UsageError("--view takes hex, text, basic, asm, picture or geos");
  if (p.Has("--mapping")) {
    // The range 1 to 7 without 4 and 5 leaves 1, 2, 3, 6 and 7. "0x6" is read as 6; "5" is
    // refused.
    if (!ParseNumber(p.Value("--mapping"), 1, 7, r.mapping) || r.mapping == 4 || r.mapping == 5)
      return UsageError("--mapping takes 1, 2, 3, 6 or 7");
  }
  MediumRef medium = ParseMedium(p.plain[0]);
  if (medium.kind == MediumKind::Drive) {
    if (int rc = ParseUnit(medium.path, medium.unit); rc >= 0) return rc;
    if (int rc = session.Start(p); rc >= 0) return rc;
    session.WaitReady(medium.unit);
    medium.flags = session.Flags();
  }
  int rc = 0;
  // A pattern that matches several files yields one entry here.
  auto entry = FindMediumEntry(medium, NameArgument(p, 1), rc);
  if (!entry) return rc;
  if (!ViewableType(entry->FileType))
    return Failure("files of type " + TypeName(entry->FileType, true) + " cannot be shown");
  SetStatus(status::Ok);
  r.data = ReadEntryData(medium, *entry);
  // EndOfData is the usual end of a file's data and counts as success; the status is then cleared
  // for the checks that follow.
  if (GetStatus() != status::Ok && GetStatus() != status::EndOfData) return StatusError();
  SetStatus(status::Ok);
  r.entry = *entry->Copy();
  // Both commands need the "FileView" and "GeosView" string tables from this resource file beside
  // the program.
  r.resources = tv::TResourceFile::Open(
      platform::JoinPath(platform::ProgramDirectory(), "kelpton.res"));
  if (!r.resources) return Failure("kelpton.res cannot be read from the program folder");
  return -1;
}

// The picture of a file: a GeoPaint page or a C64 picture (empty when there is none).
view::TPicture FilePicture(const TBlockBuf* data, std::uint16_t type) {
  // type is the code from DetectFileType; a GeoPaint page is decoded from the file's CVT form.
  return type == view::gtype::GeoPaint ? view::DecodeGeoPaint(view::TCvtFile(data))
                                       : view::PictureOfFile(data);
}

// Pictures are printed 80 cells wide; the row count is worked out from the picture.
constexpr int kPictureColumns = 80;

int CmdView(const ToolArgs& args) {
  const ParsedArgs p = ParseArgs(args, WithDriveValues({"--view", "--mapping"}),
                                 WithDriveFlags({"--skip-load-address", "--exact"}));
  if (!p.bad.empty()) return UsageError(p.bad);
  if (p.plain.size() != 2) return UsageError("view takes a medium and a file name");
  DriveSession session;
  ViewRequest r;
  if (int rc = ReadRequest(p, session, r); rc >= 0) return rc;
  auto strings = r.resources->GetStrings("FileView");
  auto labels = r.resources->GetStrings("GeosView");

  const view::TFileTypeInfo type = view::DetectFileType(r.data.get());
  // The picture path is taken only with an explicit --view picture; it ignores the mapping and
  // --skip-load-address.
  if (r.kind == view::vkind::Picture) {
    const view::TPicture picture = FilePicture(r.data.get(), type.Code);
    if (picture.Empty()) return Failure("the file holds no picture");
    const tv::TPoint size{kPictureColumns, view::PictureRows(picture, {kPictureColumns, 1})};
    const std::string text = tv::ColourCellsText(
        size.X, size.Y, view::PictureCells(picture, size, false, 0), false);
    std::fwrite(text.data(), 1, text.size(), stdout);
    session.Finish();
    return 0;
  }
  // The entry proposes a view. Without --view, ChooseView weighs it against the detected contents;
  // a forced view drops the proposed load-address skip.
  view::TViewChoice choice = view::ProposedView(r.entry);
  if (r.kind == 0) {
    choice = view::ChooseView(type, choice);
  } else {
    choice.View = r.kind;
    choice.SkipLoadAddress = false;
  }
  // The overrides come last, so --mapping and --skip-load-address win over both the chosen and the
  // forced view.
  if (r.mapping != 0) choice.Mapping = static_cast<int>(r.mapping);
  if (p.Has("--skip-load-address")) choice.SkipLoadAddress = true;
  auto lines = view::MakeLines(choice.View, r.data.get(), strings.get(), choice.Mapping,
                               choice.SkipLoadAddress, type.Code, labels.get());
  // A null result means the chosen view does not fit this file.
  if (!lines) return Failure("that view is not for this file");
  const std::string text = lines->AsText();
  std::fwrite(text.data(), 1, text.size(), stdout);
  session.Finish();
  return 0;
}

int CmdExport(const ToolArgs& args) {
  const ParsedArgs p = ParseArgs(args, WithDriveValues({"--view", "--mapping"}),
                                 WithDriveFlags({"--png", "--exact"}));
  if (!p.bad.empty()) return UsageError(p.bad);
  if (p.plain.size() != 3) return UsageError("export takes a medium, a file name and an output");
  DriveSession session;
  ViewRequest r;
  if (int rc = ReadRequest(p, session, r); rc >= 0) return rc;
  // ParseView accepts geos for both commands, so export rejects it only after ReadRequest.
  if (r.kind == view::vkind::Geos) return UsageError("--view takes hex, text, basic, asm or picture");
  auto strings = r.resources->GetStrings("FileView");
  auto labels = r.resources->GetStrings("GeosView");

  // What the view mode dialog proposes, with the options in place of the user's choice.
  const view::TExportChoice proposal = view::ProposedExport(view::DetectFileType(r.data.get()));
  // ChosenExport gets the proposal plus the view and mapping from the options, or the proposal's
  // own values when an option is absent.
  const view::TExportChoice choice = view::ChosenExport(
      proposal, r.kind != 0 ? r.kind : proposal.View,
      r.mapping != 0 ? static_cast<int>(r.mapping) : proposal.Mapping);
  std::string out = p.plain[2];
  std::string extension = view::ExportExtension(choice);
  if (p.Has("--png")) {
    // Only a picture export has the PCX extension, so that is the only case --png may change.
    if (extension != "PCX") return UsageError("--png is for pictures");
    extension = "PNG";
  }
  // An existing folder gets the name the program's export would choose there.
  if (std::error_code ec; std::filesystem::is_directory(out, ec)) {
    // The base name is the entry's name in upper case and DOS form, cut to 8 characters.
    // UniqueExportName tries names with that base and the extension until the test finds one that
    // does not exist; an empty result means all are taken.
    std::string base = MakeDosName(UpperName(r.entry.Name));
    if (base.size() > 8) base.resize(8);
    const std::string name = view::UniqueExportName(
        base, extension, [&](const std::string& n) { return platform::FileExists(platform::JoinPath(out, n)); });
    if (name.empty()) return Failure("every export name is taken in " + out);
    out = platform::JoinPath(out, name);
  } else if (p.Has("--png") && !view::IsPngName(out)) {
    // A picture's format follows its name: PNG for ".png", PCX for anything else.
    return UsageError("a PNG file's name ends in .png");
  }
  // WriteExport returns 0 on success and a DOS error number otherwise.
  if (const int error = view::WriteExport(r.data.get(), choice, out, strings.get(), labels.get());
      error != 0) {
    return Failure(out + " cannot be written (DOS error " + std::to_string(error) + ")");
  }
  // The path is printed so a caller learns the name chosen inside a folder.
  std::printf("%s\n", out.c_str());
  session.Finish();
  return 0;
}

}  // namespace

std::vector<ToolCommand> ViewCommands() {
  return {
      {"view",
       "view MEDIUM NAME [--view hex|text|basic|asm|geos|picture]\n"
       "     [--mapping 1|2|3|6|7] [--skip-load-address]\n"
       "    Print a file as the viewer shows it, the same text its \"save as text\"\n"
       "    writes: a hex dump, text, a BASIC listing (V2 and Simons' BASIC) or a 6502\n"
       "    disassembly; a pattern shows the first file that matches. Without --view\n"
       "    the contents decide (BASIC programs are listed, autostart files\n"
       "    disassembled, everything else dumped). Mappings: 1 PC characters, 2 and 3\n"
       "    C64 upper/lower case, 6 and 7 screen codes. GEOS files show their\n"
       "    information page (GeoWrite documents their text with --view text);\n"
       "    --view picture prints a picture in 24-bit terminal colours.",
       CmdView},
      {"export",
       "export MEDIUM NAME OUT [--view hex|text|basic|asm|picture] [--mapping 1|2|3|6|7]\n"
       "       [--png]\n"
       "    Write a file as the program's export writes it: the view the contents call\n"
       "    for (or --view) as PC text, a picture (C64 picture or GeoPaint page) as\n"
       "    PCX, or PNG with --png. OUT is the file to write, or a folder, in which the\n"
       "    export's own name is taken (MY_GAME.BAS, then MY_GAME0.BAS, ...).",
       CmdExport},
  };
}
