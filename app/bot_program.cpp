// The computer player's program: headless, one match, then it ends.

#include <random>

#include "app/bot_driver.h"
#include "app/drawing.h"
#include "app/program.h"
#include "app/screens.h"
#include "game/screen_state.h"
#include "platform/child_process.h"
#include "platform/clock.h"
#include "platform/report.h"
#include "platform/window.h"

namespace medivox {

namespace {

// Long enough after the match ends for the last message to have gone out.
constexpr std::uint32_t LingerMilliseconds = 500;

bool MatchOver() {
  return GameScreen == Won || GameScreen == Lost || GameScreen == NoGamesFound;
}

void PlayUntilTheMatchEnds(BotDriver& bot) {
  bool ended = false;
  std::uint32_t endedAt = 0;
  for (;;) {
    const WindowEvent event = TakeWindowEvent();
    if (event == WindowEvent::Quit) return;
    FlushQueuedErrorBoxes();
    if (GameScreen == Playing) bot.Step();
    UpdateFrame();
    // Nobody sees it, but presenting keeps the loop at 60 passes a second like a player's.
    DrawFrame();
    if (!ended && MatchOver()) {
      ended = true;
      endedAt = timeGetTime();
    }
    if (ended && timeGetTime() - endedAt >= LingerMilliseconds) return;
    // Started for a player's menu, it does not outlive that program.
    if (ParentProgramGone()) return;
  }
}

}  // namespace

int RunBot(const Options& options) {
  UseHeadlessDrivers();
  return RunProgram([&options] {
    BotDriver bot(options.level, std::random_device{}());
    bot.TakeKeyboard();
    StartAsAsked(options.start);
    PlayUntilTheMatchEnds(bot);
  });
}

}  // namespace medivox
