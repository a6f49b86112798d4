#include "platform/Status.h"

namespace {
std::uint8_t statusByte = status::Ok;
}

std::uint8_t GetStatus() { return statusByte; }
void SetStatus(std::uint8_t code) { statusByte = code; }
