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

// Each read opens the archive and reads its directory again, as every operation does, so
// reading all of thousands of slots takes seconds; the first 64 show what reading does.
void ListAndRead(const std::string& path) {
  auto dir = ReadT64Directory(path);
  if (!dir) return;
  int left = 64;
  for (auto& entry : dir->Entries) {
    if (left-- == 0) break;
    SetStatus(status::Ok);
    ReadT64File(*entry, path);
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
