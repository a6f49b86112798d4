// A D64 image as a user hands it to us: list it, read every file, validate it in check form
// and list what could be undeleted. None of that may change the image.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Status.h"
#include "cbmfs/Directory.h"
#include "cbmfs/FileOps.h"
#include "cbmfs/Undelete.h"
#include "cbmfs/Validate.h"
#include "DiskFromInput.h"
#include "FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& scratch = fuzz::Scratch::Get();
  static fuzz::DiskInput disk;
  fuzz::DiskFromInput(data, size, disk);
  const std::string path = scratch.Put("disk.d64", reinterpret_cast<const std::uint8_t*>(disk.image.data()),
                                       disk.image.size());
  auto dir = ReadDirectory(ImageMedium(path, disk.flags));
  if (dir) {
    for (auto& entry : dir->Entries) {
      SetStatus(status::Ok);
      ReadFile(*entry, ImageMedium(path, disk.flags));
    }
  }
  SetStatus(status::Ok);
  std::vector<ValidationReport> reports;
  ValidateBlocks(ImageMedium(path, disk.flags), true, reports);
  SetStatus(status::Ok);
  ReadScratched(ImageMedium(path, disk.flags));
  scratch.MustBeUnchanged(path, disk.image);
  return 0;
}
