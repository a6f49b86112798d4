// kelptool: the command-line tool over the Kelpton library, in the manner of other disk-image
// tools. Each command group lives in its own file and lists its commands in a table.
#include <cstdio>
#include <string>
#include <vector>

#include "kelptool/Tool.h"

namespace {

// The groups are joined in this order, which is the order --help prints. If two commands share a
// name, main's lookup runs the first.
std::vector<ToolCommand> AllCommands() {
  std::vector<ToolCommand> all;
  for (auto group : {DiskCommands, FileCommands, TransferCommands, BusCommands, DriveCommands,
                      ViewCommands, SurfaceCommands, BlockCommands, DirectoryCommands}) {
    for (const ToolCommand& c : group()) all.push_back(c);
  }
  return all;
}

void PrintHelp(const std::vector<ToolCommand>& commands, FILE* out) {
  std::fputs("usage: kelptool COMMAND [ARGUMENTS]\n\nCommands:\n", out);
  // Only the first line of each help text gets the two-space indent; its further lines carry their
  // own indentation.
  for (const ToolCommand& c : commands) std::fprintf(out, "  %s\n", c.help);
  std::fputs("\nWhere a command takes an IMAGE, dir, read, write, delete, rename, type, new,\n"
             "rename-disk (the tape name) and validate (check and repair) also take a tape\n"
             "archive NAME.t64, and dir, read, write [--p00], delete and rename a PC folder\n"
             "(a path ending in '/'; containers are named by the C64 name they hold).\n"
             "dir, read, write, delete, rename, type, rename-disk, validate and copy also\n"
             "take a drive as drive:UNIT (8 to 11) with the drive options.\n\n"
             "A NAME is a pattern as a Commodore drive takes it: '*' matches the rest of the\n"
             "name, '?' one character, everything else byte for byte (no case folding).\n"
             "read, copy, delete, rename, type and view take patterns; --exact takes NAME\n"
             "as it stands, for a name that holds '*' or '?' itself.\n\n",
             out);
  std::fputs("  --help\n    Show this text.\n\n"
             "Errors print a line on standard error and end with exit status 1; a wrong\n"
             "command line ends with exit status 2.\n",
             out);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<ToolCommand> commands = AllCommands();
  // Without a command, the help goes to standard error with exit code 2, as for any wrong command
  // line.
  if (argc < 2) {
    PrintHelp(commands, stderr);
    return 2;
  }
  const std::string name = argv[1];
  // An explicit request for help is not an error, so the help goes to standard output with exit
  // code 0.
  if (name == "--help" || name == "-h" || name == "help") {
    PrintHelp(commands, stdout);
    return 0;
  }
  // Everything after the command name goes to the command, and its return value becomes the
  // process exit code.
  const ToolArgs args(argv + 2, argv + argc);
  for (const ToolCommand& c : commands) {
    if (name == c.name) return c.run(args);
  }
  return UsageError("unknown command " + name);
}
