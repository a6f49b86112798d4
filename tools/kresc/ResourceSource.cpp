// Parsing the resource and help sources, and checking resource data against the key table.
#include "tools/kresc/ResourceSource.h"

#include <set>
#include <sstream>

#include "tools/kresc/Tokens.h"
#include "tv/Button.h"
#include "tv/Keys.h"

namespace kresc {

namespace {
using Tokens = std::vector<Token>;

struct Parser {
  const std::string& file;
  std::vector<std::string>& errors;
  int line = 0;

  void Error(const std::string& msg) {
    errors.push_back(file + ":" + std::to_string(line) + ": " + msg);
  }
  bool Num(const Tokens& t, std::size_t i, long max, long& v) {
    if (i >= t.size() || t[i].Quoted || !ParseNumber(t[i].Text, max, v)) {
      Error("number expected");
      return false;
    }
    return true;
  }
  bool Text(const Tokens& t, std::size_t i, std::string& v) {
    if (i >= t.size() || !t[i].Quoted) {
      Error("quoted text expected");
      return false;
    }
    v = t[i].Text;
    return true;
  }
  // "help N", "key NAME", "hint TEXT", "cmd N" and "default" options from index i on.
  bool Options(const Tokens& t, std::size_t i, std::uint16_t* help, std::uint16_t* key,
               std::string* hint, std::uint16_t* cmd, bool* isDefault) {
    while (i < t.size()) {
      const std::string& w = t[i].Text;
      long v;
      if (w == "help" && help && Num(t, i + 1, 0xFFFF, v)) {
        *help = static_cast<std::uint16_t>(v);
        i += 2;
      } else if (w == "cmd" && cmd && Num(t, i + 1, 0xFFFF, v)) {
        *cmd = static_cast<std::uint16_t>(v);
        i += 2;
      } else if (w == "key" && key && i + 1 < t.size()) {
        *key = tv::KeyFromName(t[i + 1].Text);
        if (*key == 0) return Error("unknown key " + t[i + 1].Text), false;
        i += 2;
      } else if (w == "hint" && hint && Text(t, i + 1, *hint)) {
        i += 2;
      } else if (w == "default" && isDefault) {
        *isDefault = true;
        ++i;
      } else {
        Error("unexpected " + w);
        return false;
      }
    }
    return true;
  }
};
}  // namespace

tv::ResourceData ParseResourceSource(const std::string& text, const std::string& file,
                                     std::vector<std::string>& errors) {
  tv::ResourceData data;
  Parser p{file, errors};
  std::istringstream in(text);
  std::string raw;
  enum class Block { None, Strings, Menu, Dialog } block = Block::None;
  std::string name;
  tv::ResStrings strings;
  std::vector<std::vector<tv::ResMenuItem>*> menuStack;
  tv::ResMenu menu;
  tv::ResDialog dialog;
  auto finish = [&] {
    if (data.Objects.count(name)) p.Error("\"" + name + "\" defined twice");
    if (block == Block::Strings) data.Objects[name] = strings;
    if (block == Block::Menu) data.Objects[name] = menu;
    if (block == Block::Dialog) data.Objects[name] = dialog;
    block = Block::None;
  };
  Tokens t;
  while (std::getline(in, raw)) {
    ++p.line;
    std::string err;
    if (!Tokenize(raw, t, err)) {
      p.Error(err);
      continue;
    }
    if (t.empty()) continue;
    const std::string& w = t[0].Quoted ? std::string() : t[0].Text;
    long v = 0;
    if (block == Block::None) {
      if (t.size() < 2 || t[1].Quoted) {
        p.Error("object name expected");
        continue;
      }
      name = t[1].Text;
      if (w == "strings") {
        block = Block::Strings;
        strings = {};
      } else if (w == "menu") {
        block = Block::Menu;
        menu = {};
        menuStack = {&menu.Items};
      } else if (w == "dialog") {
        block = Block::Dialog;
        dialog = {};
        long wd, ht;
        if (!p.Num(t, 2, 200, wd) || !p.Num(t, 3, 100, ht) || !p.Text(t, 4, dialog.Title)) continue;
        dialog.Width = static_cast<std::int16_t>(wd);
        dialog.Height = static_cast<std::int16_t>(ht);
        p.Options(t, 5, &dialog.HelpCtx, nullptr, nullptr, nullptr, nullptr);
      } else if (w == "filedialog") {
        tv::ResFileDialog f;
        if (!p.Text(t, 2, f.Title) || !p.Text(t, 3, f.Wildcard) || !p.Text(t, 4, f.InputLabel) ||
            !p.Text(t, 5, f.OkLabel))
          continue;
        p.Options(t, 6, &f.HelpCtx, nullptr, nullptr, &f.OkCommand, nullptr);
        if (data.Objects.count(name)) p.Error("\"" + name + "\" defined twice");
        data.Objects[name] = f;
      } else if (w == "chdirdialog") {
        tv::ResChDirDialog c;
        if (!p.Text(t, 2, c.Title)) continue;
        p.Options(t, 3, &c.HelpCtx, nullptr, nullptr, nullptr, nullptr);
        if (data.Objects.count(name)) p.Error("\"" + name + "\" defined twice");
        data.Objects[name] = c;
      } else {
        p.Error("unknown object kind " + w);
      }
      continue;
    }
    if (w == "end") {
      if (block == Block::Menu && menuStack.size() > 1) {
        menuStack.pop_back();
      } else {
        finish();
      }
      continue;
    }
    if (block == Block::Strings) {
      std::string s;
      if (!p.Num(t, 0, 0xFFFF, v) || !p.Text(t, 1, s)) continue;
      if (t.size() > 2) p.Error("one text per key");
      auto key = static_cast<std::uint16_t>(v);
      if (strings.Items.count(key)) p.Error("key " + std::to_string(key) + " defined twice");
      strings.Items[key] = s;
    } else if (block == Block::Menu) {
      tv::ResMenuItem item;
      if (w == "separator") {
        item.Type = tv::ResMenuItem::Separator;
        menuStack.back()->push_back(item);
      } else if (w == "submenu") {
        item.Type = tv::ResMenuItem::Sub;
        if (!p.Text(t, 1, item.Name)) continue;
        p.Options(t, 2, &item.HelpCtx, nullptr, nullptr, nullptr, nullptr);
        menuStack.back()->push_back(item);
        menuStack.push_back(&menuStack.back()->back().Items);
      } else if (w == "item") {
        if (!p.Text(t, 1, item.Name) || !p.Num(t, 2, 0xFFFF, v)) continue;
        item.Cmd = static_cast<std::uint16_t>(v);
        p.Options(t, 3, &item.HelpCtx, &item.KeyCode, &item.Param, nullptr, nullptr);
        menuStack.back()->push_back(item);
      } else {
        p.Error("unknown menu line " + w);
      }
    } else if (block == Block::Dialog) {
      tv::ResControl c;
      static const std::pair<const char*, tv::ResControl::Kind> kKinds[] = {
          {"text", tv::ResControl::Text},   {"label", tv::ResControl::Label},
          {"button", tv::ResControl::Button}, {"input", tv::ResControl::Input},
          {"radio", tv::ResControl::Radio}, {"check", tv::ResControl::Check}};
      bool known = false;
      for (auto [k, kind] : kKinds)
        if (w == k) {
          c.Type = kind;
          known = true;
        }
      if (!known) {
        p.Error("unknown control " + w);
        continue;
      }
      long r[4];
      bool ok = true;
      for (std::size_t i = 0; i < 4 && ok; ++i) ok = p.Num(t, i + 1, 300, r[i]);
      if (!ok) continue;
      c.X1 = static_cast<std::int16_t>(r[0]);
      c.Y1 = static_cast<std::int16_t>(r[1]);
      c.X2 = static_cast<std::int16_t>(r[2]);
      c.Y2 = static_cast<std::int16_t>(r[3]);
      switch (c.Type) {
        case tv::ResControl::Text: p.Text(t, 5, c.Caption); break;
        case tv::ResControl::Label:
          if (p.Text(t, 5, c.Caption) && p.Num(t, 6, static_cast<long>(dialog.Controls.size()) - 1, v))
            c.Flags = static_cast<std::uint8_t>(v);
          break;
        case tv::ResControl::Button: {
          bool isDefault = false;
          if (p.Text(t, 5, c.Caption) && p.Num(t, 6, 0xFFFF, v)) {
            c.Value = static_cast<std::uint16_t>(v);
            p.Options(t, 7, nullptr, nullptr, nullptr, nullptr, &isDefault);
          }
          c.Flags = isDefault ? tv::bfDefault : tv::bfNormal;
          break;
        }
        case tv::ResControl::Input:
          if (p.Num(t, 5, 255, v)) c.Value = static_cast<std::uint16_t>(v);
          break;
        case tv::ResControl::Radio:
        case tv::ResControl::Check:
          for (std::size_t i = 5; i < t.size(); ++i) {
            std::string s;
            if (p.Text(t, i, s)) c.Items.push_back(s);
          }
          break;
      }
      dialog.Controls.push_back(c);
    }
  }
  if (block != Block::None) p.Error("\"end\" missing for " + name);
  return data;
}

std::vector<std::string> CheckKeys(const std::string& table, const std::string& tableFile,
                                   const tv::ResourceData& data) {
  std::vector<std::string> missing;
  std::istringstream in(table);
  std::string raw;
  int line = 0;
  Tokens t;
  while (std::getline(in, raw)) {
    ++line;
    std::string err;
    if (!Tokenize(raw, t, err) || t.empty()) continue;
    std::string where = tableFile + ":" + std::to_string(line) + ": ";
    if (t.size() < 2) {
      missing.push_back(where + "kind and name expected");
      continue;
    }
    const std::string& kind = t[0].Text;
    const std::string& name = t[1].Text;
    auto it = data.Objects.find(name);
    if (it == data.Objects.end()) {
      missing.push_back(where + kind + " \"" + name + "\" is missing");
      continue;
    }
    if (kind != tv::ResKindName(it->second.index())) {
      missing.push_back(where + "\"" + name + "\" is a " + tv::ResKindName(it->second.index()) +
                        ", not a " + kind);
      continue;
    }
    const auto* s = std::get_if<tv::ResStrings>(&it->second);
    for (std::size_t i = 2; s != nullptr && i < t.size(); ++i) {
      std::string range = t[i].Text;
      long from, to;
      auto dash = range.find('-');
      if (!ParseNumber(range.substr(0, dash), 0xFFFF, from) ||
          !ParseNumber(dash == std::string::npos ? range.substr(0, dash) : range.substr(dash + 1),
                       0xFFFF, to)) {
        missing.push_back(where + "bad key " + range);
        continue;
      }
      for (long k = from; k <= to; ++k)
        if (!s->Items.count(static_cast<std::uint16_t>(k)))
          missing.push_back(where + "\"" + name + "\" lacks key " + std::to_string(k));
    }
  }
  return missing;
}

tv::THelpData ParseHelpSource(const std::string& text, const std::string& file,
                              std::vector<std::string>& errors) {
  tv::THelpData data;
  std::istringstream in(text);
  std::string raw;
  int line = 0;
  std::set<std::uint16_t> contexts;
  std::vector<std::pair<int, std::uint16_t>> links;  // line, target
  while (std::getline(in, raw)) {
    ++line;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    if (raw.rfind(".topic ", 0) == 0) {
      std::istringstream words(raw.substr(7));
      std::string num, title;
      words >> num;
      std::getline(words, title);
      if (!title.empty() && title[0] == ' ') title.erase(0, 1);
      long ctx;
      if (!ParseNumber(num, 0xFFFF, ctx)) {
        errors.push_back(file + ":" + std::to_string(line) + ": help context expected");
        continue;
      }
      if (!contexts.insert(static_cast<std::uint16_t>(ctx)).second)
        errors.push_back(file + ":" + std::to_string(line) + ": topic " + num + " defined twice");
      data.Topics.push_back({static_cast<std::uint16_t>(ctx), title, {}});
      continue;
    }
    if (data.Topics.empty()) {
      if (!raw.empty()) errors.push_back(file + ":" + std::to_string(line) + ": text before the first topic");
      continue;
    }
    for (const tv::THelpLink& l : tv::ParseHelpLine(raw).Links) links.emplace_back(line, l.Target);
    data.Topics.back().Lines.push_back(raw);
  }
  // Trailing blank lines of a topic are not shown.
  for (tv::THelpTopic& t : data.Topics)
    while (!t.Lines.empty() && t.Lines.back().empty()) t.Lines.pop_back();
  for (auto [l, target] : links)
    if (!contexts.count(target))
      errors.push_back(file + ":" + std::to_string(l) + ": no topic " + std::to_string(target));
  if (data.Topics.empty()) errors.push_back(file + ": no topics");
  return data;
}

}  // namespace kresc
