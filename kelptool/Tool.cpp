/*
 * Implements the helpers that every kelptool command shares. ParseMedium sorts a medium argument
 * into a kind, and ParseArgs splits a command's words into options and plain arguments that
 * ParsedArgs then answers questions on. ParseNumber checks a bounded number. The three error
 * functions each print one line on standard error and return the exit code the command hands back
 * to main; StatusError also reads and clears the shared status.
 */
#include "kelptool/Tool.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/Status.h"
#include "kelptool/StatusText.h"
#include "model/Names.h"

// The "drive:" prefix is tested before any stat, so "drive:8" is never looked up on disk. atoi
// reads what follows the six prefix characters and the result is cut to 8 bits: "drive:x" gives
// unit 0, and "drive:300" gives 44.
MediumRef ParseMedium(const std::string& arg) {
  MediumRef medium;
  medium.path = arg;
  if (arg.rfind("drive:", 0) == 0) {
    medium.kind = MediumKind::Drive;
    medium.unit = static_cast<std::uint8_t>(std::atoi(arg.c_str() + 6));
    return medium;
  }
  struct stat st {};
  // A trailing '/' makes a folder even if none exists yet; otherwise only an existing directory
  // counts. An empty argument fails stat and ends up as an image.
  if ((!arg.empty() && arg.back() == '/') || (::stat(arg.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) {
    medium.kind = MediumKind::PcFolder;
    // The path cannot be empty here, because stat of "" fails, so back() is defined.
    if (medium.path.back() != '/') medium.path += '/';
    return medium;
  }
  medium.kind = HasExtension(arg, ".t64") ? MediumKind::Tape : MediumKind::Image;
  return medium;
}

bool ParsedArgs::Has(const std::string& option) const {
  return std::any_of(options.begin(), options.end(),
                     [&](const auto& o) { return o.first == option; });
}

// With a repeated option, the first occurrence wins.
std::string ParsedArgs::Value(const std::string& option, const std::string& fallback) const {
  for (const auto& o : options) {
    if (o.first == option) return o.second;
  }
  return fallback;
}

// Example: with withValue {"--unit"}, the words {"--unit","9","a.d64","--FOO--"} give the option
// (--unit, 9) and the plain words {a.d64, --FOO--}. An unknown "--x" before a.d64 would instead
// set bad. Only the first "--" ends the options; a second one is kept as a plain word.
ParsedArgs ParseArgs(const ToolArgs& args, const std::vector<std::string>& withValue,
                     const std::vector<std::string>& flags) {
  ParsedArgs parsed;
  auto known = [](const std::vector<std::string>& list, const std::string& a) {
    return std::find(list.begin(), list.end(), a) != list.end();
  };
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (!optionsEnded && a == "--") {
      optionsEnded = true;
      continue;
    }
    // After "--", and for a word that is no option once the medium is named, a C64 file name
    // such as "--EXAMPLE DEMO--" is a name.
    const bool option = !optionsEnded && a.size() > 2 && a.rfind("--", 0) == 0 &&
                        (parsed.plain.empty() || known(withValue, a) || known(flags, a));
    if (option) {
      // The value is taken as the next word, whatever it is, even "--". A value option given as
      // the last word falls through to the error below.
      if (known(withValue, a) && i + 1 < args.size()) {
        parsed.options.emplace_back(a, args[++i]);
      } else if (known(flags, a)) {
        parsed.options.emplace_back(a, "");
      } else if (parsed.bad.empty()) {
        parsed.bad = known(withValue, a) ? a + " needs a value" : "unknown option " + a;
      }
    } else {
      parsed.plain.push_back(a);
    }
  }
  return parsed;
}

bool ParseNumber(const std::string& text, long low, long high, long& value) {
  char* end = nullptr;
  // Base 0 lets strtol read "0x1F" as hexadecimal. Trailing characters, as in "12k", leave end
  // short of the terminator and are rejected. For "", end stays at the terminator, so the empty
  // test is what rejects it. value is written even when false is returned.
  value = std::strtol(text.c_str(), &end, 0);
  return !text.empty() && *end == '\0' && value >= low && value <= high;
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "kelptool: %s\n(see kelptool --help)\n", message.c_str());
  return 2;
}

int StatusError() {
  // The code is read before it is cleared, so the next operation starts from Ok.
  const std::uint8_t code = GetStatus();
  std::fprintf(stderr, "kelptool: %s (status %d)\n", StatusText(code).c_str(), code);
  SetStatus(status::Ok);
  return 1;
}

int Failure(const std::string& message) {
  std::fprintf(stderr, "kelptool: %s\n", message.c_str());
  return 1;
}
