// The DOS commands that arrive on channel 15 (as data or as the name of an OPEN): dispatch
// on the first character, parameters in the DOS's syntax, and the error each one leaves.
#include <cstring>

#include "model/NamePattern.h"
#include "sim/dos/Dos.h"
#include "sim/dos/ErrorMessages.h"

namespace sim::dos {

namespace {

constexpr Ticks kCommandWork = Millis(1);
constexpr std::size_t kCommandMax = 41;

bool IsSeparator(char c) { return c == ' ' || c == ',' || c == ':' || c == '\x1d'; }

// The decimal numbers after the command word (or after its colon). False on other text.
bool ParseNumbers(const std::string& command, std::vector<int>& numbers) {
  std::size_t at = command.find(':');
  if (at == std::string::npos) {
    at = 0;
    while (at < command.size() && !IsSeparator(command[at])) ++at;
  } else {
    ++at;
  }
  numbers.clear();
  while (at < command.size()) {
    if (IsSeparator(command[at])) {
      ++at;
      continue;
    }
    if (command[at] < '0' || command[at] > '9') return false;
    int value = 0;
    while (at < command.size() && command[at] >= '0' && command[at] <= '9') {
      value = value * 10 + (command[at] - '0');
      if (value > 255) return false;
      ++at;
    }
    numbers.push_back(value);
  }
  return true;
}

// "0:NAME" and ":NAME" name the same file as "NAME".
std::string WithoutDrive(const std::string& name) {
  if (auto colon = name.find(':'); colon != std::string::npos && colon <= 1) return name.substr(colon + 1);
  return name;
}

std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> items;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    items.push_back(WithoutDrive(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
    if (comma == std::string::npos) return items;
    start = comma + 1;
  }
}

}  // namespace

Ticks Dos::Execute(const std::string& raw) {
  std::string command = raw;
  if (command.empty()) return 0;
  if (command.size() > kCommandMax) {
    SetError(err::SyntaxLong);
    return kCommandWork;
  }
  // Memory commands carry binary bytes; the others are text and lose a final carriage return.
  if (command[0] != 'M' && command.back() == '\r') command.pop_back();
  Ticks work = kCommandWork;
  switch (command[0]) {
    case 'I': return work + Initialize();
    case 'V': return work + Validate();
    case 'N': return work + New(command);
    case 'S': return work + Scratch(command);
    case 'R': return work + Rename(command);
    case 'C': return work + Copy(command);
    case 'M': return work + MemoryCommand(command);
    case 'B': return work + BlockCommand(command);
    case 'U': return work + UserCommand(command);
    default:
      SetError(err::SyntaxUnknown);
      return work;
  }
}

Ticks Dos::Initialize() {
  Ticks work = 0;
  bam_.reset();
  mechanics_.Bump();
  if (EnsureBam(work)) SetError(err::Ok);
  return work;
}

Ticks Dos::Reset() {
  PowerOn();
  resetRequested_ = true;  // the drive's bus side goes through its power-on wait
  return 0;
}

Ticks Dos::MemoryCommand(const std::string& c) {
  if (c.size() < 5 || c[1] != '-') {
    SetError(err::SyntaxUnknown);
    return 0;
  }
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(c[i]); };
  const std::uint16_t address = static_cast<std::uint16_t>(byte(3) | (byte(4) << 8));
  switch (c[2]) {
    case 'R': {
      // The answer replaces the status line on channel 15 until it has been read.
      const int count = c.size() > 5 && byte(5) != 0 ? byte(5) : 1;
      SetError(err::Ok);
      out_.clear();
      for (int i = 0; i < count; ++i) {
        out_ += static_cast<char>(memory_.Read(static_cast<std::uint16_t>(address + i)));
      }
      outPos_ = 0;
      outIsReply_ = true;
      return 0;
    }
    case 'W': {
      if (c.size() < 6) {
        SetError(err::Syntax);
        return 0;
      }
      const std::size_t count = byte(5);
      for (std::size_t i = 0; i < count && 6 + i < c.size(); ++i) {
        memory_.Write(static_cast<std::uint16_t>(address + i), byte(6 + i));
      }
      SetError(err::Ok);
      return 0;
    }
    case 'E':
      SetError(err::Ok);
      executeAt_ = address;
      return 0;
    default:
      SetError(err::SyntaxUnknown);
      return 0;
  }
}

