// The program's one network session and its plain operations.

#include "net/net_session.h"

#include "net/net_internal.h"

namespace medivox {

// Each argument-free call below forwards to this session, and the session-taking versions in
// net_internal.h do the work.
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
// The targets are worked out from joinHost at each start, so a SetJoinHost call takes effect at
// the next join, not one already under way.
void StartJoin() {
  StartJoin(netSession, JoinTargets(netSession));
}
JoinProgress PollJoin() {
  return PollJoin(netSession);
}
void CancelJoin() {
  CancelJoin(netSession);
}
bool JoinGame() {
  return JoinGameAt(netSession, JoinTargets(netSession));
}
void SetJoinHost(const std::optional<sockaddr_in>& host) {
  netSession.joinHost = host;
}
void CloseSocket() {
  CloseSocket(netSession);
}

}  // namespace medivox
