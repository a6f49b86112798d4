// The DOS core: channels and their buffers, the error channel, routing of bus traffic.
#include "sim/dos/Dos.h"

#include <cstring>

#include "sim/dos/ErrorMessages.h"

namespace sim::dos {

namespace {
constexpr Ticks kOpenWork = Micros(600);  // an OPEN or CLOSE that needs no disk access
constexpr Ticks kPowerOnWork = Millis(1200);
}  // namespace

Dos::Dos(Model model, std::uint8_t unit, std::unique_ptr<DiskImage> disk)
    : info_(InfoOf(model)),
      unit_(unit),
      disk_(std::move(disk)),
      memory_(info_),
      mechanics_(model == Model::D1581, disk_.get()) {}

Dos::~Dos() = default;

const DiskLayout& Dos::DosLayout() const {
  if (info_.model == Model::D1581) return LayoutOf(Layout::D81);
  if (info_.model == Model::D1571 && mode1571_ && disk_->ImageLayout() == Layout::D71) {
    return LayoutOf(Layout::D71);
  }
  return LayoutOf(Layout::D64);
}

Ticks Dos::PowerOn() {
  for (Channel& c : channels_) c = Channel{};
  bufferUsed_.fill(false);
  memory_.Reset(unit_);
  mode1571_ = false;  // a 1571 starts as a 1541
  bam_.reset();
  command_.clear();
  mechanics_.Bump();
  SetError(err::PowerOn);
  return kPowerOnWork;
}

void Dos::SetError(int code, int track, int sector) {
  errorCode_ = code;
  errorTrack_ = track;
  errorSector_ = sector;
  out_.clear();
  outPos_ = 0;
  outIsReply_ = false;
}

void Dos::SetJobError(std::uint8_t jobCode, int track, int sector) {
  SetError(ErrorOfJob(jobCode), track, sector);
}

std::string Dos::StatusLine() const {
  return ErrorLine(errorCode_, errorTrack_, errorSector_, info_.version);
}

int Dos::AllocateBuffer(int wanted) {
  if (wanted >= 0) {
    if (wanted >= info_.buffers || bufferUsed_[static_cast<std::size_t>(wanted)]) return -1;
    bufferUsed_[static_cast<std::size_t>(wanted)] = true;
    return wanted;
  }
  // Highest first, so the buffer at 0x0500 stays free for code as long as possible.
  for (int b = info_.channelBuffers - 1; b >= 0; --b) {
    if (!bufferUsed_[static_cast<std::size_t>(b)]) {
      bufferUsed_[static_cast<std::size_t>(b)] = true;
      return b;
    }
  }
  return -1;
}

void Dos::FreeChannel(Channel& c) {
  if (c.buffer >= 0) bufferUsed_[static_cast<std::size_t>(c.buffer)] = false;
  c = Channel{};
}

std::uint8_t Dos::ReadBlock(int track, int sector, std::uint8_t* into, Ticks& work) {
  work += mechanics_.Access(track, sector, DosLayout().Sectors(track), now_ + work);
  Block b{};
  const std::uint8_t code = disk_->Read(track, sector, b);
  if (code == job::Ok || code == 5) std::memcpy(into, b.data(), b.size());
  return code;
}

std::uint8_t Dos::WriteBlock(int track, int sector, const std::uint8_t* from, Ticks& work) {
  if (disk_->WriteProtected()) return job::WriteProtect;
  work += mechanics_.Access(track, sector, DosLayout().Sectors(track), now_ + work);
  Block b{};
  std::memcpy(b.data(), from, b.size());
  return disk_->Write(track, sector, b);
}

bool Dos::EnsureBam(Ticks& work) {
  if (bam_ && bam_->Loaded() && bamLayout_ == &DosLayout()) return true;
  bam_ = std::make_unique<Bam>(DosLayout());
  bamLayout_ = &DosLayout();
  work += mechanics_.Access(DosLayout().dirTrack, 0, DosLayout().Sectors(DosLayout().dirTrack), now_ + work);
  const std::uint8_t code = bam_->Load(*disk_);
  // The master disk ID, which the controller compares with every header it reads.
  memory_.Write(0x12, disk_->Id().id1);
  memory_.Write(0x13, disk_->Id().id2);
  if (code != job::Ok) {
    SetJobError(code, DosLayout().header.track, DosLayout().header.sector);
    return false;
  }
  return true;
}

std::uint8_t Dos::SaveBam(Ticks& work) {
  if (disk_->WriteProtected()) return job::WriteProtect;
  work += mechanics_.Access(DosLayout().dirTrack, 0, DosLayout().Sectors(DosLayout().dirTrack), now_ + work);
  return bam_->Save(*disk_);
}

Ticks Dos::Open(std::uint8_t channel, const std::string& name) {
  channel &= 0x0F;
  if (channel == 15) {
    channels_[15].kind = Kind::Command;
    return name.empty() ? 0 : Execute(name);
  }
  Ticks work = 0;
  if (channels_[channel].kind != Kind::Free) work += CloseFile(channels_[channel]);
  if (name.empty()) {
    SetError(err::SyntaxNoName);
    return work + kOpenWork;
  }
  if (name[0] == '#') return work + OpenBuffer(channel, name);
  return work + OpenFile(channel, name);
}

Ticks Dos::Close(std::uint8_t channel) {
  channel &= 0x0F;
  // Closing the command channel closes every file of the drive.
  if (channel == 15) return CloseAll();
  return CloseFile(channels_[channel]) + kOpenWork;
}

Ticks Dos::CloseAll() {
  Ticks work = kOpenWork;
  for (int ch = 0; ch < 15; ++ch) work += CloseFile(channels_[static_cast<std::size_t>(ch)]);
  channels_[15] = Channel{};
  return work;
}

Ticks Dos::Receive(std::uint8_t channel, std::uint8_t byte, bool) {
  channel &= 0x0F;
  Channel& c = channels_[channel];
  if (channel == 15) {
    command_ += static_cast<char>(byte);
    return 0;
  }
  switch (c.kind) {
    case Kind::Write:
      return WriteFileByte(c, byte);
    case Kind::Direct:
      memory_.Buffer(c.buffer)[c.pos] = byte;
      c.pos = (c.pos + 1) & 0xFF;
      return 0;
    default:
      SetError(err::FileNotOpen);
      return 0;
  }
}

Ticks Dos::EndListen(std::uint8_t channel) {
  if ((channel & 0x0F) != 15) return 0;
  const std::string command = std::exchange(command_, {});
  return Execute(command);
}

TalkByte Dos::NextTalk(std::uint8_t channel, Ticks& work) {
  channel &= 0x0F;
  Channel& c = channels_[channel];
  if (channel == 15) {
    if (outPos_ >= out_.size()) {
      out_ = StatusLine();
      outPos_ = 0;
      outIsReply_ = false;
    }
    return {true, static_cast<std::uint8_t>(out_[outPos_]), outPos_ + 1 == out_.size()};
  }
  switch (c.kind) {
    case Kind::Read:
      if (c.atEnd) return {};
      if (c.pos > c.end) {
        work += ReadNextBlock(c);
        if (c.atEnd) return {};
      }
      return {true, memory_.Buffer(c.buffer)[c.pos], c.lastBlock && c.pos == c.end};
    case Kind::Direct:
      if (c.firstByte >= 0) return {true, static_cast<std::uint8_t>(c.firstByte), false};
      return {true, memory_.Buffer(c.buffer)[c.pos], c.pos == c.end};
    case Kind::Free:
      SetError(err::FileNotOpen);
      return {};
    default:
      return {};
  }
}

void Dos::TalkAccepted(std::uint8_t channel) {
  channel &= 0x0F;
  Channel& c = channels_[channel];
  if (channel == 15) {
    if (++outPos_ >= out_.size()) {
      // Reading the whole status line clears it; an M-R answer leaves it as it was.
      if (!outIsReply_) SetError(err::Ok);
      out_.clear();
      outPos_ = 0;
      outIsReply_ = false;
    }
    return;
  }
  if (c.kind == Kind::Read) {
    ++c.pos;
    if (c.pos > c.end && c.lastBlock) c.atEnd = true;
  } else if (c.kind == Kind::Direct) {
    if (c.firstByte >= 0) {
      c.firstByte = -1;
    } else {
      c.pos = c.pos >= c.end ? 0 : c.pos + 1;
    }
  }
}

}  // namespace sim::dos
