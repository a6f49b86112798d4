// Named files on channels 0 to 14: opening by name with type and mode ("NAME,S,W",
// "@0:NAME,P,W", "NAME*"), reading along the block chain with EOI on the last byte, writing
// block by block and finishing the file (directory entry, block count, map) at CLOSE; and
// "#" channels that hold one buffer for block commands.
#include <cstring>

#include "model/NamePattern.h"
#include "sim/dos/Dos.h"
#include "sim/dos/ErrorMessages.h"

namespace sim::dos {

namespace {

constexpr Ticks kOpenWork = Micros(600);

struct FileName {
  std::string name;
  bool replace = false;
  int type = -1;  // ftype value, -1 when not given
  char mode = 0;  // 'R', 'W', 'A', 'M' or 0
};

FileName ParseFileName(const std::string& text) {
  FileName f;
  std::string rest = text;
  if (!rest.empty() && rest[0] == '@') {
    f.replace = true;
    rest.erase(0, 1);
  }
  if (auto colon = rest.find(':'); colon != std::string::npos && colon <= 1) rest.erase(0, colon + 1);
  const std::size_t comma = rest.find(',');
  f.name = rest.substr(0, comma);
  if (f.name.size() > 16) f.name.resize(16);
  std::size_t at = comma;
  while (at != std::string::npos) {
    const std::size_t next = rest.find(',', at + 1);
    const std::string option = rest.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
    if (!option.empty()) {
      switch (option[0]) {
        case 'S': f.type = ftype::Seq; break;
        case 'P': f.type = ftype::Prg; break;
        case 'U': f.type = ftype::Usr; break;
        case 'L': f.type = ftype::Rel; break;
        case 'R': case 'W': case 'A': case 'M':
          if (f.mode == 0) f.mode = option[0];
          else if (option[0] == 'R') f.type = ftype::Rel;  // "NAME,R,W": R is the type here
          break;
        default: break;
      }
    }
    at = next;
  }
  return f;
}

}  // namespace

Ticks Dos::OpenBuffer(std::uint8_t channel, const std::string& name) {
  int wanted = -1;
  if (name.size() > 1) {
    wanted = 0;
    for (std::size_t i = 1; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
      wanted = wanted * 10 + (name[i] - '0');
    }
  }
  const int buffer = AllocateBuffer(wanted);
  if (buffer < 0) {
    SetError(err::NoChannel);
    return kOpenWork;
  }
  Channel& c = channels_[channel];
  c.kind = Kind::Direct;
  c.buffer = buffer;
  c.pos = 1;
  c.end = 255;
  c.firstByte = buffer;  // a "#" channel answers its buffer number first
  SetError(err::Ok);
  return kOpenWork;
}

Ticks Dos::OpenFile(std::uint8_t channel, const std::string& text) {
  Ticks work = kOpenWork;
  FileName f = ParseFileName(text);
  if (f.mode == 0) f.mode = channel == 1 ? 'W' : 'R';
  if (f.type < 0 && (channel <= 1)) f.type = ftype::Prg;
  if (f.name.empty()) {
    SetError(err::SyntaxNoName);
    return work;
  }
  if (f.type == ftype::Rel || f.mode == 'A') {
    SetError(err::Syntax);  // relative files and appending are not offered by this DOS
    return work;
  }
  if (!EnsureBam(work)) return work;
  Directory directory(*disk_, *bam_, DosLayout());
  std::optional<DirEntry> found;
  if (const std::uint8_t code = directory.Find(f.name, found); code != job::Ok) {
    SetJobError(code, DosLayout().dirTrack, 0);
    return work;
  }
  Channel& c = channels_[channel];
  if (f.mode == 'R' || f.mode == 'M') {
    if (!found) {
      SetError(err::FileNotFound);
      return work;
    }
    if (f.type >= 0 && channel > 1 && (found->type & 0x07) != f.type) {
      SetError(err::FileTypeMismatch);
      return work;
    }
    if ((found->type & ftype::Closed) == 0 && f.mode != 'M') {
      SetError(err::WriteFileOpen);
      return work;
    }
    if (!DosLayout().Valid(found->start.track, found->start.sector)) {
      SetError(err::IllegalTs, found->start.track, found->start.sector);
      return work;
    }
    const int buffer = AllocateBuffer();
    if (buffer < 0) {
      SetError(err::NoChannel);
      return work;
    }
    c.kind = Kind::Read;
    c.buffer = buffer;
    c.blocks = 0;
    c.block = {0, 0};
    std::uint8_t* buf = memory_.Buffer(buffer);
    buf[0] = found->start.track;
    buf[1] = found->start.sector;
    c.lastBlock = false;
    c.atEnd = false;
    c.pos = 256;
    c.end = 255;
    work += ReadNextBlock(c);
    if (c.kind == Kind::Read) SetError(err::Ok);
    return work;
  }
  // Writing.
  if (IsNamePattern(f.name)) {
    SetError(err::SyntaxName);
    return work;
  }
  if (disk_->WriteProtected()) {
    SetError(err::WriteProtectOn);
    return work;
  }
  if (found && !f.replace) {
    SetError(err::FileExists);
    return work;
  }
  const int buffer = AllocateBuffer();
  if (buffer < 0) {
    SetError(err::NoChannel);
    return work;
  }
  std::optional<DirEntry> slot;
  if (!found) {
    std::uint8_t code = job::Ok;
    slot = directory.NewSlot(code);
    if (!slot) {
      bufferUsed_[static_cast<std::size_t>(buffer)] = false;
      SetJobError(code, DosLayout().dirTrack, 0);
      return work;
    }
  }
  auto first = bam_->FirstFileBlock();
  if (!first) {
    bufferUsed_[static_cast<std::size_t>(buffer)] = false;
    SetError(err::DiskFull);
    return work;
  }
  bam_->Allocate(first->track, first->sector);
  c.kind = Kind::Write;
  c.buffer = buffer;
  c.block = *first;
  c.pos = 2;
  c.blocks = 0;
  c.replaces = found;
  c.entry = found ? *found : *slot;
  c.entry.name = f.name;
  c.entry.type = static_cast<std::uint8_t>(f.type < 0 ? ftype::Seq : f.type);
  c.entry.start = *first;
  c.entry.blocks = 0;
  if (!found) {
    // The entry is there from the start, not yet closed: a reset now leaves a "splat" file.
    if (const std::uint8_t code = directory.Store(c.entry); code != job::Ok) {
      FreeChannel(c);
      SetJobError(code, c.entry.block.track, c.entry.block.sector);
      return work;
    }
  }
  SetError(err::Ok);
  return work;
}

Ticks Dos::ReadNextBlock(Channel& c) {
  Ticks work = 0;
  std::uint8_t* buf = memory_.Buffer(c.buffer);
  const TrackSector next{buf[0], buf[1]};
  // A chain longer than the disk loops; the drive would send it forever.
  if (!DosLayout().Valid(next.track, next.sector) || c.blocks > DosLayout().TotalBlocks()) {
    SetError(err::IllegalTs, next.track, next.sector);
    c.atEnd = true;
    return work;
  }
  const std::uint8_t code = ReadBlock(next.track, next.sector, buf, work);
  if (code != job::Ok) {
    SetJobError(code, next.track, next.sector);
    c.atEnd = true;
    return work;
  }
  ++c.blocks;
  c.block = next;
  c.pos = 2;
  if (buf[0] == 0) {
    c.lastBlock = true;
    c.end = buf[1];
    if (c.end < 2) c.atEnd = true;  // an empty last block
  } else {
    c.end = 255;
  }
  return work;
}

Ticks Dos::WriteFileByte(Channel& c, std::uint8_t byte) {
  Ticks work = 0;
  std::uint8_t* buf = memory_.Buffer(c.buffer);
  if (c.pos > 255) {
    auto next = bam_->NextFileBlock(c.block);
    if (!next) {
      SetError(err::DiskFull);
      return work;
    }
    bam_->Allocate(next->track, next->sector);
    buf[0] = next->track;
    buf[1] = next->sector;
    if (const std::uint8_t code = WriteBlock(c.block.track, c.block.sector, buf, work); code != job::Ok) {
      SetJobError(code, c.block.track, c.block.sector);
      return work;
    }
    ++c.blocks;
    c.block = *next;
    c.pos = 2;
  }
  buf[c.pos++] = byte;
  return work;
}

std::uint8_t Dos::FreeChain(TrackSector start, Ticks& work) {
  TrackSector at = start;
  Block b{};
  for (int n = 0; n <= DosLayout().TotalBlocks() && at.track != 0; ++n) {
    if (!DosLayout().Valid(at.track, at.sector)) return job::HeaderNotFound;
    bam_->Free(at.track, at.sector);
    if (const std::uint8_t code = ReadBlock(at.track, at.sector, b.data(), work); code != job::Ok) {
      return code;
    }
    at = {b[0], b[1]};
  }
  return job::Ok;
}

Ticks Dos::CloseFile(Channel& c) {
  Ticks work = 0;
  if (c.kind == Kind::Write) {
    std::uint8_t* buf = memory_.Buffer(c.buffer);
    buf[0] = 0;
    buf[1] = static_cast<std::uint8_t>(c.pos - 1);
    std::uint8_t code = WriteBlock(c.block.track, c.block.sector, buf, work);
    ++c.blocks;
    DirEntry entry = c.entry;
    if (code == job::Ok && c.replaces) {
      code = FreeChain(c.replaces->start, work);
      entry.block = c.replaces->block;
      entry.slot = c.replaces->slot;
    }
    entry.type = static_cast<std::uint8_t>(entry.type | ftype::Closed);
    entry.blocks = c.blocks;
    Directory directory(*disk_, *bam_, DosLayout());
    if (code == job::Ok) code = directory.Store(entry);
    if (code == job::Ok) code = SaveBam(work);
    if (code != job::Ok) SetJobError(code, c.block.track, c.block.sector);
  }
  FreeChannel(c);
  return work;
}

}  // namespace sim::dos
