/*
 * Tests how SDL scancode state becomes the game's key-code array, how the keyboard and mouse
 * devices the game queries behave, and how both come up over a real window. KeysFromScancodes and
 * MotionTowards are tested directly. The DevicesTest fixture plugs FakeKeys and FakeMouse into the
 * global keyboardDevice and mouseDevice, so tests steer held keys, pointer position, buttons and
 * read failures through shared globals that SetUp resets. SystemInputTest starts the platform and
 * records reported errors so tests can read them. It then drives CreateInput and ReleaseInput,
 * including with a virtual SDL game controller.
 */
#include "platform/input.h"

#include <SDL.h>
#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/report.h"
#include "platform/test_hooks.h"
#include "platform/window.h"

namespace medivox {
namespace {

// Pairs a game key code with the SDL scancode that must set it.
struct KeyRow {
  int code;
  SDL_Scancode scancode;
};

// The keys the game asks for, and a sample of the rest that "any key" must see.
constexpr KeyRow KeyRows[] = {
    {KeyEscape, SDL_SCANCODE_ESCAPE},
    {KeyQ, SDL_SCANCODE_Q},
    {KeyO, SDL_SCANCODE_O},
    {KeyP, SDL_SCANCODE_P},
    {KeyS, SDL_SCANCODE_S},
    {KeyF, SDL_SCANCODE_F},
    {KeyG, SDL_SCANCODE_G},
    {KeyH, SDL_SCANCODE_H},
    {KeyJ, SDL_SCANCODE_J},
    {KeyLeft, SDL_SCANCODE_LEFT},
    {KeyRight, SDL_SCANCODE_RIGHT},
    {KeyDown, SDL_SCANCODE_DOWN},
    {200, SDL_SCANCODE_UP},
    {30, SDL_SCANCODE_A},
    {44, SDL_SCANCODE_Z},
    {2, SDL_SCANCODE_1},
    {11, SDL_SCANCODE_0},
    {57, SDL_SCANCODE_SPACE},
    {28, SDL_SCANCODE_RETURN},
    {156, SDL_SCANCODE_KP_ENTER},
    {42, SDL_SCANCODE_LSHIFT},
    {54, SDL_SCANCODE_RSHIFT},
    {29, SDL_SCANCODE_LCTRL},
    {157, SDL_SCANCODE_RCTRL},
    {56, SDL_SCANCODE_LALT},
    {184, SDL_SCANCODE_RALT},
    {15, SDL_SCANCODE_TAB},
    {14, SDL_SCANCODE_BACKSPACE},
    {59, SDL_SCANCODE_F1},
    {88, SDL_SCANCODE_F12},
    {211, SDL_SCANCODE_DELETE},
    {199, SDL_SCANCODE_HOME},
};

// One scancode is held per row, and every entry must be 0 except the row's code, which must be
// 0x80. A scancode that sets a second code therefore fails, e.g. for {57, SDL_SCANCODE_SPACE} only
// keys[57] may be 0x80.
TEST(KeyTable, EachHeldKeySetsExactlyItsOwnCode) {
  for (const KeyRow& row : KeyRows) {
    // Zero-initialised so that only row.scancode reads as held.
    std::uint8_t sdlState[SDL_NUM_SCANCODES] = {};
    sdlState[row.scancode] = 1;
    std::uint8_t keys[KeyCount];
    KeysFromScancodes(sdlState, SDL_NUM_SCANCODES, keys);
    for (int code = 0; code < KeyCount; ++code) {
      EXPECT_EQ(keys[code], code == row.code ? 0x80 : 0)
          << "scancode " << row.scancode << " code " << code;
    }
  }
}

// Every scancode in the buffer is held, yet a length of SDL_SCANCODE_A puts A outside the state,
// so code 30 (paired with A in KeyRows) must stay clear.
TEST(KeyTable, ShortOrMissingStateHoldsNothing) {
  std::uint8_t sdlState[SDL_NUM_SCANCODES];
  std::fill(std::begin(sdlState), std::end(sdlState), std::uint8_t{1});
  std::uint8_t keys[KeyCount];
  KeysFromScancodes(sdlState, SDL_SCANCODE_A, keys);  // only codes below 'A' are present
  EXPECT_EQ(keys[30], 0);
  // keys still holds the first call's result, so this also checks that a null state clears entries
  // rather than leaving them.
  KeysFromScancodes(nullptr, 0, keys);
  for (std::uint8_t key : keys) EXPECT_EQ(key, 0);
}

// Fake key and mouse sources the tests steer.
std::uint8_t heldScancodes[SDL_NUM_SCANCODES];
// When set, FakeKeys reports a failed read.
bool keyReadFails = false;
// Converts the whole heldScancodes buffer on each call, so a test changes the held keys just by
// writing to heldScancodes.
bool FakeKeys(std::uint8_t (&keys)[KeyCount]) {
  if (keyReadFails) return false;
  KeysFromScancodes(heldScancodes, SDL_NUM_SCANCODES, keys);
  return true;
}

// Where the fake system pointer sits; FakeMouse turns it into motion away from the device's own
// pointer.
Point realPointer;
// Button bit mask handed to MotionTowards; bit n is button n.
std::uint32_t heldButtons = 0;
bool mouseReadFails = false;
// On success the whole state is overwritten, buttons included; on failure it is left untouched.
bool FakeMouse(Point pointer, MouseState& state) {
  if (mouseReadFails) return false;
  state = MotionTowards(pointer, realPointer, heldButtons);
  return true;
}

// Both devices are globals shared by every test, so they are reset before and after each one along
// with the fake sources.
class DevicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::fill(std::begin(heldScancodes), std::end(heldScancodes), std::uint8_t{0});
    keyReadFails = mouseReadFails = false;
    realPointer = {};
    heldButtons = 0;
    keyboardDevice = KeyboardDevice{};
    mouseDevice = MouseDevice{};
  }
  void TearDown() override {
    keyboardDevice = KeyboardDevice{};
    mouseDevice = MouseDevice{};
  }
};

