#include "formats/FileData.h"

#include <algorithm>

TBlockList FileDataFromBytes(const std::string& bytes) {
  BlockListBuilder list;
  std::size_t pos = 0;
  while (true) {
    const std::size_t piece = std::min<std::size_t>(254, bytes.size() - pos);
    TBlockBuf& node = list.Append();
    std::copy_n(bytes.begin() + static_cast<long>(pos), piece, node.Data.begin());
    node.Count = static_cast<std::int16_t>(piece);
    pos += piece;
    if (piece < 254) break;
  }
  return list.Take();
}
