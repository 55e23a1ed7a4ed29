#pragma once

// The operations on any session, not just the process's one: tests and benchmarks run two
// sessions in one process, and aim the join request at a loopback host instead of broadcasting.

#include <cstdint>
#include <vector>

#include "net/net_session.h"

namespace medivox {

void SendMatchMessage(NetSession& session, const MatchMessage& message);
void ReceiveMatchMessages(NetSession& session);

void OpenSocket(NetSession& session);
void HostGame(NetSession& session);
int ListenForJoin(NetSession& session, SocketHandle socket);
// The join across frames: the request to every target, then one poll a frame.
void StartJoin(NetSession& session, const std::vector<sockaddr_in>& targets);
JoinProgress PollJoin(NetSession& session);
void CancelJoin(NetSession& session);
// The same join, waiting for its end.
bool JoinGameAt(NetSession& session, const std::vector<sockaddr_in>& targets);
bool JoinGameAt(NetSession& session, const sockaddr_in& host);
// The typed host alone, or else 255.255.255.255 and every interface's broadcast address.
std::vector<sockaddr_in> JoinTargets(const NetSession& session);
void CloseSocket(NetSession& session);

}  // namespace medivox
