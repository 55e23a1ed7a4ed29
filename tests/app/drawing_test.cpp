/*
 * Each texture slot except 2 holds a flat 4x4 texture of its own colour, a frame is drawn and read
 * back, and chosen pixels are checked against a slot colour, a bar colour or the black clear
 * colour. That tells which picture landed where, at what size, and in what order things were
 * layered. The fixture brings up platform, window and graphics, then resets the game state and
 * parks the pointer. Draw produces one whole frame and ExpectPixels checks probes against it. The
 * layout cases run once per screen; the later tests cover the search bar, the digit strip,
 * addresses, the pointer, the pause veil and board cells.
 */
#include "app/drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/playfield.h"
#include "game/screen_state.h"
#include "net/net_session.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "platform/report.h"
#include "platform/test_hooks.h"
#include "platform/window.h"
#include "tests/support/program_state.h"

namespace medivox {
namespace {

// Exact opaque colours expected for capsule link bars and for the progress bar. ProgressBar is
// also the colour of the menu's choice frame.
constexpr std::uint32_t RedBar = 0xFFFF0000;
constexpr std::uint32_t BlueBar = 0xFF0000FF;
constexpr std::uint32_t YellowBar = 0xFFFFFF00;
constexpr std::uint32_t ProgressBar = 0xFFFFCC24;

// A flat colour per slot, unlike every other slot, the bars and black.
constexpr std::uint32_t SlotColour(int slot) {
  // Slot 0 gives 0xFF05C83C and slot 31 gives red 222, green 45, blue 91. For slots 0 to 35 every
  // channel stays within its byte, so no channel spills into its neighbour.
  return 0xFF000000u | static_cast<std::uint32_t>(7 * slot + 5) << 16 |
         static_cast<std::uint32_t>(200 - 5 * slot) << 8 | static_cast<std::uint32_t>(60 + slot);
}

// A screen point and the exact ARGB value expected there after one frame.
struct Probe {
  int x, y;
  std::uint32_t colour;
};

class DrawingTest : public ::testing::Test {
 protected:
  // Graphics needs the window, so it is created after it. The game state is reset after the
  // textures are placed.
  void SetUp() override {
    ASSERT_TRUE(StartPlatform());
    RecordReportsForTest(true);
    window = CreateGameWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(CreateGraphics(window), 0);
    for (int slot = 0; slot < TextureSlots; ++slot) {
      // Slot 2 gets no test texture.
      if (slot == 2) continue;
      const std::vector<std::uint32_t> pixels(16, SlotColour(slot));
      SetTextureSlotForTest(slot, CreateTextureForTest(4, 4, pixels.data()));
    }
    test::ResetProgramState();
    // Board tests start with no falling capsule unless they set one themselves.
    playfield.pieceColumn = NoCapsule;
    // This keeps the pointer in the bottom-right corner, away from most probes.
    mouseDevice.MoveTo(790, 590);
  }
  void TearDown() override {
    // Teardown releases everything in the reverse order of SetUp, and the platform stops last.
    ReleaseTextures();
    ReleaseGraphics();
    DestroyGameWindow(window);
    RecordReportsForTest(false);
    StopPlatform();
  }

  std::vector<std::uint32_t> Draw() {
    // The frame is cleared to opaque black, so a probe expecting 0xFF000000 shows that nothing was
    // drawn there.
    ClearFrame(0xFF000000);
    BeginScene();
    DrawScreen();
    // The pixels are read before EndScene, so they are the frame as DrawScreen left it, with row y
    // starting at index y*800.
    std::vector<std::uint32_t> pixels = ReadFramePixels();
    EndScene();
    Present();
    return pixels;
  }

  void ExpectPixels(const std::vector<Probe>& probes) {
    const std::vector<std::uint32_t> pixels = Draw();
    // The size check comes first, so a probe inside the screen never indexes past the end. For
    // example, (5,5) reads index 4005.
    ASSERT_EQ(pixels.size(), 800u * 600u);
    for (const Probe& p : probes) {
      EXPECT_EQ(pixels[static_cast<std::size_t>(p.y * 800 + p.x)], p.colour)
          << "at " << p.x << "," << p.y << std::hex << " expected " << p.colour;
    }
  }

