// The PC's side of the fast routines' bus protocol: one handshake per bit on ATN, CLOCK and
// DATA, driven directly through the cable's control register (see media/routines/ for the
// drive's side). Every write keeps the register's other bits as it reads them. Every wait
// for the drive is bounded; a drive that stops answering ends the exchange with a bus
// status (0x34 while sending, 0x41 while receiving).
#pragma once

#include <cstdint>
#include <functional>

class FastLink {
 public:
  // Takes the port and the line masks of the installed bus routines.
  void Attach();
  // The start handshake: the drive's routine answers once it runs.
  bool Start();
  bool Send(std::uint8_t byte);
  bool Receive(std::uint8_t& byte);
  // Two bits per handshake, most significant pair first: the higher bit is on DATA once
  // the drive pulls CLK in answer to ATN, the lower one once it releases CLK after ATN.
  bool ReceivePairs(std::uint8_t& byte);

  // For tests and fuzzing: a link without a wire or its timing. While a script is installed,
  // every byte the PC receives (by either handshake) comes from `receive`, every byte it
  // sends goes to `send`, and the start handshake takes one byte from `receive`; a function
  // that returns false is a drive that stopped answering, with the statuses of the wire.
  // An empty script puts the wire back.
  struct Script {
    std::function<bool(std::uint8_t& byte)> receive;
    std::function<bool(std::uint8_t byte)> send;
  };
  static void InstallScript(Script script);

 private:
  std::uint8_t Read() const;
  void Write(std::uint8_t value) const;
  // Pulls ATN (CLOCK and DATA released) and waits for the drive's CLOCK.
  bool Announce();
  bool WaitClock(bool asserted) const;
  // One half of a two-bit handshake: ATN to `atn`, then the DATA bit once CLOCK follows.
  bool HalfPair(bool atn, std::uint8_t& value);

  std::uint8_t atn_ = 0, clock_ = 0, data_ = 0, keep_ = 0;
  std::uint16_t port_ = 0;
  std::uint64_t maxPolls_ = 0;
};