Ticks Dos::BlockCommand(const std::string& c) {
  if (c.size() < 3 || c[1] != '-') {
    SetError(err::SyntaxUnknown);
    return 0;
  }
  std::vector<int> n;
  if (!ParseNumbers(c, n)) {
    SetError(err::Syntax);
    return 0;
  }
  switch (c[2]) {
    case 'R': return BlockRead(n, false);
    case 'E': {
      // Read the block into the channel's buffer and run it from its first byte.
      const Ticks work = BlockRead(n, true);
      const Channel& ch = channels_[static_cast<std::size_t>(n.empty() ? 0 : n[0] & 0x0F)];
      if (errorCode_ == err::Ok && ch.buffer >= 0) executeAt_ = static_cast<std::uint16_t>(0x0300 + 0x100 * ch.buffer);
      return work;
    }
    case 'W': return BlockWrite(n, false);
    case 'P': {
      if (n.size() < 2) {
        SetError(err::Syntax);
        return 0;
      }
      Channel& ch = channels_[static_cast<std::size_t>(n[0] & 0x0F)];
      if (ch.kind != Kind::Direct) {
        SetError(err::NoChannel);
        return 0;
      }
      ch.pos = n[1];
      ch.firstByte = -1;
      SetError(err::Ok);
      return 0;
    }
    case 'A':
    case 'F': {
      if (n.size() < 3) {
        SetError(err::Syntax);
        return 0;
      }
      const int t = n[1], s = n[2];
      Ticks work = 0;
      if (!EnsureBam(work)) return work;
      if (!DosLayout().Valid(t, s)) {
        SetError(err::IllegalTs, t, s);
        return work;
      }
      if (disk_->WriteProtected()) {
        SetError(err::WriteProtectOn, t, s);
        return work;
      }
      if (c[2] == 'A' && !bam_->Allocate(t, s)) {
        auto next = bam_->FreeFrom({static_cast<std::uint8_t>(t), static_cast<std::uint8_t>(s)});
        SetError(err::NoBlock, next ? next->track : 0, next ? next->sector : 0);
        return work;
      }
      if (c[2] == 'F') bam_->Free(t, s);
      const std::uint8_t code = SaveBam(work);
      if (code != job::Ok) SetJobError(code, t, s);
      else SetError(err::Ok);
      return work;
    }
    default:
      SetError(err::SyntaxUnknown);
      return 0;
  }
}

Dos::Channel* Dos::BlockChannel(const std::vector<int>& n) {
  if (n.size() < 4) {
    SetError(err::Syntax);
    return nullptr;
  }
  Channel& ch = channels_[static_cast<std::size_t>(n[0] & 0x0F)];
  if (ch.kind != Kind::Direct) {
    SetError(err::NoChannel);
    return nullptr;
  }
  if (!DosLayout().Valid(n[2], n[3])) {
    SetError(err::IllegalTs, n[2], n[3]);
    return nullptr;
  }
  return &ch;
}

Ticks Dos::BlockRead(const std::vector<int>& n, bool user) {
  Channel* const channel = BlockChannel(n);
  if (channel == nullptr) return 0;
  Channel& ch = *channel;
  const int t = n[2], s = n[3];
  Ticks work = 0;
  std::uint8_t* buf = memory_.Buffer(ch.buffer);
  const std::uint8_t code = ReadBlock(t, s, buf, work);
  ch.firstByte = -1;
  if (user) {
    ch.pos = 0;
    ch.end = 255;
  } else {
    ch.pos = 1;
    ch.end = buf[0] == 0 ? 255 : buf[0];
  }
  if (code != job::Ok) SetJobError(code, t, s);
  else SetError(err::Ok);
  return work;
}

