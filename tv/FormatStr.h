// FormatStr: the "%s"/"%d" text formatting of the resource texts. A parameter is written
// "%[-][0][width]c" with c one of s (text), d (signed number), x (hex), c (character); "%%"
// is a percent sign. Parameters are taken in order; a missing one formats as nothing.
#pragma once

#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

namespace tv {

struct FormatArg {
  std::variant<long long, std::string> Value;
  FormatArg(long long v) : Value(v) {}
  FormatArg(long v) : Value(static_cast<long long>(v)) {}
  FormatArg(int v) : Value(static_cast<long long>(v)) {}
  FormatArg(unsigned v) : Value(static_cast<long long>(v)) {}
  FormatArg(unsigned long v) : Value(static_cast<long long>(v)) {}
  FormatArg(std::string v) : Value(std::move(v)) {}
  FormatArg(const char* v) : Value(std::string(v)) {}
};

using FormatArgs = std::vector<FormatArg>;

std::string FormatStr(const std::string& format, const FormatArgs& args);

}  // namespace tv
