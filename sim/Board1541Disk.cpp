// The disk side of VIA2: the stepper moves the head by half-tracks, the motor turns the
// disk, and the read/write electronics turn the bit stream into bytes (SYNC after ten one
// bits, a byte latched into port A every eight bits with byte ready on CA1 and on the
// processor's SO pin while CA2 is high) or, in write mode (CB2 low), shift port A's byte
// onto the track every eight bit cells.
#include "sim/Board1541.h"

#include "sim/disk/Rotation.h"

namespace sim {

namespace {
constexpr std::uint64_t kNoBit = ~std::uint64_t{0};  // the disk does not turn
// 60 s / turn * units / s * 1000 (milli-rpm): bit k passes at unit
// ceil(k * kPerTurn / (bits * milliRpm)).
constexpr std::uint64_t kPerTurn = 60ull * DriveBoard::kUnitsPerSecond * 1000ull;
}  // namespace

void Board1541::SyncDisk() {
  track_ = disk_.HalfTrackOf(side_, halfTrack_);
  if (!motor_ || track_ == nullptr || track_->Empty()) {
    bitUnit_ = kNoBit;
    sync_ = false;
    SetDiskInputs();
    Schedule();
    return;
  }
  const std::uint64_t now = Units();
  bitDen_ = track_->Bits() * static_cast<std::uint64_t>(mechanics_.MilliRpm());
  bitStep_ = kPerTurn;
  // The bit under the head now, and when the next one comes.
  bit_ = static_cast<std::uint64_t>(disk::Wide{now} * bitDen_ / kPerTurn);
  const disk::Wide next = disk::Wide{bit_ + 1} * kPerTurn;
  bitQ_ = static_cast<std::uint64_t>(next / bitDen_);
  bitNum_ = static_cast<std::uint64_t>(next % bitDen_);
  bitUnit_ = bitQ_ + (bitNum_ != 0 ? 1 : 0);
  stepQ_ = bitStep_ / bitDen_;
  stepR_ = bitStep_ % bitDen_;
  trackBits_ = track_->Bits();
  pos_ = static_cast<std::size_t>(bit_ % trackBits_);
  ones_ = 0;
  bitCount_ = 0;
  Schedule();
}

// The unit of the next bit cell the processor notices at once: the one that latches a byte
// (byte ready on CA1 and SO). SYNC and the bits in between are seen only through the VIAs,
// and every access to them brings the disk up to date first, so the board needs no event
// for them.
std::uint64_t Board1541::NextByteEvent() {
  if (bitUnit_ == kNoBit) {
    plannedFrom_ = kNoBit;
    byteEvent_ = kNoBit;
    return kNoBit;
  }
  const bool writing = !via2_.Cb2Output();
  if (bitUnit_ == plannedFrom_ && bitCount_ == plannedCount_ && writing == plannedWriting_) {
    return byteEvent_;
  }
  plannedFrom_ = bitUnit_;
  plannedCount_ = bitCount_;
  plannedWriting_ = writing;
  // Reading latches after the cell that makes eight bits; writing takes the next byte at the
  // cell that starts one. A sync mark can only put the latch off.
  const int cells = writing ? (bitCount_ == 0 ? 1 : 9 - bitCount_) : 8 - bitCount_;
  std::uint64_t q = bitQ_, num = bitNum_;
  for (int i = 1; i < cells; ++i) NextCell(q, num);
  byteEvent_ = q + (num != 0 ? 1 : 0);
  return byteEvent_;
}

// From the exact time of one bit cell (quotient and remainder of units) to the next one's:
// the step's own quotient and remainder spare a division per bit.
void Board1541::NextCell(std::uint64_t& q, std::uint64_t& num) const {
  q += stepQ_;
  num += stepR_;
  if (num >= bitDen_) {
    num -= bitDen_;
    ++q;
  }
}

void Board1541::AdvanceDisk(std::uint64_t unit) {
  while (bitUnit_ <= unit) {
    ++bit_;
    if (++pos_ == trackBits_) pos_ = 0;
    DiskBit();
    // Exactly: the next bit at ceil((bit_ + 1) * kPerTurn / bitDen_), kept as quotient and
    // remainder.
    NextCell(bitQ_, bitNum_);
    bitUnit_ = bitQ_ + (bitNum_ != 0 ? 1 : 0);
  }
}

void Board1541::DiskBit() {
  const std::size_t pos = pos_;
  const bool writing = !via2_.Cb2Output();
  if (writing) {
    if (!disk_.WriteProtected()) {
      if (bitCount_ == 0) {
        writeShift_ = via2_.PortAOutput();
        ByteReady();
      }
      track_->PutBitAt(pos, (writeShift_ & 0x80) != 0);
      writeShift_ = static_cast<std::uint8_t>(writeShift_ << 1);
      dirty_[side_][halfTrack_] = true;
    }
    bitCount_ = (bitCount_ + 1) & 7;
    ones_ = 0;
    sync_ = false;
    return;
  }
  const bool one = track_->BitAt(pos);
  if (one) {
    if (++ones_ >= 10) {
      if (!sync_) {
        sync_ = true;
        SetDiskInputs();
      }
      bitCount_ = 0;
      return;
    }
  } else {
    ones_ = 0;
    if (sync_) {
      sync_ = false;
      SetDiskInputs();
    }
  }
  shift_ = static_cast<std::uint8_t>((shift_ << 1) | (one ? 1 : 0));
  if (++bitCount_ == 8) {
    bitCount_ = 0;
    latch_ = shift_;
    ByteReady();
  }
}

void Board1541::ByteReady() {
  SyncVias(Units());
  via2_.SetPortAInput(latch_);
  if (model1571_) {
    byteReadyLine_ = true;
    SetPortAInputs();
  }
  via2_.SetCa1(false);
  via2_.SetCa1(true);
  if (via2_.Ca2Output()) {
    cpu_.SetSo(true);  // a falling edge on SO sets V
    cpu_.SetSo(false);
  }
  UpdateIrq();
}

// Port B of VIA2 was written: the stepper's phase, the motor, and port B's inputs.
void Board1541::PortBChanged() {
  const std::uint8_t out = static_cast<std::uint8_t>(via2_.PortBOutput() & via2_.DdrB());
  const bool motor = (out & 0x04) != 0;
  const auto phase = static_cast<std::uint8_t>(out & 3);
  bool moved = false;
  if (motor && phase != phase_) {
    if (phase == ((phase_ + 1) & 3) && halfTrack_ < 83) {
      FlushWrites();
      ++halfTrack_;
      moved = true;
    } else if (phase == ((phase_ + 3) & 3) && halfTrack_ > 0) {
      FlushWrites();
      --halfTrack_;
      moved = true;
    }
  }
  phase_ = phase;
  const Ticks now = TickOf(Units());
  if (moved) {
    mechanics_.SetHalfTrack(halfTrack_);
    SetPortAInputs();  // the track-1 sensor
  }
  if (motor != motor_) mechanics_.SetMotor(motor, now);
  if (moved || motor != motor_) {
    motor_ = motor;
    SyncDisk();
  }
  if (motor_) mechanics_.SetMotor(true, now);  // keeps the motor-off timer of the DOS away
  SetDiskInputs();
}

// Port B's inputs: write protect (0 = protected) on PB4, SYNC (0 = sync) on PB7.
void Board1541::SetDiskInputs() {
  SyncVias(Units());
  via2_.SetPortBInput(static_cast<std::uint8_t>((disk_.WriteProtected() ? 0 : 0x10) |
                                                (sync_ && bitUnit_ != kNoBit ? 0 : 0x80) | 0x6F));
}

void Board1541::FlushWrites() {
  for (int side = 0; side < 2; ++side) {
    for (int h = 0; h < 84; ++h) {
      if (!dirty_[side][h]) continue;
      dirty_[side][h] = false;
      disk_.HalfTrackWritten(side, h);
    }
  }
}

// The 1571's head for the other side: the same track, a different bit stream.
void Board1541::SelectSide(int side) {
  if (side == side_) return;
  AdvanceDisk(Units());
  FlushWrites();
  side_ = side;
  mechanics_.SetSide(side);
  SyncDisk();
}

}  // namespace sim
