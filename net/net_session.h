#pragma once

#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <thread>

#include "net/match_message.h"

namespace medivox {

inline constexpr std::uint16_t DiscoveryPort = 4000;
inline constexpr int NoSocket = -1;

// The one UDP endpoint: discovery first, then the match messages.
struct NetSession {
  std::deque<MatchMessage> inboundQueue;
  int udpSocket = NoSocket;
  // Written by the host's listener only before it sets opponentJoined; read after the flag.
  sockaddr_in peerAddress{};
  // Set by the host's listener once peerAddress is complete (release/acquire).
  std::atomic<std::uint8_t> opponentJoined{0};
  std::thread listener;
  std::atomic<bool> stopListener{false};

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
int ListenForJoin(int socket);
bool JoinGame();
void CloseSocket();

}  // namespace medivox
