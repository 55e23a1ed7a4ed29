#pragma once

// The operations on any session, not just the process's one: tests and benchmarks run two
// sessions in one process, and aim the join request at a loopback host instead of broadcasting.

#include <cstdint>

#include "net/net_session.h"

namespace medivox {

void SendMatchMessage(NetSession& session, const MatchMessage& message);
void ReceiveMatchMessages(NetSession& session);

void OpenSocket(NetSession& session);
void HostGame(NetSession& session);
int ListenForJoin(NetSession& session, SocketHandle socket);
bool JoinGameAt(NetSession& session, const sockaddr_in& host);
void CloseSocket(NetSession& session);

// 255.255.255.255, the discovery port.
sockaddr_in DiscoveryBroadcastAddress();

}  // namespace medivox
