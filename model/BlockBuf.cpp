#include "model/BlockBuf.h"

TBlockBuf::~TBlockBuf() {
  std::unique_ptr<TBlockBuf> rest = std::move(Next);
  while (rest) rest = std::move(rest->Next);
}

std::size_t ChainLength(const TBlockBuf* first) {
  std::size_t n = 0;
  for (; first != nullptr; first = first->Next.get()) ++n;
  return n;
}
