/*
 * Drives the screen flow one UpdateFrame at a time with a test clock and fake keyboard and mouse.
 * After each frame it checks GameScreen, together with screenFlow, the playfield and the random
 * generator. SetUp replaces networkActions with fakes that only count their calls, return a chosen
 * join progress or a changing address list, and track the computer player's level. It then builds
 * a fresh game on the intro, and TearDown restores the real actions and clock. Time moves only
 * through AdvanceTestClock, so delays such as the menu's 100 ms input wait are checked to the
 * millisecond.
 */
#include "app/screens.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/settings.h"
#include "game/playfield.h"
#include "game/random_generator.h"
#include "game/screen_state.h"
#include "net/net_session.h"
#include "platform/clock.h"
#include "platform/report.h"
#include "platform/test_hooks.h"
#include "platform/window.h"
#include "tests/app/app_support.h"
#include "tests/loopback_socket.h"
#include "tests/support/program_state.h"

namespace medivox {
namespace {

// Call counters bumped by the fakes below; SetUp zeroes all of them before each test.
int hostCalls = 0;
int joinCalls = 0;
int pollCalls = 0;
int cancelCalls = 0;
int addressCalls = 0;
// What FakePollJoin answers; a test sets it to end or continue a search.
JoinProgress pollAnswer = JoinProgress::Searching;

void FakeHost() {
  ++hostCalls;
}
void FakeStartJoin() {
  ++joinCalls;
}
JoinProgress FakePollJoin() {
  ++pollCalls;
  return pollAnswer;
}
void FakeCancelJoin() {
  ++cancelCalls;
}
std::vector<std::string> FakeAddresses() {
  ++addressCalls;
  return {"192.168.1.20", "10.8.0." + std::to_string(addressCalls)};
}
int restarts = 0;
void FakeRestart() {
  ++restarts;
}
int computerLevel = 0;  // the level of the computer player running, 0 for none
void FakeStartComputer(int level) {
  computerLevel = level;
}
void FakeStopComputer() {
  computerLevel = 0;
}

// Takes up to 16 pending window events and reports whether one of them was a quit, stopping at the
// first None.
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
    // The real network actions are saved and the counting fakes installed, so hosting, joining,
    // polling, cancelling and restarting only bump counters here.
    saved_ = networkActions;
    networkActions = {FakeHost,      FakeStartJoin, FakePollJoin,      FakeCancelJoin,
                      FakeAddresses, FakeRestart,   FakeStartComputer, FakeStopComputer};
    // The counters are globals and would keep the previous test's counts without this reset.
    hostCalls = joinCalls = pollCalls = cancelCalls = addressCalls = restarts = computerLevel = 0;
    pollAnswer = JoinProgress::Searching;
    GameScreen = Intro;
    SetupGame();
  }
  void TearDown() override {
    networkActions = saved_;
    UseRealClock();
    RecordReportsForTest(false);
    StopPlatform();
  }

  // Puts the program on the menu, with its input delay already over.
  void EnterMenu() {
    GameScreen = Menu;
    // Backdating the input stamp by 100 ms means the menu's wait after being entered has already
    // run out, so input acts in the very next frame.
    screenFlow.menuInputTimer.stamp = timeGetTime() - 100;
  }
  // The button stays held after this frame until a test lets it go.
  void ClickAt(int x, int y) {
    mouseDevice.MoveTo(x, y);
    fakeInput.HoldButton(true);
    UpdateFrame();
  }
  // One pass with the keys held, then one with everything let go.
  static void Press(std::initializer_list<int> keys) {
    fakeInput.Hold(keys);
    UpdateFrame();
    fakeInput.ReleaseAll();
    UpdateFrame();
  }

  // The real network actions, kept while the fakes are in place.
  NetworkActions saved_{};
};

// A held mouse button alone keeps the intro; Escape leaves it, and the Escape that left does not
// also quit from the menu in the same frame.
TEST_F(ScreensTest, AnyKeyLeavesTheIntroButAButtonDoesNot) {
  fakeInput.HoldButton(true);
  UpdateFrame();
  EXPECT_EQ(GameScreen, Intro);
  fakeInput.Hold({KeyEscape});
  UpdateFrame();
  EXPECT_EQ(GameScreen, Menu);
  EXPECT_FALSE(QuitPosted());
}

