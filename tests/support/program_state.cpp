#include "tests/support/program_state.h"

#include "game/game_state.h"
#include "net/net_session.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/test_hooks.h"

namespace medivox::test {

void ResetProgramState() {
  ResetGameState();
  CloseSocket();
  netSession.inboundQueue.clear();
  netSession.peerAddress = {};
  netSession.seed = 0;
  netSession.opponentJoined.store(0);
  netSession.join = {};
  netSession.joinHost.reset();
  keyboardDevice.Release();
  keyboardDevice = KeyboardDevice{};
  mouseDevice.Release();
  mouseDevice = MouseDevice{};
  UseRealClock();
}

}  // namespace medivox::test