Ticks Dos::BlockWrite(const std::vector<int>& n, bool user) {
  Channel* const channel = BlockChannel(n);
  if (channel == nullptr) return 0;
  Channel& ch = *channel;
  const int t = n[2], s = n[3];
  if (disk_->WriteProtected()) {
    SetError(err::WriteProtectOn, t, s);
    return 0;
  }
  std::uint8_t* buf = memory_.Buffer(ch.buffer);
  if (!user) buf[0] = static_cast<std::uint8_t>(ch.pos == 0 ? 0 : ch.pos - 1);
  Ticks work = 0;
  const std::uint8_t code = WriteBlock(t, s, buf, work);
  if (code != job::Ok) SetJobError(code, t, s);
  else SetError(err::Ok);
  return work;
}

Ticks Dos::UserCommand(const std::string& c) {
  if (c.size() < 2) {
    SetError(err::SyntaxUnknown);
    return 0;
  }
  if (c[1] == '0') {
    // "U0>M1" / "U0>M0": a 1571 switches between its own mode and 1541 mode.
    if (c.size() >= 5 && c[2] == '>' && c[3] == 'M' && (c[4] == '0' || c[4] == '1') &&
        (info_.model == Model::D1571 || info_.model == Model::D1570)) {
      mode1571_ = c[4] == '1';
      bam_.reset();
    }
    SetError(err::Ok);
    return 0;
  }
  const int index = (static_cast<unsigned char>(c[1]) - 1) & 0x0F;
  std::vector<int> n;
  switch (index) {
    case 0:
    case 1:
      if (!ParseNumbers(c, n)) {
        SetError(err::Syntax);
        return 0;
      }
      return index == 0 ? BlockRead(n, true) : BlockWrite(n, true);
    case 2: case 3: case 4: case 5: case 6: case 7: {
      // Through the user-command vectors at $FFEA, as the DOS jumps.
      const auto vector = static_cast<std::uint16_t>(0xFFEA + 2 * index);
      SetError(err::Ok);
      executeAt_ = static_cast<std::uint16_t>(memory_.Read(vector) | memory_.Read(static_cast<std::uint16_t>(vector + 1)) << 8);
      return 0;
    }
    case 8:
      // "UI+" and "UI-" only choose the bus speed; plain "UI" is the warm reset.
      if (c.size() > 2 && (c[2] == '+' || c[2] == '-')) {
        SetError(err::Ok);
        return 0;
      }
      return Reset();
    case 9:
      return Reset();
    default:
      SetError(err::SyntaxUnknown);
      return 0;
  }
}

Ticks Dos::Scratch(const std::string& c) {
  const std::size_t colon = c.find(':');
  if (colon == std::string::npos || colon + 1 >= c.size()) {
    SetError(err::SyntaxNoName);
    return 0;
  }
  Ticks work = 0;
  if (!EnsureBam(work)) return work;
  if (disk_->WriteProtected()) {
    SetError(err::WriteProtectOn);
    return work;
  }
  Directory directory(*disk_, *bam_, DosLayout());
  int scratched = 0;
  for (const std::string& pattern : SplitList(c.substr(colon + 1))) {
    std::vector<DirEntry> victims;
    const std::uint8_t code = directory.Walk([&](const DirEntry& e) {
      if ((e.type & ftype::Locked) == 0 && NameMatchesPattern(pattern, e.name)) victims.push_back(e);
      return true;
    });
    if (code != job::Ok) {
      SetJobError(code, DosLayout().dirTrack, 0);
      return work;
    }
    for (DirEntry e : victims) {
      if ((e.type & ftype::Closed) != 0) FreeChain(e.start, work);
      e.type = 0;
      if (directory.Store(e) == job::Ok) ++scratched;
    }
  }
  if (const std::uint8_t code = SaveBam(work); code != job::Ok) {
    SetJobError(code, DosLayout().dirTrack, 0);
    return work;
  }
  SetError(err::FilesScratched, scratched, 0);
  return work;
}

