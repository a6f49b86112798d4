// The CVT form of a GEOS file: a file data list whose first 254-byte block is the directory
// entry (bytes 0x02..0x1F of the disk entry, then the signature), the second the info block,
// then the data blocks (sequential) or a record block and the records' blocks (VLIR).
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>


#include "model/BlockBuf.h"

namespace cvt {

constexpr std::string_view kSignature = "PRG formatted GEOS file V1.0";
constexpr std::size_t kSignatureOffset = 30;
constexpr std::string_view kCredit = "CONVERTED BY KELPTON";
constexpr std::size_t kCreditOffset = 158;

// Offsets in the first block.
constexpr std::size_t kTypeByte = 0;
constexpr std::size_t kName = 3;
constexpr std::size_t kInfoAddress = 19;  // the nine extra entry bytes start here
constexpr std::size_t kStructure = 21;
constexpr std::size_t kGeosType = 22;
constexpr std::size_t kBlocks = 28;

}  // namespace cvt

// True when the first node of a data list carries the CVT signature.
inline bool IsCvtData(const TBlockBuf* first) {
  return first != nullptr &&
         std::memcmp(first->Data.data() + cvt::kSignatureOffset, cvt::kSignature.data(),
                     cvt::kSignature.size()) == 0;
}
