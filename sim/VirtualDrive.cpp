#include "sim/VirtualDrive.h"

#include "sim/Board1541.h"
#include "sim/Board1581.h"
#include "sim/DriveTiming.h"

namespace sim {

VirtualDrive::VirtualDrive(std::uint8_t unit, std::unique_ptr<dos::Dos> dos, SerialBus& bus)
    : unit_(unit), dos_(std::move(dos)), bus_(bus), participant_(bus.Attach()) {
  // Power-on: the drive tests its memory before it answers the bus.
  dos_->SetTime(0);
  interruptible_ = false;
  wakeAt_ = dos_->PowerOn();
  const dos::Model model = dos_->Info().model;
  if (model == dos::Model::D1581 && dos_->Disk().IsOpen()) {
    board_ = std::make_unique<Board1581>(dos_->Memory(), dos_->Disk(), dos_->Mechanism(), unit_);
  } else if (model != dos::Model::D1581 && dos_->Disk().TrackOf(1) != nullptr) {
    board_ = std::make_unique<Board1541>(dos_->Memory(), dos_->Disk(), dos_->Mechanism(), unit_,
                                         model == dos::Model::D1571);
  }
  if (board_) {
    board_->PowerOn(0);
    board_->OnPullsChanged([this](Ticks at) { CodeLinesChanged(at); });
  }
  bus_.Watch([this](const Lines& n, const Lines& b, Ticks at) { OnLines(n, b, at); });
}

VirtualDrive::~VirtualDrive() = default;

void VirtualDrive::SetJitter(std::uint32_t seed) {
  const timing::DrawnDrive d = timing::DrawDrive(seed);
  timing_ = d.timing;
  dos_->Mechanism().SetMilliRpm(d.milliRpm);
}

bool VirtualDrive::Is(Line line, bool asserted) const {
  const Lines& s = bus_.State();
  const bool v = line == Line::Atn ? s.atn : line == Line::Clk ? s.clk : s.data;
  return v == asserted;
}

VirtualDrive::Pause VirtualDrive::After(Ticks delay) {
  waitingOnLine_ = false;
  reason_ = WakeReason::Timeout;
  wakeAt_ = now_ + delay;
  return Pause{*this};
}

VirtualDrive::Pause VirtualDrive::Until(Line line, bool asserted, Ticks timeout,
                                        bool stopOnAtnRelease) {
  waitingOnLine_ = false;
  // The end of the ATN phase wins over any line the routine was waiting for.
  if (stopOnAtnRelease && !bus_.State().atn) {
    reason_ = WakeReason::AtnReleased;
    wakeAt_ = now_ + timing_.poll;
  } else if (Is(line, asserted)) {
    reason_ = WakeReason::Met;
    wakeAt_ = now_ + timing_.poll;
  } else {
    waitingOnLine_ = true;
    waitLine_ = line;
    waitAsserted_ = asserted;
    stopOnAtnRelease_ = stopOnAtnRelease;
    reason_ = WakeReason::Timeout;
    wakeAt_ = timeout == kNever ? kNever : now_ + timeout;
  }
  return Pause{*this};
}

namespace {
constexpr Ticks kRunSlice = Micros(500);  // how far a running board goes between wake-ups
}  // namespace

void VirtualDrive::RunBoardTo(Ticks at) {
  now_ = at;
  board_->RunTo(at);
  boardIdleUntil_ = board_->IdleUntil();
  if (!board_->Running()) {
    running_ = false;
    wakeAt_ = at;  // the routine that started the code goes on
  }
}

Co<> VirtualDrive::RunCode(std::uint16_t address) {
  interruptible_ = false;
  board_->SetNativeMode(dos_->Mode1571());
  board_->Start(address, now_, bus_.State(), softClk_, softData_, atna_);
  running_ = true;
  boardIdleUntil_ = 0;
  codePulls_ = board_->Pulls(bus_.State().atn);
  UpdatePulls();
  while (running_) co_await After(kRunSlice);
  if (board_->State() == DriveBoard::Stop::Jammed) {
    // The processor stopped for good: the drive holds its lines as they were until reset.
    const Lines held = board_->Pulls(false);
    softClk_ = held.clk;
    softData_ = held.data;
    UpdatePulls();
    co_await Die();
  }
  // The DOS has the bus again.
  atna_ = false;
  Drive(false, false);
}

void VirtualDrive::CodeLinesChanged(Ticks at) {
  now_ = at;
  UpdatePulls();
  const Lines pulls = board_->Pulls(bus_.State().atn);
  if (pulls == codePulls_) return;
  codePulls_ = pulls;
  if (codeChangesLeft_ < 0 || --codeChangesLeft_ > 0) return;
  codeChangesLeft_ = -1;
  if (codeFault_ == CodeFault::Hang) {
    board_->Hang();  // RunCode holds the lines from here on, as after a JAM
    return;
  }
  board_->Halt();
  running_ = false;
  dead_ = true;
  UpdatePulls();
}

void VirtualDrive::Wake(Ticks at) {
  now_ = at;
  if (running_) {
    RunBoardTo(at);
    if (running_) {
      wakeAt_ = at + kRunSlice;
      return;
    }
  }
  wakeAt_ = kNever;
  waitingOnLine_ = false;
  dos_->SetTime(at);
  if (dead_ || inReset_) return;
  if (root_.Done()) {
    root_ = Main();
    root_.Start();
    return;
  }
  if (auto h = std::exchange(waiting_, {})) h.resume();
}

void VirtualDrive::OnLines(const Lines& now, const Lines& before, Ticks at) {
  if (dead_) return;
  now_ = at;
  if (now.reset != before.reset) {
    if (now.reset) {
      // Held in reset: every output of the drive is off.
      if (board_) board_->Halt();
      running_ = false;
      root_.Reset();
      waiting_ = {};
      inReset_ = true;
      softClk_ = softData_ = atna_ = false;
      wakeAt_ = kNever;
      UpdatePulls();
      return;
    }
    inReset_ = false;
    ResetBusState();
    if (board_) board_->PowerOn(at);
    interruptible_ = false;  // busy with its self test until Main starts
    dos_->SetTime(at);
    wakeAt_ = at + dos_->PowerOn();
    return;
  }
  if (inReset_) return;
  if (running_) board_->SetBus(now);
  if (now.atn != before.atn) {
    // A drive that ATN finds ready to serve it has let go of ATNA after the last command
    // phase (or it could not serve this one): its gate pulls DATA from the edge on, so the
    // controller cannot start a byte before this drive's service has begun.
    if (now.atn && interruptible_) atna_ = false;
    UpdatePulls();  // the ATN acknowledge gate answers at once, whatever the DOS is doing
    if (now.atn && interruptible_) {
      root_.Reset();
      waiting_ = {};
      waitingOnLine_ = false;
      wakeAt_ = at;  // Main starts the ATN service after its interrupt latency
      return;
    }
  }
  if (!waitingOnLine_ || waiting_ == nullptr) return;
  const bool v = waitLine_ == Line::Atn ? now.atn : waitLine_ == Line::Clk ? now.clk : now.data;
  if (stopOnAtnRelease_ && !now.atn) {
    reason_ = WakeReason::AtnReleased;
  } else if (v == waitAsserted_) {
    reason_ = WakeReason::Met;
  } else {
    return;
  }
  waitingOnLine_ = false;
  wakeAt_ = at + timing_.poll;
}

void VirtualDrive::Drive(bool clk, bool data) {
  softClk_ = clk;
  softData_ = data;
  UpdatePulls();
}

// DATA is pulled by software or by the ATN acknowledge gate: ATN asserted XOR ATNA.
void VirtualDrive::UpdatePulls() {
  Lines pulls;
  if (running_) {
    pulls = board_->Pulls(bus_.State().atn);
  } else if (!dead_ && !inReset_) {
    pulls.clk = softClk_;
    pulls.data = softData_ || (bus_.State().atn != atna_);
  }
  bus_.Pull(participant_, pulls, now_);
}

bool VirtualDrive::CountBit() {
  if (bitsLeft_ < 0) return true;
  if (--bitsLeft_ > 0) return true;
  dead_ = true;
  UpdatePulls();
  return false;
}

bool VirtualDrive::CountByte() {
  if (bytesLeft_ < 0) return true;
  if (--bytesLeft_ > 0) return true;
  interruptible_ = false;  // not even ATN wakes a hung program
  return false;
}

Co<> VirtualDrive::Die() {
  // Stay suspended for good; the drive never wakes again.
  for (;;) co_await After(kNever);
}

void VirtualDrive::ResetBusState() {
  listening_ = talking_ = false;
  openPending_ = dataSeen_ = endPending_ = false;
  name_.clear();
  channel_ = 0;
  softClk_ = softData_ = atna_ = false;
  interruptible_ = true;
}

}  // namespace sim