  GameWindow* window = nullptr;
};

// The name becomes the test-name suffix through the lambda at the end of the instantiation.
struct ScreenCase {
  const char* name;
  int screen;
  std::vector<Probe> probes;
};

class ScreenLayoutTest : public DrawingTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ScreenLayoutTest, PicturesStandWhereTheScreenPutsThem) {
  GameScreen = GetParam().screen;
  // The animation frame is pinned so that animated pictures give the same pixels on every run.
  AnimFrame = 1;
  ExpectPixels(GetParam().probes);
}

// Probe pairs mark a picture's first and last pixel and the background just past it. For example,
// the Waiting picture covers 100,150 to 699,309 (600x160), and the Searching icon in slot 9 covers
// 122,176 to 217,271 (96x96).
INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayoutTest,
                         ::testing::Values(ScreenCase{"Waiting",
                                                      Waiting,
                                                      {{5, 5, SlotColour(24)},
                                                       {100, 150, SlotColour(6)},
                                                       {699, 309, SlotColour(6)},
                                                       {700, 310, SlotColour(24)},
                                                       // No address to show, no panel.
                                                       {110, 340, SlotColour(24)}}},
                                           ScreenCase{"Searching",
                                                      Searching,
                                                      {{5, 5, SlotColour(24)},
                                                       {100, 150, SlotColour(SearchingPicture)},
                                                       {699, 309, SlotColour(SearchingPicture)},
                                                       {700, 310, SlotColour(24)},
                                                       {122, 176, SlotColour(9)},
                                                       {217, 271, SlotColour(9)},
                                                       {218, 272, SlotColour(SearchingPicture)},
                                                       // No search under way, no bar.
                                                       {253, 228, SlotColour(SearchingPicture)}}},
                                           ScreenCase{"Intro",
                                                      Intro,
                                                      {{5, 5, SlotColour(19)},
                                                       {20, 200, SlotColour(9)},
                                                       {147, 327, SlotColour(9)},
                                                       {148, 328, SlotColour(19)},
                                                       {652, 200, SlotColour(12)}}},
                                           ScreenCase{"Menu",
                                                      Menu,
                                                      {{5, 5, SlotColour(20)},
                                                       {140, 150, SlotColour(26)},
                                                       {659, 299, SlotColour(26)},
                                                       {315, 325, SlotColour(0)},
                                                       {484, 424, SlotColour(0)},
                                                       {315, 450, SlotColour(1)},
                                                       {400, 437, SlotColour(20)}}},
                                           ScreenCase{"NoGamesFound",
                                                      NoGamesFound,
                                                      {{5, 5, SlotColour(24)},
                                                       {50, 350, SlotColour(25)},
                                                       {110, 150, SlotColour(3)},
                                                       {749, 449, SlotColour(25)}}},
                                           ScreenCase{"Won",
                                                      Won,
                                                      {{140, 150, SlotColour(17)},
                                                       {719, 319, SlotColour(17)},
                                                       {60, 349, SlotColour(24)},
                                                       {60, 350, SlotColour(25)}}},
                                           ScreenCase{"Lost",
                                                      Lost,
                                                      {{140, 150, SlotColour(18)},
                                                       {659, 349, SlotColour(18)},
                                                       {60, 380, SlotColour(24)},
                                                       {60, 400, SlotColour(25)},
                                                       {749, 499, SlotColour(25)}}}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// The second of the search running out, from the request on.
TEST_F(DrawingTest, TheSearchingBarFillsOverTheSecond) {
  // The bar's extent is checked at several times after the search request.
  GameScreen = Searching;
  struct Case {
    std::uint32_t elapsed;
    // The bar runs from x 252 to 608 over the 1000 ms. At 500 ms it ends at 252+178=430, at 999 ms
    // the 355.6 pixels truncate to 607, and past 1000 ms it stays at 608. At 2 ms its 0.7 pixels
    // leave no bar at all.
    int barEnd;  // the first pixel past the bar
  };
  for (const Case& c : {Case{0, 252}, Case{2, 252}, Case{500, 430}, Case{999, 607}, Case{1000, 608},
                        Case{60000, 608}}) {
    SCOPED_TRACE(c.elapsed);
    // The start time sits 256 ms before the 32-bit clock wraps. At 500 ms the clock reads 0xF4, so
    // only an unsigned difference still yields 500.
    SetTestClock(0xFFFFFF00u + c.elapsed);
    netSession.join = {true, 0xFFFFFF00u};
    // The left edge at 251, and rows 219 and 236 at the bar's end column, must stay picture. This
    // bounds the bar to rows 220 to 235.
    std::vector<Probe> probes = {{251, 228, SlotColour(SearchingPicture)},
                                 {c.barEnd, 228, SlotColour(SearchingPicture)},
                                 {c.barEnd, 219, SlotColour(SearchingPicture)},
                                 {c.barEnd, 236, SlotColour(SearchingPicture)}};
    // Only a bar at least one pixel wide has corners to check.
    if (c.barEnd > 252) {
      probes.push_back({252, 220, ProgressBar});
      probes.push_back({c.barEnd - 1, 235, ProgressBar});
    }
    ExpectPixels(probes);
  }
  // Later tests get the real clock back instead of this frozen one.
  UseRealClock();
}

// A strip whose every character cell is its own colour tells which cell was drawn where.
class DigitsTest : public DrawingTest {
 protected:
  // Cell i gets red 17i+3, green 250-11i and blue 0x77. Cell 0 is 0xFF03FA77.
  static constexpr std::uint32_t CellColour(std::size_t cell) {
    return 0xFF000077u | static_cast<std::uint32_t>(17 * cell + 3) << 16 |
           static_cast<std::uint32_t>(250 - 11 * cell) << 8;
  }
  // The digit strip becomes one pixel per glyph in a single row. Every stretched glyph is then one
  // flat colour naming its cell.
  void SetUp() override {
    DrawingTest::SetUp();
    std::vector<std::uint32_t> cells;
    for (std::size_t i = 0; i < DigitGlyphs.size(); ++i) cells.push_back(CellColour(i));
    SetTextureSlotForTest(DigitStrip,
                          CreateTextureForTest(static_cast<int>(cells.size()), 1, cells.data()));
  }
};

// Drawn from x 100 at size 32: '1' spans 100..121 (probe 111 is cell 1), '0' spans 122..143, '.'
// spans 144..155 as cell 10, and '2' spans 156..177. The unknown 'x' leaves 178..199 black, and
// ':' spans 222..233 as cell 11. Rows run 200 to 231.
TEST_F(DigitsTest, EachCharacterFromItsCellCloserForNarrowOnesGapsForOthers) {
  ClearFrame(0xFF000000);
  BeginScene();
  // Advances 22 for a digit, 12 for a dot; an unknown character leaves a digit's gap.
  EXPECT_EQ(DrawDigits("10.2x3:", 100, 200, 32), 22 + 22 + 12 + 22 + 22 + 22 + 12);
  // This is half of the 134 pixels drawn at size 32.
  EXPECT_EQ(DigitsWidth("10.2x3:", 16), 67);
  // Twice as tall, twice as wide; and the colour tints it.
  DrawQuad(nullptr, 0, 300, 800, 400, 0xFFFFFFFF, 0);
  DrawDigits("7", 100, 310, 64, 0xFF000000);
  const std::vector<std::uint32_t> pixels = ReadFramePixels();
  EndScene();
  Present();
  ASSERT_EQ(pixels.size(), 800u * 600u);
  const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * 800 + x]; };
  struct Expect {
    int x;
    std::uint32_t colour;
  };
  for (const Expect& e :
       {Expect{111, CellColour(1)}, Expect{133, CellColour(0)}, Expect{150, CellColour(10)},
        Expect{167, CellColour(2)}, Expect{189, 0xFF000000}, Expect{211, CellColour(3)},
        Expect{228, CellColour(11)}, Expect{240, 0xFF000000}}) {
    EXPECT_EQ(at(e.x, 216), e.colour) << "x " << e.x;
  }
  EXPECT_EQ(at(111, 199), 0xFF000000u);
  EXPECT_EQ(at(111, 231), CellColour(1));
  EXPECT_EQ(at(111, 232), 0xFF000000u);
  EXPECT_EQ(at(122, 340), 0xFF000000u);
  EXPECT_EQ(at(98, 340), 0xFF000000u);
  // At size 64 the '7' reaches two pixels left of its origin, 98 black against 96 white. Its rows
  // end at 373, 64 rows below 310.
  EXPECT_EQ(at(96, 340), 0xFFFFFFFFu);
  EXPECT_EQ(at(145, 373), 0xFF000000u);
  EXPECT_EQ(at(145, 374), 0xFFFFFFFFu);
}

