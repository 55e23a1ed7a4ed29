#include "net/net_session.h"

#include "net/net_internal.h"

namespace medivox {

NetSession netSession;

NetSession::~NetSession() {
  CloseSocket(*this);
}

void SendMatchMessage(const MatchMessage& message) {
  SendMatchMessage(netSession, message);
}
void ReceiveMatchMessages() {
  ReceiveMatchMessages(netSession);
}
void OpenSocket() {
  OpenSocket(netSession);
}
void HostGame() {
  HostGame(netSession);
}
int ListenForJoin(SocketHandle socket) {
  return ListenForJoin(netSession, socket);
}
bool JoinGame() {
  return JoinGameAt(netSession, DiscoveryBroadcastAddress());
}
void CloseSocket() {
  CloseSocket(netSession);
}

}  // namespace medivox
