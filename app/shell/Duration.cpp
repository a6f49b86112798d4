// Formatting a duration.
#include "app/shell/Duration.h"

#include <cstdio>

namespace shell {

std::string FormatDuration(std::uint32_t hundredths) {
  const unsigned h = hundredths / 360000u, m = hundredths / 6000u % 60u,
                 s = hundredths / 100u % 60u, c = hundredths % 100u;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02u:%02u'%02u.%02u", h, m, s, c);
  return buf;
}

}  // namespace shell