// Queries must call the source each time rather than cache: changing heldScancodes between calls
// changes the answers with no poll in between. Once the source fails, both queries answer 0 even
// though RSHIFT (code 54) is still held.
TEST_F(DevicesTest, KeyQueriesReadTheStateAfresh) {
  keyboardDevice.Init(FakeKeys);
  EXPECT_EQ(keyboardDevice.AnyKeyDown(), 0);
  heldScancodes[SDL_SCANCODE_LEFT] = 1;
  EXPECT_EQ(keyboardDevice.IsKeyDown(KeyLeft), 1);
  EXPECT_EQ(keyboardDevice.IsKeyDown(KeyRight), 0);
  EXPECT_EQ(keyboardDevice.AnyKeyDown(), 1);
  heldScancodes[SDL_SCANCODE_LEFT] = 0;
  heldScancodes[SDL_SCANCODE_RSHIFT] = 1;
  EXPECT_EQ(keyboardDevice.IsKeyDown(KeyLeft), 0);
  EXPECT_EQ(keyboardDevice.AnyKeyDown(), 1);
  keyReadFails = true;
  EXPECT_EQ(keyboardDevice.AnyKeyDown(), 0);
  EXPECT_EQ(keyboardDevice.IsKeyDown(54), 0);
}

// The F and G keys also answer to other keys: Up and X hold G, Z holds F, and an unrelated A holds
// neither. The buffer is cleared per case so only c.held is down.
TEST_F(DevicesTest, UpAndXTurnLikeGAndZLikeF) {
  keyboardDevice.Init(FakeKeys);
  struct Case {
    SDL_Scancode held;
    int f, g;
  };
  for (const Case& c : {Case{SDL_SCANCODE_UP, 0, 1}, Case{SDL_SCANCODE_X, 0, 1},
                        Case{SDL_SCANCODE_Z, 1, 0}, Case{SDL_SCANCODE_A, 0, 0}}) {
    std::fill(std::begin(heldScancodes), std::end(heldScancodes), std::uint8_t{0});
    heldScancodes[c.held] = 1;
    EXPECT_EQ(keyboardDevice.IsKeyDown(KeyF), c.f) << SDL_GetScancodeName(c.held);
    EXPECT_EQ(keyboardDevice.IsKeyDown(KeyG), c.g) << SDL_GetScancodeName(c.held);
  }
  // A is still held from the last case. Up must still read as Up, so mapping it onto G does not
  // hide the key itself.
  heldScancodes[SDL_SCANCODE_UP] = 1;
  EXPECT_EQ(keyboardDevice.IsKeyDown(KeyUp), 1) << "the menu still sees Up itself";
}

// Init is never called, so nothing reads the fake state. Poll reports failure with a nonzero
// result, and ApplyMotion leaves the position MoveTo set.
TEST_F(DevicesTest, WithoutDevicesEveryQueryAnswersZero) {
  heldScancodes[SDL_SCANCODE_ESCAPE] = 1;
  heldButtons = 1;
  realPointer = {400, 300};
  EXPECT_EQ(keyboardDevice.IsKeyDown(KeyEscape), 0);
  EXPECT_EQ(keyboardDevice.AnyKeyDown(), 0);
  mouseDevice.MoveTo(100, 100);
  EXPECT_NE(mouseDevice.Poll(), 0);
  mouseDevice.ApplyMotion();
  EXPECT_EQ(mouseDevice.GetPosition().x, 100);
  EXPECT_EQ(mouseDevice.GetPosition().y, 100);
  EXPECT_EQ(mouseDevice.IsButtonDown(0), 0);
}

