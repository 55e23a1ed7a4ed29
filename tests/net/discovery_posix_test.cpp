// Discovery cases that need POSIX calls to set up.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "net_support.h"
#include "platform/report.h"
#include "platform/test_hooks.h"

namespace medivox {
namespace {

// SDL shows a message box from a forked child, which may outlive the game (killed while the
// box is up). The child must hold neither the game's socket nor its port.
TEST_F(HostTest, AForkedChildKeepsNeitherTheSocketNorThePort) {
  OpenSocket();
  HostGame();
  const int socket = static_cast<int>(netSession.udpSocket);
  int ready[2];
  int release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    const char closed = ::fcntl(socket, F_GETFD) == -1 && errno == EBADF ? 1 : 0;
    ::close(release[1]);
    (void)::write(ready[1], &closed, 1);
    char byte = 0;
    (void)::read(release[0], &byte, 1);  // lives on until the test lets it go
    ::_exit(0);
  }
  ASSERT_GT(child, 0);
  ::close(ready[1]);
  ::close(release[0]);
  char closed = 0;
  ASSERT_EQ(::read(ready[0], &closed, 1), 1);
  EXPECT_EQ(closed, 1) << "the child has the socket";
  CloseSocket();
  EXPECT_FALSE(DiscoveryPortInUse()) << "the child holds the port";
  ::close(release[1]);
  ::close(ready[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
}

TEST_F(DiscoveryTest, WithoutASocketEachStepShowsItsMessageAndNothingBreaks) {
  // Lower the descriptor limit to the lowest free descriptor: the socket cannot be made.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(lowestFree, 0);
  ::close(lowestFree);
  rlimit lowered = saved;
  lowered.rlim_cur = static_cast<rlim_t>(lowestFree);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
  OpenSocket();
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
  EXPECT_EQ(netSession.udpSocket, NoSocket);
  EXPECT_EQ(TakeShownErrors(), Lines{"couldn't make socket"});

  UdpPeer host;
  EXPECT_FALSE(JoinGameAt(netSession, host.address()));
  EXPECT_EQ(TakeShownErrors(), Lines{"couldn't sendto"});
  HostGame();
  EXPECT_EQ(TakeShownErrors(), Lines{"binding error"});
  SendMatchMessage({0, 2});
  ReceiveMatchMessages();
  EXPECT_TRUE(netSession.inboundQueue.empty());
  CloseSocket();
  EXPECT_FALSE(netSession.listener.joinable());
}

}  // namespace
}  // namespace medivox
