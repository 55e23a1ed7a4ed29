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
  sockaddr_in peerAddress{};
  // Set by the host's listener once peerAddress is complete (release/acquire).
  std::atomic<std::uint8_t> opponentJoined{0};
  std::thread listener;
};

extern NetSession netSession;

void SendMatchMessage(const MatchMessage& message);
void ReceiveMatchMessages();

void OpenSocket();
void HostGame();
bool JoinGame();
void CloseSocket();

}  // namespace medivox
