// Converting between block images and GCR images through the simulated disk surface: a D64
// becomes the tracks the drive's format would write (error bytes as their damage), and a
// G64 is read back into blocks as the drive's controller reads them.
#include <cstdio>

#include "kelptool/Tool.h"
#include "platform/HostFile.h"
#include "sim/disk/G64.h"
#include "sim/disk/Surface.h"

namespace {

int CmdG64(const ToolArgs& args) {
  if (args.size() != 2) return UsageError("g64 takes IMAGE.d64 OUT.g64");
  std::string image, why;
  if (platform::ReadWholeFile(args[0], image) != 0) return Failure(args[0] + ": cannot read");
  sim::disk::Surface side;
  if (!sim::disk::SurfaceFromD64(image, side, why)) return Failure(args[0] + ": " + why);
  if (platform::WriteWholeFile(args[1], sim::disk::WriteG64(side)) != 0) {
    return Failure(args[1] + ": cannot write");
  }
  return 0;
}

int CmdD64(const ToolArgs& args) {
  if (args.size() != 2) return UsageError("d64 takes IN.g64 OUT.d64");
  std::string file, why;
  if (platform::ReadWholeFile(args[0], file) != 0) return Failure(args[0] + ": cannot read");
  sim::disk::Surface side;
  if (!sim::disk::ParseG64(file, side, why)) return Failure(args[0] + ": " + why);
  const bool forty = !side.At(36).Empty();
  const std::string d64 = sim::disk::D64FromSurface(side, forty ? 40 : 35);
  if (platform::WriteWholeFile(args[1], d64) != 0) return Failure(args[1] + ": cannot write");
  if (d64.size() % 256 != 0) std::printf("some blocks did not read cleanly: error bytes added\n");
  return 0;
}

}  // namespace

std::vector<ToolCommand> SurfaceCommands() {
  return {
      {"g64", "g64 IMAGE.d64 OUT.g64\n"
              "    Write the disk as GCR tracks, as a 1541's format records it; error bytes\n"
              "    become the damage that makes a drive report them.",
       CmdG64},
      {"d64", "d64 IN.g64 OUT.d64\n"
              "    Read every block of a GCR image as a 1541 does; blocks that do not read\n"
              "    cleanly keep their error in an added error-byte table.",
       CmdD64},
  };
}
