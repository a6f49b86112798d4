// File name patterns as a Commodore drive's DOS takes them: "*" ends the comparison with a
// match (whatever follows it is ignored), "?" stands for exactly one character of the name,
// every other byte must equal the name's byte. Names are PETSCII bytes compared without case
// folding, as stored in a directory slot: 16 bytes, padded with shifted spaces (0xA0).
//
// The padding is part of the comparison, as on the drive: a pattern that ends before the
// name's padding does not match, "?" never matches the padding (so "AB?" does not find "AB"),
// and a pattern longer than the name finds it only where the rest is "*". A name with a
// shifted space inside ("AB" 0xA0 "CD") is found by "AB" as well as by its whole bytes.
// A PC file's name longer than 16 bytes is compared the same way over its whole length.
//
// Used by the simulated drive's DOS and by every command that looks files up by name, so
// both take a pattern the same way.
#pragma once

#include <string_view>

// True for a pattern that can match more than one name (it holds '*' or '?').
bool IsNamePattern(std::string_view pattern);

// Whether `name` (the stored bytes, with or without its 0xA0 padding) matches `pattern`.
bool NameMatchesPattern(std::string_view pattern, std::string_view name);
