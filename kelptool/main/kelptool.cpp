// kelptool: the command-line tool over the Kelpton library. Lists, creates and renames disk
// images in the manner of other disk-image tools.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bus/Status.h"
#include "cbmfs/DiskHeader.h"
#include "cbmfs/Directory.h"
#include "kelptool/Listing.h"
#include "kelptool/StatusText.h"
#include "media/D64Image.h"
#include "media/Floppy1541.h"
#include "platform/DosError.h"
#include "platform/HostFile.h"

namespace {

constexpr const char* kUsage =
    "usage: kelptool COMMAND [ARGUMENTS]\n"
    "\n"
    "Commands:\n"
    "  dir IMAGE.d64\n"
    "      List the directory: the disk name and ID, one line per file (blocks, name,\n"
    "      type; '*' marks an unclosed file, '<' a locked one) and the free blocks.\n"
    "      Bytes outside 0x20..0x7E in names print as {$xx}.\n"
    "  new IMAGE.d64 NAME[,ID] [--tracks 35|40] [--ext speeddos|dolphin]\n"
    "      Create an empty formatted image. 40 tracks keep the free blocks of tracks\n"
    "      36 to 40 in the SpeedDOS layout (default) or the Dolphin DOS layout.\n"
    "  rename-disk IMAGE.d64 NEWNAME\n"
    "      Give the disk a new name (upper-cased, at most 16 characters); the ID stays.\n"
    "  --help\n"
    "      Show this text.\n"
    "\n"
    "Errors print a line on standard error and end with exit status 1; a wrong command\n"
    "line ends with exit status 2.\n";

int UsageError(const std::string& message) {
  std::fprintf(stderr, "kelptool: %s\n(see kelptool --help)\n", message.c_str());
  return 2;
}

// Prints the status left by a failed operation and returns the exit code.
int StatusError() {
  std::uint8_t code = GetStatus();
  std::fprintf(stderr, "kelptool: %s (status %d)\n", StatusText(code).c_str(), code);
  SetStatus(status::Ok);
  return 1;
}

int CmdDir(const std::vector<std::string>& args) {
  if (args.size() != 1) return UsageError("dir takes one image");
  std::int64_t size = 0;
  if (platform::FileSize(args[0], size) == platform::dos::Ok &&
      D64VariantLabel(size) == "[unknown ]") {
    std::fprintf(stderr, "kelptool: %s: %lld bytes is not the size of a D64 image\n",
                 args[0].c_str(), static_cast<long long>(size));
    return 1;
  }
  auto dir = ReadDirectory(0, 0, args[0]);
  if (!dir || GetStatus() != status::Ok) return StatusError();
  std::fputs(FormatListing(*dir).c_str(), stdout);
  return 0;
}

int CmdNew(const std::vector<std::string>& args) {
  std::vector<std::string> plain;
  int tracks = 35;
  std::string ext = "speeddos";
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--tracks" && i + 1 < args.size()) {
      tracks = std::atoi(args[++i].c_str());
    } else if (args[i] == "--ext" && i + 1 < args.size()) {
      ext = args[++i];
    } else if (args[i].rfind("--", 0) == 0) {
      return UsageError("unknown option " + args[i]);
    } else {
      plain.push_back(args[i]);
    }
  }
  if (plain.size() != 2) return UsageError("new takes an image and a disk name");
  if (tracks != 35 && tracks != 40) return UsageError("--tracks must be 35 or 40");
  if (ext != "speeddos" && ext != "dolphin") return UsageError("--ext must be speeddos or dolphin");
  std::uint16_t flags = 0;
  if (tracks == 40) flags = mflag::Tracks40 | (ext == "dolphin" ? mflag::Dolphin40 : mflag::SpeedDos40);
  std::string name = plain[1];
  std::string id;
  if (auto comma = name.find(','); comma != std::string::npos) {
    id = name.substr(comma + 1);
    name = name.substr(0, comma);
  }
  if (name.size() > 16) return UsageError("a disk name has at most 16 characters");
  if (id.size() > 2) return UsageError("a disk ID has at most 2 characters");
  TBlockList blocks = BuildEmptyImage(name, id, flags);
  std::string image;
  for (const TBlockBuf* b = blocks.get(); b != nullptr; b = b->Next.get()) {
    image.append(reinterpret_cast<const char*>(b->Data.data()), b->Data.size());
  }
  if (int err = platform::WriteWholeFile(plain[0], image); err != platform::dos::Ok) {
    SetStatus(err == platform::dos::WriteProtected || err == platform::dos::AccessDenied ||
                      err == platform::dos::OpenWriteProtected
                  ? status::WriteProtected
                  : status::WriteError);
    return StatusError();
  }
  return 0;
}

int CmdRenameDisk(const std::vector<std::string>& args) {
  if (args.size() != 2) return UsageError("rename-disk takes an image and a new name");
  if (args[1].size() > 16) return UsageError("a disk name has at most 16 characters");
  if (!RenameDisk(0, 0, args[0], args[1])) return StatusError();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "--help" || command == "-h" || command == "help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (command == "dir") return CmdDir(args);
  if (command == "new") return CmdNew(args);
  if (command == "rename-disk") return CmdRenameDisk(args);
  return UsageError("unknown command " + command);
}
