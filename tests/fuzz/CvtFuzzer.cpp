// A GEOS file in CVT form in a PC folder, as a user hands it to us: list the folder, copy
// the file onto an empty disk image (its record table decides which blocks are written),
// then list the image, read the file back and validate the disk in check form. The PC file
// may not change. The signature is always put in place, so every input is taken as CVT.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "transfer/EntryData.h"
#include "platform/Status.h"
#include "cbmfs/Directory.h"
#include "cbmfs/FileOps.h"
#include "cbmfs/Validate.h"
#include "EmptyDisk.h"
#include "FuzzScratch.h"
#include "model/Cvt.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& scratch = fuzz::Scratch::Get();
  std::string input(reinterpret_cast<const char*>(data), size);
  if (input.size() < cvt::kSignatureOffset + cvt::kSignature.size()) {
    input.resize(cvt::kSignatureOffset + cvt::kSignature.size(), '\0');
  }
  input.replace(cvt::kSignatureOffset, cvt::kSignature.size(), cvt::kSignature);
  const std::string geo = scratch.Put("INPUT.GEO", reinterpret_cast<const std::uint8_t*>(input.data()),
                                      input.size());
  const std::string image = scratch.Put("disk.d64", reinterpret_cast<const std::uint8_t*>(fuzz::EmptyImage().data()),
                                        fuzz::EmptyImage().size());

  const MediumRef pc{MediumKind::PcFolder, scratch.Dir(), 0, 0};
  const MediumRef disk{MediumKind::Image, image, 0, 0};
  if (auto folder = ReadMediumDirectory(pc)) {
    for (auto& entry : folder->Entries) {
      if (entry->Name != "INPUT.GEO") continue;
      SetStatus(status::Ok);
      CopyEntry(pc, *entry, disk, 0);
    }
  }
  scratch.MustBeUnchanged(geo, input);

  SetStatus(status::Ok);
  if (auto dir = ReadDirectory(ImageMedium(image))) {
    for (auto& entry : dir->Entries) {
      SetStatus(status::Ok);
      ReadFile(*entry, ImageMedium(image));
    }
  }
  SetStatus(status::Ok);
  std::vector<ValidationReport> reports;
  ValidateBlocks(ImageMedium(image), true, reports);
  return 0;
}
