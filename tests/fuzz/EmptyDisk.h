// An empty formatted 35-track disk as image bytes, built once.
#pragma once

#include <string>

#include "cbmfs/DiskHeader.h"

namespace fuzz {

inline const std::string& EmptyImage() {
  static const std::string bytes = [] {
    std::string image;
    TBlockList blocks = BuildEmptyImage("FUZZ", "FZ", 0);
    for (const TBlockBuf* b = blocks.get(); b != nullptr; b = b->Next.get()) {
      image.append(reinterpret_cast<const char*>(b->Data.data()), b->Data.size());
    }
    return image;
  }();
  return bytes;
}

}  // namespace fuzz