// The clamp gives an 800x600 screen: MoveTo(1000, -5) lands at (799, 0). Each step moves the real
// pointer, then Poll and ApplyMotion. The position follows, held within 0..799 and 0..599, e.g.
// -5000 gives 0 and 100000 gives 799.
TEST_F(DevicesTest, PointerFollowsTheRealOneAndStaysOnTheScreen) {
  mouseDevice.Init(FakeMouse);
  mouseDevice.MoveTo(1000, -5);
  EXPECT_EQ(mouseDevice.GetPosition().x, 799);
  EXPECT_EQ(mouseDevice.GetPosition().y, 0);
  struct Step {
    Point real;
    Point expected;
  };
  const Step steps[] = {
      {{400, 300}, {400, 300}}, {{-5000, 90}, {0, 90}}, {{100000, 700}, {799, 599}},
      {{799, 599}, {799, 599}}, {{0, -1}, {0, 0}},
  };
  for (const Step& step : steps) {
    realPointer = step.real;
    mouseDevice.Poll();
    mouseDevice.ApplyMotion();
    EXPECT_EQ(mouseDevice.GetPosition().x, step.expected.x) << step.real.x;
    EXPECT_EQ(mouseDevice.GetPosition().y, step.expected.y) << step.real.y;
  }
  // A failed read is no motion, not the last motion again.
  realPointer = {300, 300};
  // Puts the pointer at x = 300 before the failed read.
  mouseDevice.Poll();
  mouseDevice.ApplyMotion();
  // A stale motion of 50 is planted. The failed Poll must clear it, so x stays 300 rather than
  // 350.
  mouseDevice.state.motionX = 50;
  mouseReadFails = true;
  mouseDevice.Poll();
  mouseDevice.ApplyMotion();
  EXPECT_EQ(mouseDevice.GetPosition().x, 300);
}

// Buttons are sampled by Poll. Clearing heldButtons afterwards changes nothing until the next
// Poll, and the mask 1 | 4 means buttons 0 and 2.
TEST_F(DevicesTest, ButtonsAreThoseOfTheLastPoll) {
  mouseDevice.Init(FakeMouse);
  heldButtons = 1 | 4;
  mouseDevice.Poll();
  heldButtons = 0;
  EXPECT_EQ(mouseDevice.IsButtonDown(0), 1);
  // Asking twice gives the same answer, so a query does not consume the press.
  EXPECT_EQ(mouseDevice.IsButtonDown(0), 1);
  EXPECT_EQ(mouseDevice.IsButtonDown(1), 0);
  EXPECT_EQ(mouseDevice.IsButtonDown(2), 1);
  mouseDevice.Poll();
  EXPECT_EQ(mouseDevice.IsButtonDown(0), 0);
  EXPECT_EQ(mouseDevice.IsButtonDown(2), 0);
}

// Motion is the clamped target minus the pointer: (-50, 900) clamps to (0, 599), giving (0 - 10,
// 599 - 20) = (-10, 579). Bits 1 and 3 of 0b1010 set buttons 1 and 3 to 0x80.
TEST(MotionTowards, ClampsTheTargetAndMapsButtons) {
  const MouseState state = MotionTowards({10, 20}, {-50, 900}, 0b1010);
  EXPECT_EQ(state.motionX, -10);
  EXPECT_EQ(state.motionY, 579);
  EXPECT_EQ(state.motionWheel, 0);
  EXPECT_EQ(state.buttons[0], 0);
  EXPECT_EQ(state.buttons[1], 0x80);
  EXPECT_EQ(state.buttons[2], 0);
  EXPECT_EQ(state.buttons[3], 0x80);
}

// Reports are recorded so TakeShownErrors can return them. TearDown releases input and resets both
// devices before stopping the platform, so a failed test leaves nothing open.
class SystemInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartPlatform());
    RecordReportsForTest(true);
  }
  void TearDown() override {
    ReleaseInput();
    keyboardDevice = KeyboardDevice{};
    mouseDevice = MouseDevice{};
    RecordReportsForTest(false);
    StopPlatform();
  }
};