// One address puts its cell at 388..411 by 410..441, around x 400. With four addresses, lines
// start at 376, 410 and 444, and 476 onward stays picture, so only three are drawn.
TEST_F(DigitsTest, TheHostsAddressesStandCentredInTheirWellThreeAtMost) {
  GameScreen = Waiting;
  struct Case {
    std::vector<std::string> addresses;
    std::vector<Probe> probes;
  };
  const Case cases[] = {
      {{"1"},
       {{110, 340, SlotColour(AddressesPicture)},
        {400, 409, SlotColour(AddressesPicture)},
        {388, 410, CellColour(1)},
        {411, 441, CellColour(1)},
        {387, 426, SlotColour(AddressesPicture)},
        {412, 426, SlotColour(AddressesPicture)},
        {400, 442, SlotColour(AddressesPicture)}}},
      {{"1", "2", "3", "4"},
       {{400, 376, CellColour(1)},
        {400, 407, CellColour(1)},
        {400, 409, SlotColour(AddressesPicture)},
        {400, 410, CellColour(2)},
        {400, 444, CellColour(3)},
        {400, 475, CellColour(3)},
        {400, 476, SlotColour(AddressesPicture)},
        {400, 500, SlotColour(AddressesPicture)}}},
      // Centred by its own width: two digits and a dot, 56 pixels from 372 (the first cell
      // a pixel wider on each side).
      {{"1.2"},
       {{371, 426, CellColour(1)},
        {370, 426, SlotColour(AddressesPicture)},
        {400, 426, CellColour(10)}}},
  };
  for (const Case& c : cases) {
    // The same fixture and frame are reused, so each case's addresses replace the last case's.
    screenFlow.hostAddresses = c.addresses;
    ExpectPixels(c.probes);
  }
}

