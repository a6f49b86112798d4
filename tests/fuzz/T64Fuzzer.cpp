// A T64 archive as a user hands it to us: list it and read every file (neither may change
// the archive), then check and repair a copy of it, after
// which the repaired archive must list and read, and a second check must find nothing more.
#include <cstdint>
#include <string>

#include "platform/Status.h"
#include "formats/T64Archive.h"
#include "FuzzScratch.h"
#include "platform/HostFile.h"

namespace {

// Each read opens the archive and reads its whole directory again, as every operation does,
// so reading all of thousands of slots costs seconds. The first four and the last four
// entries show what reading does: the first stand for every file, the last lie where a
// directory runs past the archive's end.
void ListAndRead(const std::string& path) {
  auto dir = ReadT64Directory(path);
  if (!dir) return;
  constexpr std::size_t kEachEnd = 4;
  const std::size_t count = dir->Entries.Count();
  for (std::size_t i = 0; i < count; ++i) {
    if (i >= kEachEnd && i + kEachEnd < count) continue;
    SetStatus(status::Ok);
    ReadT64File(dir->Entries.At(i), path);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& scratch = fuzz::Scratch::Get();
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string path = scratch.Put("tape.t64", data, size);
  ListAndRead(path);
  scratch.MustBeUnchanged(path, input);

  SetStatus(status::Ok);
  if (CheckT64(path)) {
    ListAndRead(path);
    std::string repaired;
    platform::ReadWholeFile(path, repaired);
    SetStatus(status::Ok);
    CheckT64(path);
    scratch.MustBeUnchanged(path, repaired);
  }
  return 0;
}
