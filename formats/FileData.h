// File data lists (chains of TBlockBuf carrying up to 254 bytes a node) to and from plain
// byte strings, for the formats that keep a file's bytes in one piece on the PC.
#pragma once

#include <string>

#include "model/BlockBuf.h"

// Splits bytes into nodes of 254 as a PC file is read: full nodes while a piece comes out
// full, then one last node with the rest, which is empty when the length is a multiple of
// 254 (an empty string gives one empty node).
TBlockList FileDataFromBytes(const std::string& bytes);

// The payload of every node in order. A node's Count is taken as 0..256, so a damaged count
// can never read outside its buffer.
std::string FileDataBytes(const TBlockBuf* first);

// Number of payload bytes in a list, with the same bounds as FileDataBytes.
std::size_t FileDataSize(const TBlockBuf* first);
