#include "model/BlockList.h"

#include <algorithm>
#include <string>

TBlockList DataListFromBytes(const std::string& bytes) {
  BlockListBuilder list;
  for (std::size_t at = 0; at < bytes.size(); at += 254) {
    TBlockBuf& node = list.Append();
    const std::size_t n = std::min<std::size_t>(254, bytes.size() - at);
    std::copy_n(bytes.begin() + static_cast<long>(at), n, node.Data.begin());
    node.Count = static_cast<std::int16_t>(n);
  }
  return list.Take();
}

std::string BytesFromDataList(const TBlockBuf* first) {
  std::string bytes;
  for (; first != nullptr; first = first->Next.get()) {
    const auto n = static_cast<std::size_t>(std::clamp<int>(first->Count, 0, 256));
    bytes.append(reinterpret_cast<const char*>(first->Data.data()), n);
  }
  return bytes;
}
