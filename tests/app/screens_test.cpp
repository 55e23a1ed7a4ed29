#include "app/screens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/playfield.h"
#include "game/random_generator.h"
#include "game/screen_state.h"
#include "net/net_session.h"
#include "platform/clock.h"
#include "platform/report.h"
#include "platform/test_hooks.h"
#include "platform/window.h"
#include "tests/app/app_support.h"
#include "tests/support/program_state.h"

namespace medivox {
namespace {

int hostCalls = 0;
int joinCalls = 0;
bool joinAnswer = false;

void FakeHost() {
  ++hostCalls;
}
bool FakeJoin() {
  ++joinCalls;
  return joinAnswer;
}

bool QuitPosted() {
  for (int i = 0; i < 16; ++i) {
    const WindowEvent event = TakeWindowEvent();
    if (event == WindowEvent::Quit) return true;
    if (event == WindowEvent::None) return false;
  }
  return false;
}

class ScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartPlatform());
    RecordReportsForTest(true);
    test::ResetProgramState();
    SetTestClock(5000);
    UseFakeInput();
    mouseDevice.MoveTo(0, 0);
    networkActions = {FakeHost, FakeJoin};
    hostCalls = joinCalls = 0;
    joinAnswer = false;
    GameScreen = Intro;
    SetupGame();
  }
  void TearDown() override {
    networkActions = {HostGame, JoinGame};
    UseRealClock();
    RecordReportsForTest(false);
    StopPlatform();
  }

  // Puts the program on the menu, with its input delay already over.
  void EnterMenu() {
    GameScreen = Menu;
    screenFlow.menuInputTimer.stamp = timeGetTime() - 100;
  }
  void ClickAt(int x, int y) {
    mouseDevice.MoveTo(x, y);
    fakeInput.HoldButton(true);
    UpdateFrame();
  }
};

TEST_F(ScreensTest, AnyKeyLeavesTheIntroButAButtonDoesNot) {
  fakeInput.HoldButton(true);
  UpdateFrame();
  EXPECT_EQ(GameScreen, Intro);
  fakeInput.Hold({KeyEscape});
  UpdateFrame();
  EXPECT_EQ(GameScreen, Menu);
  EXPECT_FALSE(QuitPosted());
}

TEST_F(ScreensTest, KeyThatLeftTheIntroActsOnTheMenuOnceHeld100ms) {
  fakeInput.Hold({KeyS});
  UpdateFrame();
  ASSERT_EQ(GameScreen, Menu);
  AdvanceTestClock(99);
  UpdateFrame();
  EXPECT_EQ(GameScreen, Menu);
  AdvanceTestClock(1);
  UpdateFrame();
  EXPECT_EQ(GameScreen, Playing);
}

struct MenuKeysCase {
  const char* name;
  std::vector<int> keys;
  bool buttonOnHost;
  bool joinAnswer;
  int screen;
  int hosts;
  int joins;
};

class MenuKeysTest : public ScreensTest, public ::testing::WithParamInterface<MenuKeysCase> {};

