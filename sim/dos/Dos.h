// A CBM DOS of our own, run by a virtual drive: sixteen channels (0 load, 1 save, 2-14 files
// and "#" buffers, 15 commands and the error channel), the error channel's numbered
// messages, the command set (I, V, N, S, R, C, U0>M0/M1, UI/U: resets, M-R, M-W, M-E, B-P,
// B-R, B-W, B-A, B-F, U1..U8) and sequential files. The drive's bus routines call it; each
// call returns the time the DOS keeps the drive busy.
//
// It knows nothing of the bus lines, and shares no code with the program's own disk library
// on purpose: the two must agree by following the same disk format, not by sharing bugs.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sim/Clock.h"
#include "sim/dos/Bam.h"
#include "sim/dos/Directory.h"
#include "sim/dos/DiskImage.h"
#include "sim/dos/DriveMemory.h"
#include "sim/dos/Mechanics.h"
#include "sim/dos/Model.h"

namespace sim::dos {

struct TalkByte {
  bool present = false;  // false: the channel has nothing to send (an empty stream)
  std::uint8_t value = 0;
  bool last = false;     // send with EOI
};

class Dos {
 public:
  Dos(Model model, std::uint8_t unit, std::unique_ptr<DiskImage> disk);
  ~Dos();

  const ModelInfo& Info() const { return info_; }
  void SetTime(Ticks now) { now_ = now; }

  // Power-on or reset: channels closed, status 73. Returns the busy time.
  Ticks PowerOn();
  bool TakeResetRequest() { return std::exchange(resetRequested_, false); }

  Ticks Open(std::uint8_t channel, const std::string& name);
  Ticks Close(std::uint8_t channel);
  Ticks Receive(std::uint8_t channel, std::uint8_t byte, bool eoi);
  Ticks EndListen(std::uint8_t channel);  // UNLISTEN after data: channel 15 runs the command
  TalkByte NextTalk(std::uint8_t channel, Ticks& work);
  void TalkAccepted(std::uint8_t channel);

  // For tests and tools: the current error line, and the memory.
  std::string StatusLine() const;
  DriveMemory& Memory() { return memory_; }
  bool Mode1571() const { return mode1571_; }

  // Code to run: M-E, B-E and U3..U8 leave its address here; the drive's main loop takes
  // it and runs its processor from there until the code returns.
  std::optional<std::uint16_t> TakeExecuteRequest() { return std::exchange(executeAt_, std::nullopt); }
  DiskImage& Disk() { return *disk_; }
  Mechanics& Mechanism() { return mechanics_; }

 private:
  enum class Kind { Free, Read, Write, Direct, Command };
  struct Channel {
    Kind kind = Kind::Free;
    int buffer = -1;
    int pos = 0;
    int end = 255;
    int firstByte = -1;     // "#": the buffer number, sent before the buffer
    TrackSector block;      // block held in the buffer (files)
    bool lastBlock = false; // read: no block follows
    bool atEnd = false;     // read: everything sent
    DirEntry entry;         // write: the new entry
    std::optional<DirEntry> replaces;  // write with "@": the entry it takes over
    std::uint16_t blocks = 0;
  };

  // Dos.cpp: channels, buffers, errors
  void SetError(int code, int track = 0, int sector = 0);
  void SetJobError(std::uint8_t jobCode, int track, int sector);
  int AllocateBuffer(int wanted = -1);
  void FreeChannel(Channel& c);
  Ticks CloseAll();
  const DiskLayout& DosLayout() const;
  std::uint8_t ReadBlock(int track, int sector, std::uint8_t* into, Ticks& work);
  std::uint8_t WriteBlock(int track, int sector, const std::uint8_t* from, Ticks& work);
  bool EnsureBam(Ticks& work);
  std::uint8_t SaveBam(Ticks& work);

  // DosFiles.cpp: named files on channels 0-14
  Ticks OpenFile(std::uint8_t channel, const std::string& name);
  Ticks OpenBuffer(std::uint8_t channel, const std::string& name);
  Ticks CloseFile(Channel& c);
  Ticks WriteFileByte(Channel& c, std::uint8_t byte);
  Ticks ReadNextBlock(Channel& c);
  std::uint8_t FreeChain(TrackSector start, Ticks& work);

  // DosCommands.cpp
  Ticks Execute(const std::string& command);
  Ticks MemoryCommand(const std::string& command);
  Ticks BlockCommand(const std::string& command);
  Ticks UserCommand(const std::string& command);
  // The direct-access channel a block read or write names (channel, drive, track, sector),
  // or nullptr with the error set.
  Channel* BlockChannel(const std::vector<int>& args);
  Ticks BlockRead(const std::vector<int>& args, bool user);
  Ticks BlockWrite(const std::vector<int>& args, bool user);
  Ticks Scratch(const std::string& args);
  Ticks Rename(const std::string& args);
  Ticks Copy(const std::string& args);
  Ticks Initialize();
  Ticks Reset();

  // DosDisk.cpp: whole-disk commands
  Ticks New(const std::string& args);
  Ticks Validate();

  const ModelInfo& info_;
  std::uint8_t unit_;
  std::unique_ptr<DiskImage> disk_;
  DriveMemory memory_;
  Mechanics mechanics_;
  std::unique_ptr<Bam> bam_;
  const DiskLayout* bamLayout_ = nullptr;
  std::array<Channel, 16> channels_{};
  std::array<bool, 8> bufferUsed_{};
  int errorCode_ = 0, errorTrack_ = 0, errorSector_ = 0;
  std::string out_;          // error line or M-R answer being sent on channel 15
  std::size_t outPos_ = 0;
  bool outIsReply_ = false;
  std::string command_;      // collected on channel 15
  Ticks now_ = 0;
  bool resetRequested_ = false;
  bool mode1571_ = false;
  std::optional<std::uint16_t> executeAt_;
};

// Writes a new, formatted image file (the layout's empty disk with the given name and ID).
bool CreateFormattedImage(const std::string& path, Layout layout, const std::string& name,
                          const std::string& id);

}  // namespace sim::dos
