// The records of our drive routines (media/routines/) as a misbehaving drive could send them,
// fed to the program without the wire: every byte the PC receives over the fast link, by
// either handshake, is the next byte of the input's routine part, and every reply of the
// drive's DOS on the bus (detection, status lines) the next reply of its bus part
// (BusReplies.h). Against it the program does what Speeds 2 and 3 do with a drive:
//   0  lists the disk and reads the first files through the block routine (the 1541, 1571 or
//      1581 routine, as detection finds): blocks with their job results;
//   1  the same at Speed 3: the files come through the file reader (raw GCR records, failure
//      records, chains the PC puts together);
//   2  copies the whole disk through the track reader (GCR records decoded, a copy mode);
//   3  validates through the track reader (link records), writing through the block routine.
//
// Input: byte 0 chooses the work (bits 0-1), the copy mode (bits 2-3, taken modulo 3) and 40
// tracks (bit 4); bytes 1 and 2 (low, high) are the length of the bus part that follows; the
// rest is the routine part. Past its end the drive no longer answers on either side.
#include <cstdint>
#include <vector>

#include "bus/Bus.h"
#include "bus/BusStatus.h"
#include "BusReplies.h"
#include "cbmfs/DiskCopy.h"
#include "cbmfs/Validate.h"
#include "media/FastLink.h"
#include "media/Floppy1541.h"
#include "platform/Status.h"

namespace {

// What the routines send: the bytes in order; nothing more once they are used up.
class RoutineBytes {
 public:
  RoutineBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Take(std::uint8_t& byte) {
    if (pos_ >= size_) return false;
    byte = data_[pos_++];
    return true;
  }
  bool Answering() const { return pos_ < size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

constexpr int kFilesRead = 2;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const int work = data[0] & 3;
  const int copyMode = ((data[0] >> 2) & 3) % 3;
  const std::uint16_t tracks = (data[0] & 0x10) != 0 ? mflag::Tracks40 : 0;
  std::size_t busLength = static_cast<std::size_t>(data[1] | data[2] << 8);
  data += 3;
  size -= 3;
  if (busLength > size) busLength = size;

  fuzz::BusReplies replies(data, busLength);
  RoutineBytes routine(data + busLength, size - busLength);
  InstallScriptedRoutines({nullptr, [&] { return fuzz::ReceiveReply(replies); }});
  FastLink::InstallScript({[&](std::uint8_t& b) { return routine.Take(b); },
                           [&](std::uint8_t) { return routine.Answering(); }});
  if (work <= 1) {
    fuzz::UseDriveAsThePanelDoes(kFilesRead, static_cast<std::uint16_t>((work + 2) | tracks));
  } else {
    SetStatus(status::Ok);
    if (BusInit(1, cable::X1541) != 0) {
      const auto flags = static_cast<std::uint16_t>(3 | tracks);
      if (work == 2) {
        ReadDiskFast(8, flags, copyMode);
      } else {
        ValidateFast(8, flags);
      }
    }
  }
  SetStatus(status::Ok);
  FastLink::InstallScript({});
  InstallTimerRoutines();
  return 0;
}
