/*
 * ParseOptions is checked on a table of argument lists; only the error text is compared when an
 * error is expected. OptionsHelp must name every option. ReadCommandLine is checked for its exit
 * codes, its messages and the join host it leaves in netSession.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/net_session.h"
#include "tests/support/program_state.h"

namespace medivox {
namespace {

using Start = Options::Start;

TEST(Options, EachCommandLineGivesItsStartOrItsError) {
  struct Case {
    std::vector<std::string_view> arguments;
    // Start and host are checked only for lines without an error. The continue skips them for the
    // conflicting cases, whatever values those rows give.
    Start start;
    std::string host;
    bool help;
    std::string error;
  };
  const Case cases[] = {
      {{}, Start::Title, "", false, ""},
      {{"--host"}, Start::Host, "", false, ""},
      {{"--host", "--host"}, Start::Host, "", false, ""},
      {{"--join", "10.213.1.2"}, Start::Join, "10.213.1.2", false, ""},
      {{"--join=friend.example"}, Start::Join, "friend.example", false, ""},
      {{"--help"}, Start::Title, "", true, ""},
      {{"--help", "--host"}, Start::Host, "", true, ""},
      {{"--join"}, Start::Title, "", false, "--join needs a HOST"},
      {{"--join="}, Start::Title, "", false, "--join needs a HOST"},
      {{"--join", "--host"}, Start::Title, "", false, "--join needs a HOST"},
      {{"--host", "--join", "a"},
       Start::Host,
       "",
       false,
       "--host and --join cannot be used together"},
      {{"--join", "a", "--host"},
       Start::Join,
       "a",
       false,
       "--host and --join cannot be used together"},
      {{"--host=yes"}, Start::Title, "", false, "--host takes no value"},
      {{"--hots"}, Start::Title, "", false, "unknown option --hots"},
      {{"-j"}, Start::Title, "", false, "unknown option -j"},
      {{"10.213.1.2"}, Start::Title, "", false, "unexpected argument 10.213.1.2"},
      {{"--join", "a", "b"}, Start::Join, "a", false, "unexpected argument b"},
  };
  for (const Case& c : cases) {
    std::string line;
    // The arguments are joined with spaces, so a failing case names its command line in the trace.
    for (std::string_view argument : c.arguments) line += std::string(argument) + " ";
    SCOPED_TRACE(line);
    const ParsedOptions parsed = ParseOptions(c.arguments);
    if (c.error.empty()) {
      EXPECT_EQ(parsed.error, "");
    } else {
      // A substring match is used, so the full message may carry more text around it.
      EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
      continue;
    }
    EXPECT_EQ(parsed.options.start, c.start);
    EXPECT_EQ(parsed.options.joinHost, c.host);
    EXPECT_EQ(parsed.options.help, c.help);
  }
}

TEST(Options, TheHelpListsEveryOption) {
  const std::string help = OptionsHelp();
  // Each option must start its own line, indented two spaces.
  for (const char* line : {"\n  --host ", "\n  --join HOST ", "\n  --help "}) {
    EXPECT_NE(help.find(line), std::string::npos) << line << " in\n" << help;
  }
}

class CommandLine : public ::testing::Test {
 protected:
  // Both setup and teardown reset state, because a parsed join host is stored in netSession and
  // would leak into other tests.
  void SetUp() override { test::ResetProgramState(); }
  void TearDown() override { test::ResetProgramState(); }

  std::optional<int> Read(std::vector<const char*> arguments) {
    // The program name is prepended as argv[0], as a real command line would supply it.
    arguments.insert(arguments.begin(), "medivox");
    return ReadCommandLine(static_cast<int>(arguments.size()), arguments.data(), options);
  }
  Options options;
};

// Host names are left to the namespace tests: resolving one may ask a name server.
TEST_F(CommandLine, ExitCodesAndTheTypedHostForTheNetwork) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  // Help returns 0 and usage errors return 2. Each error is printed on stderr prefixed with
  // "medivox: ".
  EXPECT_EQ(Read({"--help"}), 0);
  EXPECT_EQ(Read({"--bogus"}), 2);
  EXPECT_EQ(Read({"--join"}), 2);
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find("usage: medivox"), std::string::npos);
  EXPECT_NE(err.find("medivox: unknown option --bogus\n"), std::string::npos) << err;
  EXPECT_NE(err.find("medivox: --join needs a HOST\n"), std::string::npos) << err;
  // None of the failed lines stored a host.
  EXPECT_FALSE(netSession.joinHost);

  // nullopt means the program goes on. The typed address is stored with the discovery port.
  EXPECT_EQ(Read({"--join", "10.213.1.2"}), std::nullopt);
  EXPECT_EQ(options.start, Start::Join);
  ASSERT_TRUE(netSession.joinHost);
  EXPECT_EQ(Dotted(*netSession.joinHost), "10.213.1.2");
  EXPECT_EQ(PortOf(*netSession.joinHost), DiscoveryPort);
}

}  // namespace
}  // namespace medivox
