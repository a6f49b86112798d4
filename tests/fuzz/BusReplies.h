// The replies of a drive on the bus, as the bus targets take them from their input: a run of
// replies, each a length byte and that many bytes, the last of them sent with EOI. A length
// of 255 is a part of a longer reply (255 bytes without EOI; the next length goes on with
// it), so a block of 256 bytes is 255, its first 255 bytes, 1, its last byte. A length of 0
// is a talker that falls silent after EOI; past the end of the input the drive no longer
// talks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "bus/Bus.h"
#include "bus/BusStatus.h"
#include "bus/DetectDrive.h"
#include "cbmfs/Directory.h"
#include "cbmfs/FileOps.h"
#include "platform/Status.h"

namespace fuzz {

class BusReplies {
 public:
  enum class Kind { Byte, Last, Silent, Gone };
  struct Next {
    Kind kind;
    std::uint8_t value;
  };

  BusReplies(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  Next Take() {
    if (left_ == 0) {
      if (pos_ >= size_) return {Kind::Gone, 0};
      left_ = data_[pos_++];
      goesOn_ = left_ == 255;
      if (left_ == 0) return {Kind::Silent, 0};
    }
    if (pos_ >= size_) {
      left_ = 0;
      return {Kind::Gone, 0};
    }
    --left_;
    const std::uint8_t b = data_[pos_++];
    const bool last = (left_ == 0 && !goesOn_) || pos_ == size_;
    return {last ? Kind::Last : Kind::Byte, b};
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  std::size_t left_ = 0;  // bytes of the current reply still to come
  bool goesOn_ = false;   // the current part is followed by more of the same reply
};

// The next byte the program receives, with the status a talker on the wire would cause: the
// scripted bus routines' talker for the bus targets.
inline std::uint8_t ReceiveReply(BusReplies& replies) {
  const BusReplies::Next next = replies.Take();
  switch (next.kind) {
    case BusReplies::Kind::Byte: break;
    case BusReplies::Kind::Last: SetStatus(busstatus::Eoi); break;
    case BusReplies::Kind::Silent: SetStatus(busstatus::EoiSilent); break;
    case BusReplies::Kind::Gone: SetStatus(busstatus::TalkerNotReady); break;
  }
  return next.value;
}

// What the drive panel does with a drive at unit 8 once the bus is set up: detect it (M-R
// answers), read its error channel (a DOS status line), list its disk and read the first
// `filesRead` files listed, with the drive's mode word `flags` (1: through the DOS block
// commands; 2 and 3: through our routines in the drive).
inline void UseDriveAsThePanelDoes(int filesRead, std::uint16_t flags = 1) {
  SetStatus(status::Ok);
  if (BusInit(1, cable::X1541) == 0) return;
  DetectDrive(8);
  SetStatus(status::Ok);
  std::string text;
  BusReadStatus(8, text);
  SetStatus(status::Ok);
  auto dir = ReadDirectory(DriveMedium(8, flags));
  if (!dir) return;
  for (auto& entry : dir->Entries) {
    if (filesRead-- == 0) break;
    SetStatus(status::Ok);
    ReadFile(*entry, DriveMedium(8, flags));
  }
}

}  // namespace fuzz
