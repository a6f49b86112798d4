// The block buffer: 256 data bytes plus their count, the block's error code and a link to a
// further buffer. A file's contents travel as a chain of these (254 bytes or less a node);
// a whole disk travels as one buffer per block; a multi-block BAM hangs on one chain.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

struct TBlockBuf {
  std::int16_t Count = 0;     // valid data bytes: 256 after every read
  std::uint8_t Status = 1;    // drive job code: 1 good, larger values name a read error
  std::array<std::uint8_t, 256> Data{};
  std::unique_ptr<TBlockBuf> Next;

  TBlockBuf() = default;
  TBlockBuf(const TBlockBuf&) = delete;
  TBlockBuf& operator=(const TBlockBuf&) = delete;
  // Releases the rest of the chain iteratively, so long chains cannot exhaust the stack.
  ~TBlockBuf();
};

using TBlockList = std::unique_ptr<TBlockBuf>;

// Number of buffers in a chain.
std::size_t ChainLength(const TBlockBuf* first);
