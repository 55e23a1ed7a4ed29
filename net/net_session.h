#pragma once

// The one UDP endpoint of the program: discovery first, then the match messages.

#include <atomic>
#include <cstdint>
#include <deque>
#include <optional>
#include <thread>

#include "net/ipv4.h"
#include "net/match_message.h"
#include "net/udp_socket.h"

namespace medivox {

inline constexpr std::uint16_t DiscoveryPort = 4000;
// How long a join waits for an answer after its request.
inline constexpr std::uint32_t JoinWaitMilliseconds = 1000;

enum class JoinProgress { Searching, Joined, NotFound };

// A join in progress: its request went out at startedAt, on the game clock.
struct JoinSearch {
  bool active = false;
  std::uint32_t startedAt = 0;
};

struct NetSession {
  std::deque<MatchMessage> inboundQueue;
  SocketHandle udpSocket = NoSocket;
  // Written by the host's listener only before it sets opponentJoined; read after the flag.
  sockaddr_in peerAddress{};
  // The generator seed both players start the match from: the host's answer. Written with
  // peerAddress, before opponentJoined (host) or before the join reports Joined (joiner).
  std::uint32_t seed = 0;
  // Set by the host's listener once peerAddress and seed are complete and it is done with
  // the socket (release/acquire).
  std::atomic<std::uint8_t> opponentJoined{0};
  std::thread listener;
  std::atomic<bool> stopListener{false};
  // The joiner's side; only the main thread touches it.
  JoinSearch join;
  // Where a join asks: this host alone when set (typed by the player), else every broadcast.
  std::optional<sockaddr_in> joinHost;

  NetSession() = default;
  NetSession(const NetSession&) = delete;
  NetSession& operator=(const NetSession&) = delete;
  // A listener still running at exit would otherwise end the process abnormally.
  ~NetSession();
};

extern NetSession netSession;

void SendMatchMessage(const MatchMessage& message);
void ReceiveMatchMessages();

void OpenSocket();
void HostGame();
// The host's listener thread; returns 0 when it ends.
int ListenForJoin(SocketHandle socket);
// The join, one frame at a time: StartJoin asks (the typed host, or the local network on every
// interface), PollJoin reads what came back and gives up a second after the request; Joined
// comes with peerAddress and seed set.
void StartJoin();
JoinProgress PollJoin();
void CancelJoin();
// Starts a join and waits for its end; true when a host answered.
bool JoinGame();
// The host a join asks instead of broadcasting; none to broadcast again.
void SetJoinHost(const std::optional<sockaddr_in>& host);
void CloseSocket();

}  // namespace medivox
