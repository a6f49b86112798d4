// Recognising a GEOS file in CVT form: a file data list whose first node carries the
// signature "PRG formatted GEOS file V1.0" at bytes 30 to 57. Other bytes are not examined.
#pragma once

#include "model/BlockBuf.h"

bool IsCvtData(const TBlockBuf* first);
