// The PC panel's title: a folder path cut to at most 21 characters by leaving out folders
// after the root ("/home/user/c64/disks/work/" becomes "/.../c64/disks/work").
#pragma once

#include <string>

namespace ui {

std::string ShortenPath(const std::string& path);

}  // namespace ui
