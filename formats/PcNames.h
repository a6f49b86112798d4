// Turning C64 names into PC file names: the 8.3 base of a P00-family container
// (MakeDosName), the base of a plain export, the container's type letter and the export's
// extension. Every result is built from 0-9, A-Z (a-z for plain names) and "_" only, so no
// C64 name can make a path that leaves its folder.
#pragma once

#include <cstdint>
#include <string>

// Container base name: at most 8 characters from 0-9, A-Z and "_".
std::string MakeDosName(const std::string& c64Name);

// Plain export base name: at most 8 characters from 0-9, A-Z, a-z and "_".
std::string PlainBaseName(const std::string& c64Name);

// Type letter of a container: P, S, U, D, R, F; P for any other type.
char ContainerLetter(std::uint16_t fileType);

// Extension of a plain export: the type name as PC names use it (PRG for a PC file or an
// unknown type), or GEO for a GEOS file in CVT form.
std::string PlainExtension(std::uint16_t fileType, bool isCvt);

// Internal file type for a container type letter (either case); 0 when it names none.
// D is not among them: a D00 file lists as a plain file.
std::uint16_t FileTypeOfLetter(char letter);
