// The contents of a resource file as plain data, and its binary form. The resource compiler
// (tools/kresc) builds this from the text source in data/ and writes the binary ".res" file;
// TResourceFile reads it back and makes string lists, menus and dialogs from it.
//
// Binary form: "KLRES1\n", a 32-bit object count, then per object its kind (1 byte), name and
// contents. Numbers are little-endian; texts are a 16-bit length and UTF-8 bytes.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tv {

struct ResStrings {
  std::map<std::uint16_t, std::string> Items;
};

struct ResMenuItem {
  enum Kind : std::uint8_t { Command = 0, Sub = 1, Separator = 2 } Type = Command;
  std::string Name;
  std::uint16_t Cmd = 0;
  std::uint16_t KeyCode = 0;
  std::uint16_t HelpCtx = 0;
  std::string Param;
  std::vector<ResMenuItem> Items;  // of a submenu
};

struct ResMenu {
  std::vector<ResMenuItem> Items;
};

struct ResControl {
  enum Kind : std::uint8_t { Text = 0, Label = 1, Button = 2, Input = 3, Radio = 4, Check = 5 };
  Kind Type = Text;
  std::int16_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  std::string Caption;             // text, label, button title
  std::uint16_t Value = 0;         // button command, input length
  std::uint8_t Flags = 0;          // button flags; label: index of the control it names
  std::vector<std::string> Items;  // radio buttons and check boxes
};

struct ResDialog {
  std::int16_t Width = 0, Height = 0;
  std::string Title;
  std::uint16_t HelpCtx = 0;
  std::vector<ResControl> Controls;
};

struct ResFileDialog {
  std::string Title;
  std::string Wildcard;
  std::string InputLabel;
  std::string OkLabel;
  std::uint16_t OkCommand = 800;
  std::uint16_t HelpCtx = 0;
};

struct ResChDirDialog {
  std::string Title;
  std::uint16_t HelpCtx = 0;
};

using ResObject = std::variant<ResStrings, ResMenu, ResDialog, ResFileDialog, ResChDirDialog>;

// Kind names as the source and the key table write them, in variant order.
const char* ResKindName(std::size_t index);

struct ResourceData {
  std::map<std::string, ResObject> Objects;
};

std::string EncodeResources(const ResourceData& data);
// nullopt when the bytes are not a well-formed resource file.
std::optional<ResourceData> DecodeResources(const std::string& bytes);

}  // namespace tv
