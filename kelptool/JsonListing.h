// The listing of `kelptool dir --json`: one JSON document for scripts, with the same facts
// the text listing shows. Keys (stable; a fact the medium lacks is null):
//   medium       "image", "drive", "tape" or "folder"
//   path         the image, archive or folder as given, or "drive:UNIT"
//   name         disk or tape name as listed ({$xx} for bytes outside 0x20..0x7E)
//   name_hex     its bytes in hexadecimal
//   id, dos_type the disk's ID and DOS type as listed (disks only)
//   id_field     the five characters after the name as listed, ID, fill and DOS type
//                ("00 2A"), whole where a disk holds other text there ("SIDE1")
//   blocks_free  free blocks
//   entries      one object per listed file, in listing order:
//     name, name_hex   as above (a PC file's name as it is, in UTF-8)
//     type             "PRG", "SEQ", "USR", "REL", "DEL", "CBM", "FRO", or for a PC folder
//                      "DOS", "DIR", "DRV"
//     flags            {"unclosed": bool, "locked": bool}: the '*' and '<' of the listing
//     blocks           the block count
//     track, sector    where the file starts (disks only)
#pragma once

#include <string>

#include "transfer/EntryData.h"
#include "model/DirEntry.h"

std::string FormatJsonListing(const TDirectory& dir, const MediumRef& medium);
