// The command line: the options, their help, and what they ask for.

#include "app/options.h"

#include <algorithm>
#include <cstdio>

#include "app/version.h"
#include "net/host_name.h"
#include "net/net_session.h"

namespace medivox {

namespace {

using Start = Options::Start;

// Empty, or why the option cannot be taken.
std::string StartWith(Options& options, Start start) {
  // A repeated --host or --join passes; only a second, different start is refused. For example,
  // "--host --host" sets Host, while "--host --join x" returns the error.
  if (options.start != Start::Title && options.start != start) {
    return "--host and --join cannot be used together";
  }
  options.start = start;
  return {};
}

// apply returns an empty string when it accepts the option, or the error text. ParseOptions stores
// that text, and any non-empty text ends its loop.
struct OptionEntry {
  std::string_view name;
  std::string_view argument;  // empty for an option that takes none
  std::string_view help;
  std::string (*apply)(Options& options, std::string_view argument);
};

// One line per option.
constexpr OptionEntry OptionTable[] = {
    {"--host", "", "host a game at once and wait for the other player",
     [](Options& o, std::string_view) { return StartWith(o, Start::Host); }},
    {"--join", "HOST", "join the game hosted at HOST, a name or an IPv4 address, without searching",
     [](Options& o, std::string_view host) {
       // HOST is stored before StartWith is checked, so "--join a --join b" keeps b.
       o.joinHost = host;
       return StartWith(o, Start::Join);
     }},
    {"--bot", "", "play as the computer player, without a window (with --join or --host)",
     [](Options& o, std::string_view) {
       o.bot = true;
       return std::string();
     }},
    {"--level", "N", "the computer player's level, 1 (easy) to 5 (hard); 3 when not given",
     [](Options& o, std::string_view level) {
       // Only one digit from '1' to '5' is accepted, so "0", "6" and "10" are refused. "4" becomes
       // level 4.
       if (level.size() != 1 || level[0] < '1' || level[0] > '5') {
         return std::string("--level takes 1 to 5");
       }
       o.level = level[0] - '0';
       return std::string();
     }},
    {"--version", "", "show the version and quit",
     [](Options& o, std::string_view) {
       o.version = true;
       return std::string();
     }},
    {"--help", "", "show this help and quit",
     [](Options& o, std::string_view) {
       o.help = true;
       return std::string();
     }},
};

// An exact, linear match against the table, so an abbreviation such as "--hos" is not found and
// gives nullptr.
const OptionEntry* FindOption(std::string_view name) {
  for (const OptionEntry& entry : OptionTable) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string_view>& arguments) {
  ParsedOptions parsed;
  // Parsing stops at the first error, and the options set so far are left partly filled.
  for (std::size_t i = 0; i < arguments.size() && parsed.error.empty(); ++i) {
    std::string_view name = arguments[i];
    std::optional<std::string_view> value;
    // Only "--name=value" is split: "--level=2" becomes name "--level" with value "2". A
    // single-dash argument keeps any '=' in its name and is reported as unknown.
    if (const std::size_t equals = name.find('='); name.starts_with("--") && equals != name.npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    const OptionEntry* entry = FindOption(name);
    if (entry == nullptr) {
      // An argument starting with '-' is an unknown option; anything else is stray text, such as a
      // HOST given without --join.
      parsed.error =
          (name.starts_with("-") ? "unknown option " : "unexpected argument ") + std::string(name);
      break;
    }
    const bool takesValue = !entry->argument.empty();
    if (!takesValue && value) {
      parsed.error = std::string(name) + " takes no value";
      break;
    }
    // The next argument is the value, unless it is the next option.
    if (takesValue && !value && i + 1 < arguments.size() && !arguments[i + 1].starts_with("-")) {
      // The value is consumed here, so the loop skips it. A value that starts with '-' can only be
      // given with '='.
      value = arguments[++i];
    }
    // This catches both a missing value and an empty one written as "--join=".
    if (takesValue && (!value || value->empty())) {
      parsed.error = std::string(name) + " needs a " + std::string(entry->argument);
      break;
    }
    // Options without a value get an empty view. The returned text becomes the error, or stays
    // empty on success.
    parsed.error = entry->apply(parsed.options, value.value_or(""));
  }
  return parsed;
}

std::string OptionsHelp() {
  std::string text = "usage: medivox [OPTION]\n";
  for (const OptionEntry& entry : OptionTable) {
    std::string left = "  " + std::string(entry.name);
    if (!entry.argument.empty()) left += " " + std::string(entry.argument);
    // The name column is padded to 16 characters, with at least two spaces before the help. "
    // --level N" is 11 characters and is padded to 16.
    left.resize(std::max<std::size_t>(left.size() + 2, 16), ' ');
    text += left + std::string(entry.help) + "\n";
  }
  text += "Without an option the game starts at its title screen.\n";
  return text;
}

std::optional<int> ReadCommandLine(int argc, const char* const* argv, Options& options) {
  std::vector<std::string_view> arguments;
  // argv[0], the program's name, is skipped.
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  const ParsedOptions parsed = ParseOptions(arguments);
  // Checks run in order: a parse error first, then help before version. "--help --version" prints
  // only the help.
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "medivox: %s\nTry 'medivox --help'.\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(OptionsHelp().c_str(), stdout);
    return 0;
  }
  if (parsed.options.version) {
    std::printf("medivox %s\n", MedivoxVersion);
    return 0;
  }
  // This comes after help and version, so "--bot --help" still prints the help.
  if (parsed.options.bot && parsed.options.start == Start::Title) {
    std::fprintf(stderr, "medivox: --bot needs --join HOST or --host\nTry 'medivox --help'.\n");
    return 2;
  }
  if (parsed.options.start == Start::Join) {
    // The host is resolved before the program starts. Failing to resolve it ends the run with exit
    // code 2, before any window opens.
    const std::optional<sockaddr_in> host = ResolveHost(parsed.options.joinHost, DiscoveryPort);
    if (!host) {
      std::fprintf(stderr, "medivox: unknown host %s\n", parsed.options.joinHost.c_str());
      return 2;
    }
    SetJoinHost(host);
  }
  // The caller's options are written only when the program goes on.
  options = parsed.options;
  return std::nullopt;
}

}  // namespace medivox
