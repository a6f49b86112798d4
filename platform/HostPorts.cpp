#include "platform/HostPorts.h"

#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <time.h>

#include <cstdlib>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#define KELPTON_HAVE_PORTS 1
#endif

namespace platform {

namespace {

double Monotonic() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

std::optional<std::uint16_t> ParseHex(std::string item) {
  while (!item.empty() && item.front() == ' ') item.erase(item.begin());
  while (!item.empty() && item.back() == ' ') item.pop_back();
  if (item.empty()) return 0;
  if (item.size() > 2 && item[0] == '0' && (item[1] == 'x' || item[1] == 'X')) item.erase(0, 2);
  if (item.empty() || item.size() > 4) return std::nullopt;
  unsigned value = 0;
  for (char c : item) {
    unsigned digit;
    if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
    else return std::nullopt;
    value = value * 16 + digit;
  }
  return static_cast<std::uint16_t>(value);
}

// The keyboard controller and the serial chips (COM1 to COM4).
bool HostOwned(std::uint16_t port) {
  if (port == 0x60 || port == 0x64) return true;
  for (const int uart : {0x3F8, 0x2F8, 0x3E8, 0x2E8}) {
    if (port >= uart && port < uart + 8) return true;
  }
  return false;
}

}  // namespace

bool AskHostForPort(std::uint16_t port) {
#ifdef KELPTON_HAVE_PORTS
  if (port < 0x400) return ::ioperm(port, 1, 1) == 0;
  return ::iopl(3) == 0;
#else
  (void)port;
  return false;
#endif
}

std::optional<LptTable> ParseLptBases(const std::string& text) {
  LptTable table{};
  if (text.empty()) return LptTable{0x378, 0, 0};
  std::size_t start = 0;
  for (std::size_t index = 0;; ++index) {
    const std::size_t comma = text.find(',', start);
    const std::string item =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (index >= table.size()) return std::nullopt;
    auto value = ParseHex(item);
    if (!value) return std::nullopt;
    table[index] = *value;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return table;
}

struct HostPorts::Saved {
  sigset_t mask;
  int priority;
  int depth = 0;
};

HostPorts::HostPorts(const LptTable& bases, PortGrant grant)
    : bases_(bases), grant_(std::move(grant)), saved_(std::make_unique<Saved>()), start_(Monotonic()) {}

HostPorts::~HostPorts() = default;

bool HostPorts::Granted(std::uint16_t port) {
  if (HostOwned(port) || !grant_) return false;
  if (asked_[port] == 0) asked_[port] = grant_(port) ? 1 : 2;
  return asked_[port] == 1;
}

std::uint8_t HostPorts::inb(std::uint16_t port) {
#ifdef KELPTON_HAVE_PORTS
  if (Granted(port)) return ::inb(port);
#else
  (void)port;
#endif
  return 0xFF;
}

void HostPorts::outb(std::uint16_t port, std::uint8_t value) {
#ifdef KELPTON_HAVE_PORTS
  if (Granted(port)) ::outb(value, port);
#else
  (void)port;
  (void)value;
#endif
}

std::uint16_t HostPorts::LptBase(int index) const {
  return index >= 1 && index <= 3 ? bases_[static_cast<std::size_t>(index - 1)] : 0;
}

// Interrupts cannot be switched off from user space; blocking signals and running at the
// highest priority keeps our own process from disturbing the bit timing.
void HostPorts::EnterCritical() {
  if (saved_->depth++ > 0) return;
  sigset_t all;
  ::sigfillset(&all);
  ::sigprocmask(SIG_BLOCK, &all, &saved_->mask);
  saved_->priority = ::getpriority(PRIO_PROCESS, 0);
  ::setpriority(PRIO_PROCESS, 0, -20);
}

void HostPorts::LeaveCritical() {
  if (saved_->depth == 0 || --saved_->depth > 0) return;
  ::setpriority(PRIO_PROCESS, 0, saved_->priority);
  ::sigprocmask(SIG_SETMASK, &saved_->mask, nullptr);
}

double HostPorts::MachineSeconds() const { return Monotonic() - start_; }

std::unique_ptr<Machine> MakeHostPortsFromSettings() {
  const char* text = std::getenv("KELPTON_LPT");
  auto table = ParseLptBases(text != nullptr ? text : "");
  return std::make_unique<HostPorts>(table ? *table : LptTable{});
}

}  // namespace platform
