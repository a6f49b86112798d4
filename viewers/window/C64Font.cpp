#include "viewers/window/C64Font.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/HostFile.h"
#include "platform/ProgramDir.h"
#include "tv/Program.h"

namespace view {

namespace {
constexpr std::int64_t kFontFileSize = 4096;  // two sets of 256 glyphs of 8 rows
}

void LoadC64Font(int set) {
  (void)set;  // both sets come from the same file
  const std::string dir = platform::ProgramDirectory();
  platform::HostFile file;
  std::int64_t size = 0;
  if (file.Open(platform::JoinPath(dir, "charset.c64"), platform::OpenMode::ReadOnly) == 0 &&
      file.Size(size) == 0 && size >= kFontFileSize)
    return;
  if (tv::TProgram::Application != nullptr) tv::TProgram::Application->Suspend();
  std::printf("%sCHARSET.C64 not found\n", dir.c_str());
  std::fflush(stdout);
  std::exit(0);
}

}  // namespace view