// Success is a 0 result with no errors and both devices ready. A second ReleaseInput straight
// after the first must still leave both devices not ready.
TEST_F(SystemInputTest, BothDevicesComeUpOverTheWindow) {
  GameWindow* window = CreateGameWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(CreateInput(window), 0);
  EXPECT_TRUE(TakeShownErrors().empty());
  EXPECT_TRUE(keyboardDevice.ready);
  EXPECT_TRUE(mouseDevice.ready);
  EXPECT_EQ(keyboardDevice.AnyKeyDown(), 0);  // nobody at the dummy keyboard
  mouseDevice.MoveTo(100, 100);
  EXPECT_EQ(mouseDevice.Poll(), 0);
  mouseDevice.ApplyMotion();  // no pointer over the window: it stays put
  EXPECT_EQ(mouseDevice.GetPosition().x, 100);
  EXPECT_EQ(mouseDevice.GetPosition().y, 100);
  ReleaseInput();
  ReleaseInput();
  EXPECT_FALSE(keyboardDevice.ready);
  EXPECT_FALSE(mouseDevice.ready);
  DestroyGameWindow(window);
}

// The two messages must appear in this order, and a failed creation must leave keyboard queries
// answering 0.
TEST_F(SystemInputTest, NoWindowIsReportedAndLeavesBothDevicesInert) {
  EXPECT_NE(CreateInput(nullptr), 0);
  EXPECT_EQ(TakeShownErrors(), (std::vector<std::string>{"Failed to create key device",
                                                         "Failed to initialize keyboard"}));
  EXPECT_FALSE(keyboardDevice.ready);
  EXPECT_FALSE(mouseDevice.ready);
  EXPECT_EQ(keyboardDevice.AnyKeyDown(), 0);
}

// A controller plugged in while the game runs drives the same keys; pulled out, it is let go.
TEST_F(SystemInputTest, AVirtualControllerPressesTheGameKeys) {
  // The dummy window never has the focus, and without it SDL drops controller input.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  GameWindow* window = CreateGameWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(CreateInput(window), 0);
  // A game-controller type with every standard axis and button, so the button and axis indices
  // below can be used directly.
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = "test pad";
  // Returns the new device index, or a negative value on failure, with the reason in SDL_GetError.
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* stick = SDL_JoystickOpen(index);
  ASSERT_NE(stick, nullptr);

  struct Case {
    const char* name;
    int button;  // or -1 for the stick
    Sint16 stickX, stickY;
    std::vector<int> keys;
  };
  // The d-pad maps to arrow keys, A holds both G and Return, B holds F, Start holds Escape and
  // Back holds Q. A stick at 30000 holds Right, while a small offset of 3000/-3000 must hold
  // nothing.
  const Case cases[] = {
      {"d-pad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0, 0, {KeyLeft}},
      {"d-pad down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0, 0, {KeyDown}},
      {"A", SDL_CONTROLLER_BUTTON_A, 0, 0, {KeyG, KeyReturn}},
      {"B", SDL_CONTROLLER_BUTTON_B, 0, 0, {KeyF}},
      {"Start", SDL_CONTROLLER_BUTTON_START, 0, 0, {KeyEscape}},
      {"Back", SDL_CONTROLLER_BUTTON_BACK, 0, 0, {KeyQ}},
      {"stick right", -1, 30000, 0, {KeyRight}},
      {"stick resting a little off", -1, 3000, -3000, {}},
  };
  // Includes KeyUp, which no case expects, so a stray Up from the stick's small Y offset would
  // fail.
  const int watched[] = {KeyLeft, KeyRight, KeyDown, KeyUp, KeyF, KeyG, KeyReturn, KeyEscape, KeyQ};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from all buttons released and both stick axes set, so one case's press
    // cannot leak into the next.
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) SDL_JoystickSetVirtualButton(stick, b, 0);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, c.stickX);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, c.stickY);
    if (c.button >= 0) SDL_JoystickSetVirtualButton(stick, c.button, 1);
    for (int key : watched) {
      const bool expected = std::find(c.keys.begin(), c.keys.end(), key) != c.keys.end();
      EXPECT_EQ(keyboardDevice.IsKeyDown(key), expected ? 1 : 0) << "key " << key;
    }
  }
  SDL_JoystickClose(stick);
  SDL_JoystickDetachVirtual(index);
  EXPECT_EQ(keyboardDevice.AnyKeyDown(), 0) << "a pulled-out controller holds nothing";
  ReleaseInput();
  DestroyGameWindow(window);
  // Turns the hint back off so later tests do not inherit background controller input.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "0");
}

}  // namespace
}  // namespace medivox