TEST_F(DrawingTest, PointerIsDrawnOverEverythingWithItsCornerAtThePointer) {
  GameScreen = Menu;
  mouseDevice.MoveTo(400, 340);  // over the host button
  // The pointer in slot 5 covers 16x32 pixels from its corner at 400,340. The host button (slot 0)
  // shows just right of it, left of it and below it.
  ExpectPixels({{400, 340, SlotColour(5)},
                {415, 371, SlotColour(5)},
                {416, 340, SlotColour(0)},
                {399, 340, SlotColour(0)},
                {400, 372, SlotColour(0)}});
}

// The veil over a paused game: 0xA0101830 over the colour below.
constexpr std::uint32_t Veiled(std::uint32_t below) {
  // Each channel is blended as (veil*160 + under*95)/255. For SlotColour(7), red 54 gives
  // 7690/255=30, and blue 67 gives 14045/255=55.
  auto channel = [below](int shift, std::uint32_t veil) {
    const std::uint32_t under = (below >> shift) & 0xFF;
    return ((veil * 0xA0 + under * (0xFF - 0xA0)) / 0xFF) << shift;
  };
  return 0xFF000000u | channel(16, 0x10) | channel(8, 0x18) | channel(0, 0x30);
}

TEST_F(DrawingTest, AroundThePlayfieldTheCounterTheBadgeThePauseAndTheQuestion) {
  GameScreen = Playing;
  // The counter panel (slot 31) shows at the pointer's spot, so no pointer is drawn while playing.
  mouseDevice.MoveTo(40, 280);  // over the counter's panel: no pointer while playing
  ExpectPixels({{40, 280, SlotColour(31)}, {191, 347, SlotColour(31)}, {622, 40, SlotColour(7)}});

  screenFlow.versus = true;
  // Versus play puts the badge (slot 30) over the background from 622,40 to 749,87.
  ExpectPixels({{622, 40, SlotColour(30)}, {749, 87, SlotColour(30)}, {621, 40, SlotColour(7)}});

  screenFlow.askingToLeave = true;
  ExpectPixels({{180, 215, SlotColour(29)}, {619, 384, SlotColour(29)}});

  // While paused, slot 28 replaces the question picture and the veil darkens the background. The
  // tolerance of 2 allows for rounding in the blend.
  screenFlow.paused = true;
  const std::vector<std::uint32_t> pixels = Draw();
  for (const Probe& p : {Probe{180, 215, SlotColour(28)}, Probe{619, 384, SlotColour(28)}}) {
    EXPECT_EQ(pixels[static_cast<std::size_t>(p.y * 800 + p.x)], p.colour);
  }
  const std::uint32_t veiled = pixels[5 * 800 + 5];
  EXPECT_NEAR(static_cast<int>((veiled >> 16) & 0xFF),
              static_cast<int>((Veiled(SlotColour(7)) >> 16) & 0xFF), 2);
  EXPECT_NEAR(static_cast<int>(veiled & 0xFF), static_cast<int>(Veiled(SlotColour(7)) & 0xFF), 2);
}