TEST_P(MenuKeysTest, SWinsOverHOverJOverTheMouse) {
  const MenuKeysCase& c = GetParam();
  EnterMenu();
  for (int key : c.keys) fakeInput.Hold({key});
  joinAnswer = c.joinAnswer;
  if (c.buttonOnHost) {
    ClickAt(400, 375);
  } else {
    UpdateFrame();
  }
  EXPECT_EQ(GameScreen, c.screen);
  EXPECT_EQ(hostCalls, c.hosts);
  EXPECT_EQ(joinCalls, c.joins);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuKeysTest,
    ::testing::Values(MenuKeysCase{"AllThree", {KeyS, KeyH, KeyJ}, true, true, Playing, 0, 0},
                      MenuKeysCase{"HostOverJoin", {KeyH, KeyJ}, true, true, Waiting, 1, 0},
                      MenuKeysCase{"JoinFound", {KeyJ}, true, true, Playing, 0, 1},
                      MenuKeysCase{"JoinNotFound", {KeyJ}, false, false, NoGamesFound, 0, 1},
                      MenuKeysCase{"MouseAlone", {}, true, false, Waiting, 1, 0},
                      MenuKeysCase{
                          "OtherKeysDoNothing", {KeyQ, KeyEscape}, false, false, Menu, 0, 0}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

struct ClickCase {
  int x, y;
  int screen;
};

TEST_F(ScreensTest, ClicksAreStrictlyInsideTheButtons) {
  const ClickCase cases[] = {
      {315, 375, Menu},         {485, 375, Menu},    {400, 325, Menu},    {400, 425, Menu},
      {316, 326, Waiting},      {484, 424, Waiting}, {400, 450, Menu},    {400, 550, Menu},
      {316, 451, NoGamesFound}, {140, 200, Menu},    {660, 200, Menu},    {400, 150, Menu},
      {400, 300, Menu},         {141, 151, Playing}, {659, 299, Playing}, {100, 100, Menu},
      {400, 437, Menu},
  };
  for (const ClickCase& c : cases) {
    EnterMenu();
    ClickAt(c.x, c.y);
    EXPECT_EQ(GameScreen, c.screen) << "click at " << c.x << "," << c.y;
    fakeInput.HoldButton(false);
  }
}

TEST_F(ScreensTest, HeldButtonMovedOntoAButtonActs) {
  EnterMenu();
  ClickAt(50, 50);
  EXPECT_EQ(GameScreen, Menu);
  fakeInput.mouse.motionX = 350;
  fakeInput.mouse.motionY = 150;
  UpdateFrame();
  EXPECT_EQ(GameScreen, Playing);
}

TEST_F(ScreensTest, MenuIgnoresInputFor100msAfterItIsEntered) {
  fakeInput.Hold({KeyQ});
  UpdateFrame();  // leaves the intro
  fakeInput.ReleaseAll();
  fakeInput.Hold({KeyH});
  AdvanceTestClock(99);
  UpdateFrame();
  EXPECT_EQ(hostCalls, 0);
  AdvanceTestClock(1);
  UpdateFrame();
  EXPECT_EQ(hostCalls, 1);
  EXPECT_EQ(GameScreen, Waiting);
}

TEST_F(ScreensTest, WaitingScreenQuitsOnEscAndStartsWhenTheOpponentJoins) {
  GameScreen = Waiting;
  UpdateFrame();
  EXPECT_EQ(GameScreen, Waiting);
  EXPECT_FALSE(QuitPosted());
  fakeInput.Hold({KeyEscape});
  netSession.seed = 0x89ABCDEF;
  netSession.opponentJoined.store(1);
  UpdateFrame();
  EXPECT_EQ(GameScreen, Playing);
  EXPECT_TRUE(QuitPosted());
  EXPECT_EQ(randomGenerator.state, 0x89ABCDEFu) << "the match starts from the host's seed";
}

TEST_F(ScreensTest, AJoinedMatchStartsFromTheSeedAndAFailedJoinDrawsNothing) {
  netSession.seed = 42;
  const std::uint32_t before = randomGenerator.state;
  EnterMenu();
  fakeInput.Hold({KeyJ});
  UpdateFrame();
  EXPECT_EQ(GameScreen, NoGamesFound);
  EXPECT_EQ(randomGenerator.state, before);

  EnterMenu();
  joinAnswer = true;
  UpdateFrame();
  EXPECT_EQ(GameScreen, Playing);
  EXPECT_EQ(randomGenerator.state, 42u);
}

TEST_F(ScreensTest, QuitKeysWorkOnlyWhereTheyBelong) {
  struct Case {
    int screen;
    int key;
    bool quits;
  };
  const Case cases[] = {
      {NoGamesFound, KeyQ, true}, {Won, KeyQ, true},      {Lost, KeyQ, true},
      {Won, KeyEscape, false},    {Playing, KeyQ, false}, {Playing, KeyEscape, false},
      {Intro, KeyQ, false},       {Waiting, KeyQ, false},
  };
  for (const Case& c : cases) {
    GameScreen = c.screen;
    fakeInput.ReleaseAll();
    fakeInput.Hold({c.key});
    UpdateFrame();
    EXPECT_EQ(QuitPosted(), c.quits) << "screen " << c.screen << " key " << c.key;
  }
}

TEST_F(ScreensTest, UnknownScreenIsReportedAfterTheAnimationAndMouse) {
  GameScreen = 9;
  UpdateFrame();  // starts the animation clock
  AdvanceTestClock(101);
  fakeInput.mouse.motionX = 30;
  UpdateFrame();
  EXPECT_EQ(AnimFrame, 1);
  EXPECT_EQ(mouseDevice.GetPosition().x, 30);
  EXPECT_EQ(TakeShownErrors(),
            (std::vector<std::string>{"game state not handled", "game state not handled"}));
}

TEST_F(ScreensTest, AnimationAdvancesOnlyAfterMoreThan100ms) {
  UpdateFrame();
  AdvanceTestClock(100);
  UpdateFrame();
  EXPECT_EQ(AnimFrame, 0);
  AdvanceTestClock(1);
  UpdateFrame();
  EXPECT_EQ(AnimFrame, 1);
  for (int i = 0; i < 2; ++i) {
    AdvanceTestClock(101);
    UpdateFrame();
  }
  EXPECT_EQ(AnimFrame, 0);
}

TEST_F(ScreensTest, AnimationStampWorksAcrossTheClockWrap) {
  SetTestClock(0xFFFFFFC0u);
  UpdateFrame();
  AdvanceTestClock(0x40 + 40);  // wraps past zero, 104 ms later
  UpdateFrame();
  EXPECT_EQ(AnimFrame, 1);
}

}  // namespace
}  // namespace medivox
