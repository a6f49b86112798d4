// Splitting the lines of a resource or help source into words, numbers and quoted texts.
#pragma once

#include <string>
#include <vector>

namespace kresc {

struct Token {
  std::string Text;
  bool Quoted = false;
};

// Splits one line; '#' outside quotes starts a comment. Quoted texts take the escapes
// \n \r \t \" \\ and \xHH. false (with `error` set) on an unterminated quote.
bool Tokenize(const std::string& line, std::vector<Token>& out, std::string& error);

// A decimal or 0x number within 0..max; false when it is not one.
bool ParseNumber(const std::string& s, long max, long& value);

}  // namespace kresc