TEST_F(DrawingTest, EveryEndingShowsTheWayBackAndTheMenuItsChoice) {
  for (int screen : {NoGamesFound, Won, Lost}) {
    GameScreen = screen;
    // Each ending draws the way-back button (slot 27) from 150,512 to 649,567 over the background.
    ExpectPixels(
        {{150, 512, SlotColour(27)}, {649, 567, SlotColour(27)}, {149, 512, SlotColour(24)}});
  }
  GameScreen = Menu;
  ExpectPixels({{312, 322, SlotColour(20)}});  // no frame before the keys were used
  screenFlow.menuChoiceShown = true;
  screenFlow.menuChoice = ChooseHost;
  // The frame sits three pixels outside the choice's button at 315,325, and nothing frames the
  // menu picture at 140,150.
  ExpectPixels({{312, 322, 0xFFFFCC24}, {315, 325, SlotColour(0)}, {137, 147, SlotColour(20)}});
}

TEST_F(DrawingTest, PointerAtTheCornerRunsPastTheEdge) {
  GameScreen = Won;
  mouseDevice.MoveTo(1000, 1000);
  // Only the last screen pixel shows the pointer; 798,599 beside it is background.
  ExpectPixels({{799, 599, SlotColour(5)}, {798, 599, SlotColour(24)}});
}

TEST_F(DrawingTest, BoardCellsAndTheAnimatedViruses) {
  GameScreen = Playing;
  AnimFrame = 2;
  playfield.At(0, 14) = RedVirus;
  playfield.At(7, 0) = BlueVirus;
  playfield.At(3, 7) = YellowVirus;
  playfield.At(5, 5) = BlueHalf | ClearMark;
  playfield.nextTop = Blue;
  playfield.nextBottom = Yellow;
  // Cells are 32 pixels from a board origin at 270,60. Column c, row r starts at x 270+32c, y
  // 60+32r, so red (0,14) is at 270,508 and blue (7,0) is at 494,60.
  ExpectPixels({
      {5, 5, SlotColour(7)},
      {270, 508, SlotColour(13)},  // red virus, third frame
      {301, 539, SlotColour(13)},
      {494, 60, SlotColour(10)},
      {366, 284, SlotColour(16)},
      {430, 220, SlotColour(22)},  // a marked half looks like any other
      {98, 162, SlotColour(22)},   // the preview
      {110, 190, BlueBar},
      {110, 196, YellowBar},
      {129, 225, SlotColour(23)},
      {50, 360, SlotColour(10)},  // the three large viruses
      {622, 120, SlotColour(13)},
      {749, 487, SlotColour(16)},
  });
}

