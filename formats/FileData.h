// File data lists (chains of TBlockBuf carrying up to 254 bytes a node) from the bytes of a
// PC file. The way back is BytesFromDataList (model/BlockList.h).
#pragma once

#include <string>

#include "model/BlockBuf.h"
#include "model/BlockList.h"

// Splits bytes into nodes of 254 as a PC file is read: full nodes while a piece comes out
// full, then one last node with the rest, which is empty when the length is a multiple of
// 254 (an empty string gives one empty node).
TBlockList FileDataFromBytes(const std::string& bytes);