Ticks Dos::Rename(const std::string& c) {
  const std::size_t colon = c.find(':');
  const std::size_t equals = c.find('=');
  if (colon == std::string::npos || equals == std::string::npos || equals < colon) {
    SetError(err::SyntaxNoName);
    return 0;
  }
  const std::string to = c.substr(colon + 1, equals - colon - 1);
  const std::string from = WithoutDrive(c.substr(equals + 1));
  Ticks work = 0;
  if (!EnsureBam(work)) return work;
  if (disk_->WriteProtected()) {
    SetError(err::WriteProtectOn);
    return work;
  }
  Directory directory(*disk_, *bam_, DosLayout());
  std::optional<DirEntry> existing, source;
  directory.Find(to, existing);
  directory.Find(from, source);
  if (existing) {
    SetError(err::FileExists);
  } else if (!source) {
    SetError(err::FileNotFound);
  } else {
    source->name = to.substr(0, 16);
    const std::uint8_t code = directory.Store(*source);
    if (code != job::Ok) SetJobError(code, source->block.track, source->block.sector);
    else SetError(err::Ok);
  }
  return work;
}

Ticks Dos::Copy(const std::string& c) {
  const std::size_t colon = c.find(':');
  const std::size_t equals = c.find('=');
  if (colon == std::string::npos || equals == std::string::npos || equals < colon) {
    SetError(err::SyntaxNoName);
    return 0;
  }
  const std::string to = c.substr(colon + 1, equals - colon - 1);
  Ticks work = 0;
  if (!EnsureBam(work)) return work;
  if (disk_->WriteProtected()) {
    SetError(err::WriteProtectOn);
    return work;
  }
  Directory directory(*disk_, *bam_, DosLayout());
  std::optional<DirEntry> existing;
  directory.Find(to, existing);
  if (existing) {
    SetError(err::FileExists);
    return work;
  }
  // Gather the sources' data along their chains, then write it as one new file.
  std::string data;
  std::uint8_t type = 0;
  for (const std::string& name : SplitList(c.substr(equals + 1))) {
    std::optional<DirEntry> source;
    directory.Find(name, source);
    if (!source || (source->type & ftype::Closed) == 0) {
      SetError(err::FileNotFound);
      return work;
    }
    if (type == 0) type = source->type;
    TrackSector at = source->start;
    Block b{};
    for (int n = 0; at.track != 0; ++n) {
      if (n > DosLayout().TotalBlocks() || !DosLayout().Valid(at.track, at.sector)) {
        SetError(err::IllegalTs, at.track, at.sector);
        return work;
      }
      if (const std::uint8_t code = ReadBlock(at.track, at.sector, b.data(), work); code != job::Ok) {
        SetJobError(code, at.track, at.sector);
        return work;
      }
      const int last = b[0] == 0 ? b[1] : 255;
      for (int i = 2; i <= last; ++i) data += static_cast<char>(b[static_cast<std::size_t>(i)]);
      at = {b[0], b[1]};
    }
  }
  std::uint8_t slot = 0;
  while (slot < 15 && channels_[slot].kind != Kind::Free) ++slot;
  if (slot == 15) {
    SetError(err::NoChannel);
    return work;
  }
  // Written through a free channel, so the copy is built exactly as a saved file.
  Channel& ch = channels_[slot];
  work += OpenFile(slot, to + "," + static_cast<char>("DSPUR"[type & 0x07]) + ",W");
  if (errorCode_ != err::Ok) return work;
  for (char byte : data) work += WriteFileByte(ch, static_cast<std::uint8_t>(byte));
  work += CloseFile(ch);
  if (errorCode_ == err::Ok) SetError(err::Ok);
  return work;
}

}  // namespace sim::dos