// The S that left the intro stays held: the menu ignores it for 99 ms and starts single play once
// 100 ms have passed.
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
  int screen;
  int hosts;
  int joins;
};

class MenuKeysTest : public ScreensTest, public ::testing::WithParamInterface<MenuKeysCase> {};

// All keys and the optional click happen in one frame, so priority decides: S beats H, H beats J,
// and any of these keys beats the click.
TEST_P(MenuKeysTest, SWinsOverHOverJOverTheMouse) {
  const MenuKeysCase& c = GetParam();
  EnterMenu();
  for (int key : c.keys) fakeInput.Hold({key});
  if (c.buttonOnHost) {
    // 400,375 lies inside the host button, which the click table shows spans x 316 to 484 and y
    // 326 to 424.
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
    ::testing::Values(MenuKeysCase{"AllThree", {KeyS, KeyH, KeyJ}, true, Playing, 0, 0},
                      MenuKeysCase{"HostOverJoin", {KeyH, KeyJ}, true, Waiting, 1, 0},
                      MenuKeysCase{"JoinOverTheMouse", {KeyJ}, true, Searching, 0, 1},
                      MenuKeysCase{"JoinAlone", {KeyJ}, false, Searching, 0, 1},
                      MenuKeysCase{"MouseAlone", {}, true, Waiting, 1, 0},
                      MenuKeysCase{"OtherKeysDoNothing", {KeyQ, KeyEscape}, false, Menu, 0, 0}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

struct ClickCase {
  int x, y;
  int screen;
};

TEST_F(ScreensTest, ClicksAreStrictlyInsideTheButtons) {
  // The edges of a button do not count. Host acts at 316,326 and 484,424 but not on x 315 or 485
  // or y 325 or 425. Join starts below y 450. Single play acts between x 141 and 659 and y 151 and
  // 299. 400,437 falls in the gap between host and join.
  const ClickCase cases[] = {
      {315, 375, Menu},      {485, 375, Menu},    {400, 325, Menu},    {400, 425, Menu},
      {316, 326, Waiting},   {484, 424, Waiting}, {400, 450, Menu},    {400, 550, Menu},
      {316, 451, Searching}, {140, 200, Menu},    {660, 200, Menu},    {400, 150, Menu},
      {400, 300, Menu},      {141, 151, Playing}, {659, 299, Playing}, {100, 100, Menu},
      {400, 437, Menu},
  };
  for (const ClickCase& c : cases) {
    EnterMenu();
    ClickAt(c.x, c.y);
    EXPECT_EQ(GameScreen, c.screen) << "click at " << c.x << "," << c.y;
    // The button is let go between cases, so each click starts from a released button.
    fakeInput.HoldButton(false);
  }
}

TEST_F(ScreensTest, HeldButtonMovedOntoAButtonActs) {
  EnterMenu();
  ClickAt(50, 50);
  EXPECT_EQ(GameScreen, Menu);
  // The motion is added to the 50,50 position, taking the held button to 400,200, which is inside
  // the single play button; 350,150 alone would lie on its edge.
  fakeInput.mouse.motionX = 350;
  fakeInput.mouse.motionY = 150;
  UpdateFrame();
  EXPECT_EQ(GameScreen, Playing);
}

TEST_F(ScreensTest, MenuIgnoresInputFor100msAfterItIsEntered) {
  // Q only leaves the intro; H, held from then on, hosts only once 100 ms have passed since the
  // menu was entered.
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

TEST_F(ScreensTest, WaitingScreenStartsTheMatchFromTheSeedWhenTheOpponentJoins) {
  GameScreen = Waiting;
  UpdateFrame();
  EXPECT_EQ(GameScreen, Waiting);
  // The generator must start the match from the seed the network session holds.
  netSession.seed = 0x89ABCDEF;
  netSession.opponentJoined.store(1);
  UpdateFrame();
  EXPECT_EQ(GameScreen, Playing);
  EXPECT_EQ(randomGenerator.state, 0x89ABCDEFu) << "the match starts from the host's seed";
  EXPECT_FALSE(QuitPosted());
}

// The join runs across frames: the searching screen polls it once a frame until it ends.
TEST_F(ScreensTest, SearchingEndsInTheMatchFromTheSeedOrInNoGamesFound) {
  struct Case {
    JoinProgress end;
    int screen;
    bool seeded;
  };
  for (const Case& c : {Case{JoinProgress::Joined, Playing, true},
                        Case{JoinProgress::NotFound, NoGamesFound, false}}) {
    // The counters and states are reset for each case because the fixture runs once for both
    // cases.
    pollCalls = 0;
    netSession.seed = 42;
    randomGenerator.state = 7;
    EnterMenu();
    fakeInput.Hold({KeyJ});
    UpdateFrame();
    fakeInput.ReleaseAll();
    ASSERT_EQ(GameScreen, Searching);
    pollAnswer = JoinProgress::Searching;
    // Three Searching answers leave the screen and the generator alone; the frame that started the
    // join did not poll, so the fourth poll below brings pollCalls to 4.
    for (int frame = 0; frame < 3; ++frame) UpdateFrame();
    EXPECT_EQ(GameScreen, Searching);
    EXPECT_EQ(randomGenerator.state, 7u);
    pollAnswer = c.end;
    UpdateFrame();
    EXPECT_EQ(GameScreen, c.screen);
    EXPECT_EQ(pollCalls, 4);
    EXPECT_EQ(randomGenerator.state, c.seeded ? 42u : 7u);
  }
  // A search that ends by itself never cancels the join.
  EXPECT_EQ(cancelCalls, 0);
}

TEST_F(ScreensTest, EscOnTheSearchCancelsItAndReturnsToTheMenu) {
  EnterMenu();
  fakeInput.Hold({KeyJ});
  UpdateFrame();
  fakeInput.ReleaseAll();
  fakeInput.Hold({KeyEscape});
  UpdateFrame();
  EXPECT_EQ(GameScreen, Menu);
  EXPECT_EQ(cancelCalls, 1);
  // Leaving the search restarts the network once.
  EXPECT_EQ(restarts, 1);
  UpdateFrame();  // Esc still held from the search: the menu does not quit on it
  EXPECT_FALSE(QuitPosted());
  // The menu waits its moment again, so a key still held from the search does not choose.
  fakeInput.ReleaseAll();
  fakeInput.Hold({KeyJ});
  AdvanceTestClock(99);
  UpdateFrame();
  EXPECT_EQ(GameScreen, Menu);
  AdvanceTestClock(1);
  UpdateFrame();
  EXPECT_EQ(GameScreen, Searching);
  // One join call for each search started.
  EXPECT_EQ(joinCalls, 2);
}

// Esc and a Joined answer come in the same frame: the answer wins, so the match starts from the
// seed and nothing is cancelled.
TEST_F(ScreensTest, AnAnswerInTheFrameOfEscStillStartsTheMatch) {
  netSession.seed = 42;
  EnterMenu();
  fakeInput.Hold({KeyJ});
  UpdateFrame();
  fakeInput.ReleaseAll();
  fakeInput.Hold({KeyEscape});
  pollAnswer = JoinProgress::Joined;
  UpdateFrame();
  EXPECT_EQ(GameScreen, Playing);
  EXPECT_EQ(randomGenerator.state, 42u);
  EXPECT_EQ(cancelCalls, 0);
}

TEST_F(ScreensTest, TheCommandLineGoesStraightToHostingOrJoining) {
  struct Case {
    Options::Start start;
    int screen;
    int hosts;
    int joins;
  };
  for (const Case& c :
       {Case{Options::Start::Title, Intro, 0, 0}, Case{Options::Start::Host, Waiting, 1, 0},
        Case{Options::Start::Join, Searching, 0, 1}}) {
    GameScreen = Intro;
    hostCalls = joinCalls = 0;
    // Title keeps the intro, while Host and Join start hosting or joining at once without passing
    // through the menu.
    StartAsAsked(c.start);
    EXPECT_EQ(GameScreen, c.screen);
    EXPECT_EQ(hostCalls, c.hosts);
    EXPECT_EQ(joinCalls, c.joins);
  }
}

TEST_F(ScreensTest, TheHostShowsItsAddressesAndReadsThemAgainEachSecond) {
  EnterMenu();
  fakeInput.Hold({KeyH});
  UpdateFrame();
  ASSERT_EQ(GameScreen, Waiting);
  EXPECT_EQ(screenFlow.hostAddresses, (std::vector<std::string>{"192.168.1.20", "10.8.0.1"}));
  // The first read happens on entering the wait; 999 ms later there is no new read, and at 1000 ms
  // the second read shows 10.8.0.2.
  AdvanceTestClock(999);
  UpdateFrame();
  EXPECT_EQ(addressCalls, 1);
  AdvanceTestClock(1);
  UpdateFrame();
  EXPECT_EQ(addressCalls, 2);
  EXPECT_EQ(screenFlow.hostAddresses.back(), "10.8.0.2");
}

TEST_F(ScreensTest, QuitKeysWorkOnlyWhereTheyBelong) {
  struct Case {
    int screen;
    int key;
    bool quits;
  };
  // Q quits only from the three ending screens; Esc does not quit from Won, and neither key posts
  // a quit while playing, on the intro, waiting or searching.
  const Case cases[] = {
      {NoGamesFound, KeyQ, true},    {Won, KeyQ, true},      {Lost, KeyQ, true},
      {Won, KeyEscape, false},       {Playing, KeyQ, false}, {Playing, KeyEscape, false},
      {Intro, KeyQ, false},          {Waiting, KeyQ, false}, {Searching, KeyQ, false},
      {Searching, KeyEscape, false},
  };
  for (const Case& c : cases) {
    GameScreen = c.screen;
    // Releasing every key first makes each case a fresh press.
    fakeInput.ReleaseAll();
    fakeInput.Hold({c.key});
    UpdateFrame();
    EXPECT_EQ(QuitPosted(), c.quits) << "screen " << c.screen << " key " << c.key;
  }
}

TEST_F(ScreensTest, UnknownScreenIsReportedAfterTheAnimationAndMouse) {
  // 9 is a value the frame has no screen for.
  GameScreen = 9;
  UpdateFrame();  // starts the animation clock
  AdvanceTestClock(101);
  fakeInput.mouse.motionX = 30;
  UpdateFrame();
  EXPECT_EQ(AnimFrame, 1);
  EXPECT_EQ(mouseDevice.GetPosition().x, 30);
  // Each of the two frames reports once, after the animation and the mouse have still been
  // updated.
  EXPECT_EQ(TakeShownErrors(),
            (std::vector<std::string>{"game state not handled", "game state not handled"}));
}

TEST_F(ScreensTest, AnimationAdvancesOnlyAfterMoreThan100ms) {
  UpdateFrame();
  // At exactly 100 ms the frame does not advance, at 101 ms it does, and two more steps of 101 ms
  // bring it back to 0.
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
  // The stamp is taken 64 ms before the 32-bit clock wraps; 0x40 + 40 ms later the clock reads 40,
  // and the frame must still count 104 ms and advance.
  AdvanceTestClock(0x40 + 40);  // wraps past zero, 104 ms later
  UpdateFrame();
  EXPECT_EQ(AnimFrame, 1);
}

TEST_F(ScreensTest, EveryEndingLeadsBackToTheMenuWithANewBoard) {
  struct Case {
    const char* name;
    int screen;
    bool click;
  };
  const Case cases[] = {{"won, Enter", Won, false},
                        {"lost, a click", Lost, true},
                        {"no games found, Enter", NoGamesFound, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The board is copied first so the test can check that a new one was dealt rather than the old
    // one kept.
    const Playfield before = playfield;
    GameScreen = c.screen;
    // versus is set so that each ending is seen to clear it.
    screenFlow.versus = true;
    if (c.click) {
      fakeInput.HoldButton(true);
      UpdateFrame();
      fakeInput.ReleaseAll();
    } else {
      Press({KeyReturn});
    }
    EXPECT_EQ(GameScreen, Menu);
    EXPECT_FALSE(screenFlow.versus);
    EXPECT_EQ(restarts, 1) << "the socket starts afresh, so hosting binds again";
    EXPECT_EQ(playfield.virusesLeft, 18);
    EXPECT_NE(playfield.cells, before.cells) << "the generator went on";
    // Reset so that the next case counts only its own restart.
    restarts = 0;
  }
  EXPECT_FALSE(QuitPosted());
}

TEST_F(ScreensTest, EscLeavesTheWaitingScreenForTheMenuAndOnlyAFreshEscQuitsTheMenu) {
  GameScreen = Waiting;
  fakeInput.Hold({KeyEscape});
  UpdateFrame();
  EXPECT_EQ(GameScreen, Menu);
  // Esc leaves Waiting with one network restart; that same Esc, still held 500 ms later, does not
  // quit, and only a release and a new press of Esc posts a quit.
  EXPECT_EQ(restarts, 1);
  AdvanceTestClock(500);
  UpdateFrame();  // still held from the waiting screen
  EXPECT_FALSE(QuitPosted());
  fakeInput.ReleaseAll();
  UpdateFrame();
  Press({KeyEscape});
  EXPECT_TRUE(QuitPosted());
}

TEST_F(ScreensTest, PauseHoldsTheCapsuleStillAndNoTimerSeesThePausedTime) {
  EnterMenu();
  Press({KeyS});
  ASSERT_EQ(GameScreen, Playing);
  const int row = playfield.pieceRow;
  // Drop time counts only play: 700 ms before the pause plus 49 ms after it is 749, one short of
  // the drop, so the capsule moves one row only on the next millisecond.
  AdvanceTestClock(700);
  UpdateFrame();
  Press({KeyEscape});
  ASSERT_TRUE(screenFlow.paused);
  // Twenty seconds of pause move neither the capsule nor the animation frame.
  for (int i = 0; i < 20; ++i) {
    AdvanceTestClock(1000);
    UpdateFrame();
  }
  EXPECT_EQ(playfield.pieceRow, row);
  const std::int32_t frame = AnimFrame;
  Press({KeyEscape});
  EXPECT_FALSE(screenFlow.paused);
  EXPECT_EQ(playfield.pieceRow, row) << "resuming does not drop the capsule at once";
  EXPECT_EQ(AnimFrame, frame);
  AdvanceTestClock(49);
  UpdateFrame();
  EXPECT_EQ(playfield.pieceRow, row) << "749 ms of play since the drop timer started";
  AdvanceTestClock(1);
  UpdateFrame();
  EXPECT_EQ(playfield.pieceRow, row + 1);

  // Q on the pause goes back to the menu; losing the focus pauses too.
  NoteFocusLost();
  EXPECT_TRUE(screenFlow.paused);
  fakeInput.Hold({KeyQ});
  UpdateFrame();
  EXPECT_EQ(GameScreen, Menu);
  EXPECT_FALSE(QuitPosted());
}

TEST_F(ScreensTest, AMatchNeverPausesAndLeavingItIsLosing) {
  // The peer socket receives what the game sends, so the test can read the message that leaving
  // the match produces.
  const SocketHandle peer = test::LoopbackSocket();
  ASSERT_NE(peer, NoSocket);
  netSession.udpSocket = test::LoopbackSocket();
  netSession.peerAddress = test::AddressOf(peer);
  GameScreen = Waiting;
  netSession.seed = 7;
  netSession.opponentJoined.store(1);
  UpdateFrame();
  ASSERT_EQ(GameScreen, Playing);
  ASSERT_TRUE(screenFlow.versus);

  // In a versus match neither the lost focus nor Esc pauses; Esc asks whether to leave, N carries
  // on and Y loses.
  NoteFocusLost();
  Press({KeyEscape});
  EXPECT_FALSE(screenFlow.paused);
  EXPECT_TRUE(screenFlow.askingToLeave);
  Press({KeyN});
  EXPECT_FALSE(screenFlow.askingToLeave);
  Press({KeyEscape});
  Press({KeyY});
  EXPECT_EQ(GameScreen, Lost);

  std::uint8_t bytes[16] = {};
  sockaddr_in from{};
  // Leaving sends one five-byte game over whose last byte is 0 for the side that lost.
  const long length = ReceiveDatagram(peer, bytes, sizeof bytes, from);
  EXPECT_EQ(length, 5);
  EXPECT_EQ(DecodeMatchMessage({bytes[0], bytes[1], bytes[2], bytes[3], bytes[4]}).kind,
            KindGameOver);
  EXPECT_EQ(bytes[4], 0) << "the loser's message";
  CloseSocket();
  test::CloseLoopbackSocket(peer);
}

TEST_F(ScreensTest, ASecondMatchStartsFromTheBoardOfAFreshProgram) {
  // The board a freshly started program has, kept to compare against later.
  SetUpStartBoard();
  const Playfield fresh = playfield;
  EnterMenu();
  Press({KeyS});
  // Forty steps of 800 ms let single play draw capsules, moving the generator and the board away
  // from the start.
  for (int i = 0; i < 40; ++i) {  // single player draws capsules from the generator
    AdvanceTestClock(800);
    UpdateFrame();
  }
  GameScreen = Won;
  Press({KeyReturn});
  ASSERT_EQ(GameScreen, Menu);
  ASSERT_NE(playfield.cells, fresh.cells);

  EnterMenu();
  pollAnswer = JoinProgress::Joined;
  netSession.seed = 99;
  Press({KeyJ});
  ASSERT_EQ(GameScreen, Playing);
  // A joined match begins from the fresh program's board and next capsule, not the board single
  // play left, and the generator is seeded with the host's 99.
  EXPECT_EQ(playfield.cells, fresh.cells);
  EXPECT_EQ(playfield.nextTop, fresh.nextTop);
  EXPECT_EQ(playfield.nextBottom, fresh.nextBottom);
  RandomGenerator seeded;
  seeded.srand(99);
  EXPECT_EQ(randomGenerator.state, seeded.state);
}

TEST_F(ScreensTest, UpDownAndEnterChooseFromTheMenu) {
  EnterMenu();
  // The first Down only shows the hidden choice with single play selected; Up from there wraps to
  // the computer choice, and two more presses of Up reach host.
  Press({KeyDown});
  EXPECT_TRUE(screenFlow.menuChoiceShown);
  EXPECT_EQ(screenFlow.menuChoice, ChooseSingle) << "the first press only shows the choice";
  Press({KeyUp});
  EXPECT_EQ(screenFlow.menuChoice, ChooseComputer) << "Up from the top wraps to the bottom";
  Press({KeyUp});
  Press({KeyUp});
  EXPECT_EQ(screenFlow.menuChoice, ChooseHost);
  Press({KeyLeftAlt, KeyReturn});
  EXPECT_EQ(GameScreen, Menu) << "Alt+Enter switches full screen, it does not choose";
  Press({KeyReturn});
  EXPECT_EQ(GameScreen, Waiting);
  EXPECT_EQ(hostCalls, 1);
}

TEST_F(ScreensTest, CHostsAMatchForTheComputerPlayerWhichStopsWithIt) {
  EnterMenu();
  // The digit key sets the computer level kept in playerSettings; C then hosts and starts the
  // computer player at that level.
  Press({KeyDigit1 + 4});  // level 5
  EXPECT_EQ(playerSettings.computerLevel, 5);
  Press({KeyC});
  EXPECT_EQ(GameScreen, Waiting);
  EXPECT_EQ(hostCalls, 1);
  EXPECT_EQ(computerLevel, 5) << "the computer player was started at the chosen level";
  netSession.seed = 3;
  netSession.opponentJoined.store(1);
  UpdateFrame();
  ASSERT_EQ(GameScreen, Playing);
  EXPECT_TRUE(screenFlow.versus);
  // Ending the match and returning to the menu must stop the computer player, which sets the
  // fake's level back to 0.
  GameScreen = Won;
  Press({KeyReturn});
  EXPECT_EQ(GameScreen, Menu);
  EXPECT_EQ(computerLevel, 0) << "back at the menu, no computer player is left running";
}

}  // namespace
}  // namespace medivox
