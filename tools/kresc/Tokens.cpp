// Tokenizer for the source formats.
#include "tools/kresc/Tokens.h"

#include <cstdlib>

namespace kresc {

bool Tokenize(const std::string& line, std::vector<Token>& out, std::string& error) {
  out.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      Token t;
      t.Quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        if (d == '\\' && i < line.size()) {
          char e = line[i++];
          switch (e) {
            case 'n': t.Text += '\n'; break;
            case 'r': t.Text += '\r'; break;
            case 't': t.Text += '\t'; break;
            case 'x': {
              std::string hex = line.substr(i, 2);
              t.Text += static_cast<char>(std::strtol(hex.c_str(), nullptr, 16));
              i += hex.size();
              break;
            }
            default: t.Text += e;
          }
        } else {
          t.Text += d;
        }
      }
      if (!closed) {
        error = "unterminated text";
        return false;
      }
      out.push_back(std::move(t));
    } else {
      Token t;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '"' &&
             line[i] != '#' && line[i] != '\r')
        t.Text += line[i++];
      out.push_back(std::move(t));
    }
  }
  return true;
}

bool ParseNumber(const std::string& s, long max, long& value) {
  if (s.empty() || s[0] < '0' || s[0] > '9') return false;
  char* end = nullptr;
  value = std::strtol(s.c_str(), &end, 0);
  return end != nullptr && *end == '\0' && value >= 0 && value <= max;
}

}  // namespace kresc
