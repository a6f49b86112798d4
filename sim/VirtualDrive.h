// A virtual Commodore drive on the simulated serial bus: the bus side of the drive (its ATN
// acknowledge hardware and the DOS's bus routines: ATN service, listener, talker with EOI
// and turnaround) wrapped around a CBM DOS of ours (sim/dos/). It runs lazily: the machine
// calls Wake when virtual time reaches WakeAt, and OnLines whenever the bus lines change.
//
// Code the DOS starts (M-E, B-E, U3..U8) runs on the drive's processor board: while it runs,
// the drive's pulls come from VIA1's outputs, the lines reach VIA1's inputs, and the machine
// brings the board up to the moment of every port access (CatchUpBoard); its RTS gives the
// bus back to the DOS. A processor that jams leaves the drive hung until a reset.
#pragma once

#include <algorithm>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/DriveBoard.h"
#include "sim/Clock.h"
#include "sim/Coroutine.h"
#include "sim/DriveTiming.h"
#include "sim/SerialBus.h"
#include "sim/dos/Dos.h"

namespace sim {

class VirtualDrive {
 public:
  VirtualDrive(std::uint8_t unit, std::unique_ptr<dos::Dos> dos, SerialBus& bus);
  ~VirtualDrive();
  VirtualDrive(const VirtualDrive&) = delete;
  VirtualDrive& operator=(const VirtualDrive&) = delete;

  std::uint8_t Unit() const { return unit_; }
  dos::Dos& Dos() { return *dos_; }

  // A drive of its own (the jitter setting): response times and spindle speed from `seed`.
  void SetJitter(std::uint32_t seed);
  const timing::BusTiming& Timing() const { return timing_; }

  Ticks WakeAt() const { return wakeAt_; }
  // Runs the processor board, when code is running on it, up to `at`. Inline: the machine
  // calls it at every port access, and mostly the board has already run ahead of `at`.
  void CatchUpBoard(Ticks at) {
    if (running_ && at >= boardIdleUntil_) RunBoardTo(at);
  }
  // The processor board (nullptr when the drive has no disk it could run code over).
  DriveBoard* Board() { return board_.get(); }
  bool RunningCode() const { return running_; }
  // Before this tick neither the drive's routines nor its board have anything to do.
  Ticks QuietUntil() const { return running_ ? std::min(wakeAt_, boardIdleUntil_) : wakeAt_; }
  void Wake(Ticks at);
  void OnLines(const Lines& now, const Lines& before, Ticks at);

  // Fault injection for tests: after this many more bits on the bus (either direction)
  // the drive drops off the bus for good, as if its power failed mid-transfer.
  void StopAnsweringAfterBits(int bits) { bitsLeft_ = bits; }
  // After this many more whole bytes (taken or given, commands included) the drive's program
  // hangs: it answers nothing more but holds its lines as they are.
  void HangAfterBytes(int bytes) { bytesLeft_ = bytes; }
  bool Dead() const { return dead_; }
  // The same while uploaded code runs: after this many more changes of the lines the code
  // makes, the drive loses its power (lets go of every line and answers nothing more) or
  // its processor hangs (holds the lines as they are until the cable's RESET).
  enum class CodeFault { PowerLoss, Hang };
  void FailCodeAfterLineChanges(CodeFault fault, int changes) {
    codeFault_ = fault;
    codeChangesLeft_ = changes;
  }

  // For the bus-reply fuzzer: whenever the drive talks, it sends the bytes this source gives
  // (for the channel it talks on) instead of its DOS's; the DOS still takes every command.
  using TalkSource = std::function<dos::TalkByte(std::uint8_t channel)>;
  void ReplaceTalk(TalkSource source) { talkSource_ = std::move(source); }

  // Every byte the drive took from the bus, for tests: under ATN (a command) or as data.
  struct Heard {
    bool atn;
    std::uint8_t value;
    bool eoi;
    bool operator==(const Heard&) const = default;
  };
  const std::vector<Heard>& HeardBytes() const { return heard_; }
  void ForgetHeard() { heard_.clear(); }

 private:
  enum class Line { Atn, Clk, Data };
  enum class WakeReason { Met, Timeout, AtnReleased };
  enum class Role { None, Listen, Talk };
  struct Received {
    std::uint8_t value;
    bool eoi;
  };

  struct Pause {
    VirtualDrive& drive;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) noexcept { drive.waiting_ = h; }
    WakeReason await_resume() const noexcept { return drive.reason_; }
  };
  Pause After(Ticks delay);
  Pause Until(Line line, bool asserted, Ticks timeout = kNever, bool stopOnAtnRelease = false);
  bool Is(Line line, bool asserted) const;

  void Drive(bool clk, bool data);  // what the DOS pulls by software
  void UpdatePulls();
  bool CountBit();                  // false when the drive has just died
  bool CountByte();                 // false when the drive's program has just hung
  Co<> Die();
  Co<> RunCode(std::uint16_t address);
  void CodeLinesChanged(Ticks at);
  void RunBoardTo(Ticks at);

  // The drive's bus routines (DriveBusRoutines.cpp).
  Co<> Main();
  Co<Role> AtnService();
  Co<std::optional<Received>> ReceiveByte(bool underAtn);
  Co<> ListenLoop();
  Co<> TalkLoop();
  bool HandleCommand(std::uint8_t command);  // false: not for us, ignore the rest
  Ticks FinishAtn();
  void ResetBusState();

  std::uint8_t unit_;
  std::unique_ptr<dos::Dos> dos_;
  std::unique_ptr<DriveBoard> board_;
  bool running_ = false;
  Ticks boardIdleUntil_ = 0;  // the board has nothing to do before this tick
  timing::BusTiming timing_;
  SerialBus& bus_;
  int participant_;

  Co<> root_;
  std::coroutine_handle<> waiting_;
  Ticks now_ = 0;
  Ticks wakeAt_ = 0;
  WakeReason reason_ = WakeReason::Met;
  bool waitingOnLine_ = false;
  Line waitLine_ = Line::Atn;
  bool waitAsserted_ = false;
  bool stopOnAtnRelease_ = false;

  bool interruptible_ = true;
  bool softClk_ = false, softData_ = false, atna_ = false;
  bool dead_ = false, inReset_ = false;
  int bitsLeft_ = -1;
  int bytesLeft_ = -1;
  CodeFault codeFault_ = CodeFault::PowerLoss;
  int codeChangesLeft_ = -1;
  Lines codePulls_;  // what the running code pulls, to count its changes

  // Bus addressing state, kept outside the coroutines so an ATN abort loses none of it.
  bool listening_ = false, talking_ = false;
  std::uint8_t channel_ = 0;
  bool openPending_ = false, dataSeen_ = false, endPending_ = false;
  std::string name_;
  std::vector<Heard> heard_;
  TalkSource talkSource_;
};

}  // namespace sim
