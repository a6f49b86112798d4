// Plain English texts for status codes, for the command-line tool's error lines.
#pragma once

#include <cstdint>
#include <string>

std::string StatusText(std::uint8_t code);
