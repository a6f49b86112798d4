#include "kelptool/JsonListing.h"

#include <cstdint>
#include <cstdio>

#include "kelptool/Listing.h"
#include "model/FileType.h"

namespace {

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

// The length of the UTF-8 sequence starting at `at`, or 0 when it is not a valid one.
std::size_t Utf8Length(const std::string& s, std::size_t at) {
  const auto lead = static_cast<unsigned char>(s[at]);
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2
                             : lead >= 0xE0 && lead < 0xF0 ? 3 : lead >= 0xF0 && lead < 0xF5 ? 4
                             : 0;
  if (length == 0 || at + length > s.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(s[at + i]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

// A JSON string of UTF-8 text; a byte that is not valid UTF-8 becomes U+FFFD (the exact
// bytes are in the *_hex keys).
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Utf8Length(text, i);
    const auto c = static_cast<unsigned char>(text[i]);
    if (length == 0) {
      out += "\\ufffd";
      ++i;
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out.append(text, i, length);
    }
    i += length;
  }
  return out + "\"";
}

const char* MediumName(MediumKind kind) {
  switch (kind) {
    case MediumKind::Drive: return "drive";
    case MediumKind::Tape: return "tape";
    case MediumKind::PcFolder:
    case MediumKind::PcContainers: return "folder";
    default: return "image";
  }
}

std::string Bool(bool value) { return value ? "true" : "false"; }

}  // namespace

std::string FormatJsonListing(const TDirectory& dir, const MediumRef& medium) {
  const bool disk = medium.kind == MediumKind::Image || medium.kind == MediumKind::Drive;
  const bool named = disk || medium.kind == MediumKind::Tape;
  const bool pcNames = medium.kind == MediumKind::PcFolder || medium.kind == MediumKind::PcContainers;
  auto shown = [&](const std::string& name) {
    return Quoted(pcNames ? name : PrintableName(name));
  };
  const std::string path =
      medium.kind == MediumKind::Drive ? "drive:" + std::to_string(medium.unit) : medium.path;
  // The five bytes after the name read "ID TY" on a disk as formatted: the ID, a fill byte
  // and the DOS type. Disks that put text there ("SIDE1") keep it whole in id_field.
  const bool hasId = disk && dir.DiskId.size() == 5;

  std::string out = "{\n";
  out += "  \"medium\": \"" + std::string(MediumName(medium.kind)) + "\",\n";
  out += "  \"path\": " + Quoted(path) + ",\n";
  out += "  \"name\": " + (named ? shown(dir.Header) : "null") + ",\n";
  out += "  \"name_hex\": " + (named ? "\"" + Hex(dir.Header) + "\"" : "null") + ",\n";
  out += "  \"id\": " + (hasId ? Quoted(PrintableName(dir.DiskId.substr(0, 2))) : "null") + ",\n";
  out += "  \"dos_type\": " + (hasId ? Quoted(PrintableName(dir.DiskId.substr(3, 2))) : "null") +
         ",\n";
  out += "  \"id_field\": " + (hasId ? Quoted(PrintableName(dir.DiskId)) : "null") + ",\n";
  out += "  \"blocks_free\": " + std::to_string(dir.BlocksFree) + ",\n";
  out += "  \"entries\": [";
  const char* separator = "\n";
  for (const auto& e : dir.Entries) {
    out += separator;
    separator = ",\n";
    out += "    {\"name\": " + shown(e->Name) + ", \"name_hex\": \"" + Hex(e->Name) + "\"";
    out += ", \"type\": " + Quoted(TypeName(e->FileType, true));
    out += ", \"flags\": {\"unclosed\": " + Bool(e->Flags & eflag::NotClosed) +
           ", \"locked\": " + Bool(e->Flags & eflag::Locked) + "}";
    out += ", \"blocks\": " + std::to_string(e->Blocks);
    out += ", \"track\": " + (disk ? std::to_string(e->Track) : "null");
    out += ", \"sector\": " + (disk ? std::to_string(e->Sector) : "null") + "}";
  }
  out += dir.Entries.Empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}
