#include "formats/FileData.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr std::size_t kNodeBytes = 254;

std::size_t NodeCount(const TBlockBuf& node) {
  return static_cast<std::size_t>(std::clamp<int>(node.Count, 0, 256));
}
}  // namespace

TBlockList FileDataFromBytes(const std::string& bytes) {
  TBlockList head;
  TBlockBuf* last = nullptr;
  std::size_t pos = 0;
  while (true) {
    const std::size_t piece = std::min(kNodeBytes, bytes.size() - pos);
    auto node = std::make_unique<TBlockBuf>();
    std::memcpy(node->Data.data(), bytes.data() + pos, piece);
    node->Count = static_cast<std::int16_t>(piece);
    node->Status = 1;
    TBlockBuf* added = node.get();
    if (last == nullptr) {
      head = std::move(node);
    } else {
      last->Next = std::move(node);
    }
    last = added;
    pos += piece;
    if (piece < kNodeBytes) break;
  }
  return head;
}

std::string FileDataBytes(const TBlockBuf* first) {
  std::string out;
  out.reserve(FileDataSize(first));
  for (const TBlockBuf* b = first; b != nullptr; b = b->Next.get()) {
    out.append(reinterpret_cast<const char*>(b->Data.data()), NodeCount(*b));
  }
  return out;
}

std::size_t FileDataSize(const TBlockBuf* first) {
  std::size_t size = 0;
  for (const TBlockBuf* b = first; b != nullptr; b = b->Next.get()) size += NodeCount(*b);
  return size;
}
