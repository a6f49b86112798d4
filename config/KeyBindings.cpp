#include "config/KeyBindings.h"

#include <array>
#include <sstream>

#include "model/Names.h"
#include "platform/DosError.h"
#include "platform/HostFile.h"
#include "platform/ProgramDir.h"

namespace {

constexpr std::size_t kRecord = 18;

// The commands a group pseudo-command stands for, in panel order.
struct Group {
  std::uint16_t command;
  std::vector<std::uint16_t> members;
};

const std::array<Group, 4> kGroups = {{
    {4000, {124, 144, 174, 173, 104, 196}},
    {4001, {126, 149, 177, 105, 198}},
    {4002, {131, 156, 181, 108, 194}},
    {4003, {132, 157, 182, 109, 195}},
}};

struct Record {
  std::string name;
  std::int16_t value;
};

Record RecordAt(const std::string& bytes, std::size_t index) {
  const std::size_t at = index * kRecord;
  const auto length = std::min<std::size_t>(static_cast<unsigned char>(bytes[at]), 15);
  Record r;
  r.name = bytes.substr(at + 1, length);
  r.value = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[at + 16]) |
                                      (static_cast<unsigned char>(bytes[at + 17]) << 8));
  return r;
}

}  // namespace

std::optional<CommandTable> ParseCommandTable(const std::string& bytes) {
  CommandTable table;
  const std::size_t records = bytes.size() / kRecord;
  std::size_t next = 0;
  for (auto* section : {&table.keys, &table.commands}) {
    if (next >= records) return std::nullopt;
    const int count = RecordAt(bytes, next++).value;
    for (int i = 0; i < count; ++i) {
      if (next >= records) return std::nullopt;
      Record r = RecordAt(bytes, next++);
      section->emplace_back(r.name, static_cast<std::uint16_t>(r.value));
    }
  }
  return table;
}

std::string BuildCommandTable(const CommandTable& table) {
  std::string bytes;
  auto put = [&](const std::string& name, std::uint16_t value) {
    std::string record(kRecord, '\0');
    const std::size_t n = std::min<std::size_t>(name.size(), 15);
    record[0] = static_cast<char>(n);
    record.replace(1, n, name.substr(0, n));
    record[16] = static_cast<char>(value & 0xFF);
    record[17] = static_cast<char>(value >> 8);
    bytes += record;
  };
  for (const auto* section : {&table.keys, &table.commands}) {
    put("", static_cast<std::uint16_t>(section->size()));
    for (const auto& [name, value] : *section) put(name, value);
  }
  return bytes;
}

std::string TrimText(const std::string& text) {
  const auto first = text.find_first_not_of(" \a");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \a");
  return text.substr(first, last - first + 1);
}

std::uint16_t LookupName(const std::string& name,
                         const std::vector<std::pair<std::string, std::uint16_t>>& list) {
  const std::string key = UpperPcName(TrimText(name));
  for (const auto& [entry, value] : list) {
    if (entry == key) return value;
  }
  return 0;
}

std::string ReadKeyBindings(const std::string& text, const CommandTable& table,
                            TConfig& config) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  std::unique_ptr<TKeyBinding> head;
  TKeyBinding* tail = nullptr;
  auto append = [&](std::uint16_t command, std::uint16_t key, const std::string& description) {
    auto node = std::make_unique<TKeyBinding>();
    node->Command = command;
    node->KeyCode = key;
    node->Description = description;
    TKeyBinding* raw = node.get();
    if (tail == nullptr) head = std::move(node);
    else tail->Next = std::move(node);
    tail = raw;
  };
  const std::string missingComma = "missing \",\" in kelpton.key: line ";
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() <= 4 || line[0] == '#') continue;
    const std::string lineNo = std::to_string(number);
    auto comma = line.find(',');
    if (comma == std::string::npos) return missingComma + lineNo;
    const std::string commandName = line.substr(0, comma);
    const std::uint16_t command = LookupName(commandName, table.commands);
    if (command == 0) return "unknown command (" + commandName + ") in kelpton.key: line " + lineNo;
    std::string rest = line.substr(comma + 1);
    comma = rest.find(',');
    if (comma == std::string::npos) return missingComma + lineNo;
    const std::string keyName = rest.substr(0, comma);
    const std::uint16_t key = LookupName(keyName, table.keys);
    if (key == 0) return "unknown keycode (" + keyName + ") in kelpton.key: line " + lineNo;
    rest = rest.substr(comma + 1);
    if (rest.empty()) return "missing description in kelpton.key: line " + lineNo;
    const std::string description = TrimText(rest);
    bool grouped = false;
    for (std::size_t g = 0; g < kGroups.size(); ++g) {
      if (kGroups[g].command != command) continue;
      config.GroupKeys[g] = key;
      for (std::uint16_t member : kGroups[g].members) append(member, 0, description);
      grouped = true;
    }
    if (!grouped) append(command, key, description);
  }
  config.KeyBindings = std::move(head);
  return "";
}

std::string LoadKeyBindings(TConfig& config) {
  std::string cmd, key;
  const bool haveKeys =
      platform::ReadWholeFile(platform::JoinPath(config.ProgramDir, "kelpton.key"), key) ==
      platform::dos::Ok;
  if (platform::ReadWholeFile(platform::JoinPath(config.ProgramDir, "kelpton.cmd"), cmd) !=
      platform::dos::Ok) {
    return haveKeys ? "file KELPTON.CMD missing" : "";
  }
  auto table = ParseCommandTable(cmd);
  if (!table) return "file KELPTON.CMD corrupt. Please install new.";
  if (!haveKeys) return "";
  return ReadKeyBindings(key, *table, config);
}
