#pragma once

// The one UDP endpoint of the program: discovery first, then the match messages.

#include <atomic>
#include <cstdint>
#include <deque>
#include <thread>

#include "net/ipv4.h"
#include "net/match_message.h"
#include "net/udp_socket.h"

namespace medivox {

inline constexpr std::uint16_t DiscoveryPort = 4000;

struct NetSession {
  std::deque<MatchMessage> inboundQueue;
  SocketHandle udpSocket = NoSocket;
  // Written by the host's listener only before it sets opponentJoined; read after the flag.
  sockaddr_in peerAddress{};
  // The generator seed both players start the match from: the host's answer. Written with
  // peerAddress, before opponentJoined (host) or before JoinGame returns true (joiner).
  std::uint32_t seed = 0;
  // Set by the host's listener once peerAddress and seed are complete and it is done with
  // the socket (release/acquire).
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
int ListenForJoin(SocketHandle socket);
// Asks the local network for a host and waits up to a second; true with peerAddress and
// seed set when one answered.
bool JoinGame();
void CloseSocket();

}  // namespace medivox
