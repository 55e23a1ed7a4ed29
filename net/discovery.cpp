#include <unistd.h>

#include "net/net_session.h"

namespace medivox {

void OpenSocket() {}
void HostGame() {}
bool JoinGame() { return false; }

void CloseSocket() {
  if (netSession.udpSocket != NoSocket) ::close(netSession.udpSocket);
  netSession.udpSocket = NoSocket;
}

}  // namespace medivox
