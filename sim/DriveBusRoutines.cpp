// The drive's bus routines: what the DOS does with the serial bus, in the order a 1541's
// ROM does it. ATN service (take the command bytes while ATN is held), listener (take data
// bytes, detect EOI by the talker's hesitation), talker (turnaround, EOI by hesitating,
// frame handshakes). Line timing comes from sim/DriveTiming.h.
#include "sim/DriveTiming.h"
#include "sim/VirtualDrive.h"

namespace sim {

Co<> VirtualDrive::Main() {
  for (;;) {
    interruptible_ = true;
    if (!bus_.State().atn) {
      Drive(false, false);
      co_await Until(Line::Atn, true);
    }
    co_await After(timing_.atnService);
    const Role role = co_await AtnService();
    interruptible_ = false;
    if (dead_) co_await Die();
    const Ticks work = FinishAtn();
    if (work > 0) {
      Drive(false, false);
      co_await After(work);
    }
    if (dos_->TakeResetRequest()) {
      ResetBusState();
      interruptible_ = false;
      Drive(false, false);
      co_await After(timing_.powerOnBusy);
      continue;
    }
    if (const auto address = dos_->TakeExecuteRequest(); address && board_) {
      co_await RunCode(*address);
      continue;
    }
    interruptible_ = true;
    if (bus_.State().atn) continue;
    if (role == Role::Listen) {
      co_await ListenLoop();
    } else if (role == Role::Talk) {
      co_await TalkLoop();
    }
    if (dead_) co_await Die();
  }
}

Co<VirtualDrive::Role> VirtualDrive::AtnService() {
  atna_ = true;
  Drive(false, true);
  for (;;) {
    std::optional<Received> command = co_await ReceiveByte(true);
    if (dead_) co_return Role::None;
    if (!command) break;  // ATN released: the command phase is over
    if (!HandleCommand(command->value)) {
      // Not addressed: let go of the bus until the controller is done with the others.
      Drive(false, false);
      co_await Until(Line::Atn, false);
      break;
    }
  }
  atna_ = false;
  if (listening_) {
    UpdatePulls();  // keep holding DATA: busy until the first byte is wanted
    co_return Role::Listen;
  }
  Drive(false, false);
  co_return talking_ ? Role::Talk : Role::None;
}

bool VirtualDrive::HandleCommand(std::uint8_t command) {
  const std::uint8_t group = command & 0xE0;
  const std::uint8_t address = command & 0x1F;
  if (group == 0x20) {
    if (address == unit_) {
      listening_ = true;
      talking_ = false;
      return true;
    }
    if (address == 0x1F) {  // UNLISTEN
      if (listening_) endPending_ = true;
      listening_ = false;
      return true;
    }
    return false;
  }
  if (group == 0x40) {
    if (address == unit_) {
      talking_ = true;
      listening_ = false;
      return true;
    }
    talking_ = false;  // UNTALK, or another device becomes the talker
    return address == 0x1F;
  }
  if (!listening_ && !talking_) return false;
  channel_ = command & 0x0F;
  if ((command & 0xF0) == 0xE0) {  // CLOSE acts at once
    if (listening_) dos_->Close(channel_);
    openPending_ = dataSeen_ = false;
  } else if ((command & 0xF0) == 0xF0) {  // OPEN: the name follows as data
    openPending_ = listening_;
    dataSeen_ = false;
    name_.clear();
  } else {  // SECOND
    openPending_ = dataSeen_ = false;
  }
  return true;
}

// Work the DOS does after the controller let go of ATN: an OPEN with its name, or the
// command that came on channel 15. Returns how long it keeps the drive busy.
Ticks VirtualDrive::FinishAtn() {
  if (!endPending_) return 0;
  endPending_ = false;
  Ticks work = 0;
  if (openPending_) {
    work = dos_->Open(channel_, name_);
  } else if (dataSeen_) {
    work = dos_->EndListen(channel_);
  }
  openPending_ = dataSeen_ = false;
  name_.clear();
  return work;
}

Co<std::optional<VirtualDrive::Received>> VirtualDrive::ReceiveByte(bool underAtn) {
  // Between bytes the listener holds DATA: busy. The talker releases CLK when it has a byte.
  if (co_await Until(Line::Clk, false, kNever, underAtn) != WakeReason::Met) co_return std::nullopt;
  co_await After(timing_.listenerReady);
  if (underAtn && !bus_.State().atn) co_return std::nullopt;
  Drive(false, false);
  if (co_await Until(Line::Data, false, kNever, underAtn) != WakeReason::Met) {
    co_return std::nullopt;  // every listener ready, unless the command phase ended
  }
  Received rx{0, false};
  if (co_await Until(Line::Clk, true, timing_.eoiTimeout, underAtn) != WakeReason::Met) {
    if (underAtn && !bus_.State().atn) co_return std::nullopt;
    // The talker hesitates: this is the last byte. Acknowledge with a DATA pulse.
    rx.eoi = true;
    Drive(false, true);
    co_await After(timing_.eoiAckHold);
    Drive(false, false);
    if (co_await Until(Line::Clk, true, kNever, underAtn) != WakeReason::Met) co_return std::nullopt;
  }
  for (int bit = 0; bit < 8; ++bit) {
    if (co_await Until(Line::Clk, false, kNever, underAtn) != WakeReason::Met) co_return std::nullopt;
    if (!bus_.State().data) rx.value = static_cast<std::uint8_t>(rx.value | (1u << bit));
    if (!CountBit()) co_return std::nullopt;
    if (co_await Until(Line::Clk, true, kNever, underAtn) != WakeReason::Met) co_return std::nullopt;
  }
  co_await After(timing_.frameAck);
  Drive(false, true);  // frame handshake: byte accepted
  heard_.push_back({underAtn, rx.value, rx.eoi});
  if (!CountByte()) co_await Die();
  co_return rx;
}

Co<> VirtualDrive::ListenLoop() {
  for (;;) {
    std::optional<Received> rx = co_await ReceiveByte(false);
    if (dead_) co_return;
    if (!rx) continue;
    dataSeen_ = true;
    if (openPending_) {
      name_ += static_cast<char>(rx->value);
      continue;
    }
    const Ticks work = dos_->Receive(channel_, rx->value, rx->eoi);
    if (work > 0) {
      interruptible_ = false;  // still holding DATA: not ready for the next byte
      co_await After(work);
      interruptible_ = true;
      if (bus_.State().atn) co_return;  // ATN came while busy: Main serves it now
    }
  }
}

Co<> VirtualDrive::TalkLoop() {
  // Turnaround: the controller becomes listener, we take CLK.
  co_await After(timing_.turnaround);
  Drive(true, false);
  co_await After(timing_.talkAckHold);
  for (;;) {
    Ticks work = 0;
    const dos::TalkByte next = talkSource_ ? talkSource_(channel_) : dos_->NextTalk(channel_, work);
    if (work > 0) co_await After(work);
    if (!next.present) {
      // Nothing to send: let go without a bit; the listener sees an empty stream.
      Drive(false, false);
      co_return;
    }
    Drive(false, false);  // ready to send
    co_await Until(Line::Data, false);  // the listener is ready for data
    if (next.last) {
      // Hold back CLK until the listener acknowledges the EOI with a DATA pulse.
      co_await Until(Line::Data, true);
      co_await Until(Line::Data, false);
      co_await After(timing_.eoiResponse);
    } else {
      co_await After(timing_.nonEoiResponse);
    }
    Drive(true, false);
    for (int bit = 0; bit < 8; ++bit) {
      co_await After(timing_.bitGap);
      Drive(true, ((next.value >> bit) & 1) == 0);
      co_await After(timing_.bitSetup);
      Drive(false, softData_);
      co_await After(timing_.bitValid);
      Drive(true, false);
      if (!CountBit()) co_return;
    }
    if (co_await Until(Line::Data, true, timing_.frameTimeout) != WakeReason::Met) {
      Drive(false, false);  // nobody took the byte: stop talking
      talking_ = false;
      co_return;
    }
    if (!talkSource_) dos_->TalkAccepted(channel_);
    if (!CountByte()) co_await Die();
    if (next.last) {
      co_await After(timing_.eoiRelease);
      Drive(false, false);
      co_return;
    }
    co_await After(timing_.betweenBytes);
  }
}

}  // namespace sim