TEST_F(DrawingTest, LandedHorizontalPairShowsSixPlusFourPixels) {
  GameScreen = Playing;
  playfield.At(2, 14) = RedHalf | LinkRight;    // x 334..366, y 508..540
  playfield.At(3, 14) = YellowHalf | LinkLeft;  // x 366..398
  // The red bar is six pixels wide (x 360..365, rows 514..533) at the right of its half. The
  // yellow bar is four pixels wide (366..369) at the left of its half.
  ExpectPixels({{359, 520, SlotColour(21)},
                {360, 513, SlotColour(21)},
                {360, 514, RedBar},
                {365, 533, RedBar},
                {365, 534, SlotColour(21)},
                {366, 520, YellowBar},
                {369, 520, YellowBar},
                {370, 520, SlotColour(23)}});
}

TEST_F(DrawingTest, HalvesWithBothOrNoLinkBitsShowNoBar) {
  GameScreen = Playing;
  playfield.At(2, 14) = RedHalf | LinkRight | LinkLeft;
  playfield.At(3, 14) = RedHalf;
  // Neither cell gets a bar where one would otherwise stand.
  ExpectPixels({{362, 520, SlotColour(21)}, {366, 520, SlotColour(21)}});
}

TEST_F(DrawingTest, FallingHorizontalCapsuleShowsTwelvePixels) {
  GameScreen = Playing;
  playfield.At(2, 5) = BlueHalf;  // x 334..366, y 220..252
  playfield.At(3, 5) = RedHalf;
  playfield.pieceColumn = 2;
  playfield.pieceRow = 5;
  playfield.pieceOrientation = Horizontal;
  // The falling pair has one 12-pixel bar straddling the halves' edge: blue 360..365, red
  // 366..371.
  ExpectPixels({{359, 230, SlotColour(22)},
                {360, 230, BlueBar},
                {366, 230, RedBar},
                {371, 245, RedBar},
                {372, 230, SlotColour(21)}});
}

TEST_F(DrawingTest, VerticalCapsuleHasABarOnlyWhileItFalls) {
  GameScreen = Playing;
  playfield.At(4, 0) = YellowHalf;  // x 398..430, y 60..92
  playfield.At(4, 1) = BlueHalf;
  const std::vector<Probe> plain = {{410, 88, SlotColour(23)}, {410, 95, SlotColour(22)}};
  ExpectPixels(plain);
  playfield.pieceColumn = 4;
  playfield.pieceRow = 1;
  playfield.pieceOrientation = Vertical;
  // While the capsule falls, a 20-pixel-wide bar (x 404..423) straddles row 92. It is yellow above
  // (rows 86..91) and blue below (92..97), and the halves show around it.
  ExpectPixels({{404, 86, YellowBar},
                {423, 91, YellowBar},
                {404, 92, BlueBar},
                {423, 97, BlueBar},
                {403, 88, SlotColour(23)},
                {410, 98, SlotColour(22)}});
}

TEST_F(DrawingTest, BadPreviewColourIsReportedForEachBadHalf) {
  GameScreen = Playing;
  playfield.nextTop = 3;
  playfield.nextBottom = -1;
  // Neither bad half draws anything there, and each bad colour adds its own report.
  ExpectPixels({{100, 170, SlotColour(7)}});
  EXPECT_EQ(TakeShownErrors(), (std::vector<std::string>{"bad next piece", "bad next piece"}));
}

TEST_F(DrawingTest, UnknownScreenIsReportedAndThePointerStillDrawn) {
  GameScreen = -1;
  mouseDevice.MoveTo(10, 10);
  // With no screen drawn, only the pointer shows over the black clear.
  ExpectPixels({{10, 10, SlotColour(5)}, {50, 50, 0xFF000000}});
  EXPECT_EQ(TakeShownErrors(), std::vector<std::string>{"game state not handled"});
}

}  // namespace
}  // namespace medivox
