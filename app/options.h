#pragma once

// What the command line asks of the program.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace medivox {

// What the command line asks of the program.
struct Options {
  enum class Start { Title, Host, Join };
  Start start = Start::Title;
  // --join's HOST: a name or an IPv4 address.
  std::string joinHost;
  bool help = false;
  bool version = false;
  // Play as the computer player, headless, at this level (1 easy to 5 hard).
  bool bot = false;
  int level = 3;
};

struct ParsedOptions {
  Options options;
  // Empty when the command line was understood.
  std::string error;
};

// The arguments after the program's name.
ParsedOptions ParseOptions(const std::vector<std::string_view>& arguments);
// The --help text, one line per option.
std::string OptionsHelp();

// Reads the command line, prints the help or what was wrong with it, and resolves --join's
// host for the network. Returns the exit code when the program should end here (0 after the
// help, 2 for a bad option or an unknown host), else nothing and the options in `options`.
std::optional<int> ReadCommandLine(int argc, const char* const* argv, Options& options);

}  // namespace medivox
