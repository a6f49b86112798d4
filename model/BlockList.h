// Building a chain of block buffers front to back.
#pragma once

#include <string>

#include "model/BlockBuf.h"

class BlockListBuilder {
 public:
  // Appends a fresh zeroed buffer and returns it.
  TBlockBuf& Append() {
    auto node = std::make_unique<TBlockBuf>();
    TBlockBuf* raw = node.get();
    if (tail_ == nullptr) {
      head_ = std::move(node);
    } else {
      tail_->Next = std::move(node);
    }
    tail_ = raw;
    ++count_;
    return *raw;
  }
  // Appends a whole list (taking it over).
  void AppendList(TBlockList list) {
    while (list) {
      TBlockList rest = std::move(list->Next);
      TBlockBuf* raw = list.get();
      if (tail_ == nullptr) {
        head_ = std::move(list);
      } else {
        tail_->Next = std::move(list);
      }
      tail_ = raw;
      ++count_;
      list = std::move(rest);
    }
  }
  TBlockBuf* Tail() { return tail_; }
  std::size_t Count() const { return count_; }
  TBlockList Take() {
    tail_ = nullptr;
    count_ = 0;
    return std::move(head_);
  }

 private:
  TBlockList head_;
  TBlockBuf* tail_ = nullptr;
  std::size_t count_ = 0;
};

// A data list from plain bytes, 254 bytes a node (an empty string gives an empty list).
TBlockList DataListFromBytes(const std::string& bytes);
// The payload bytes of a data list, node by node.
std::string BytesFromDataList(const TBlockBuf* first);
