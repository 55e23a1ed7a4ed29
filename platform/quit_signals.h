#pragma once

// SIGTERM, SIGINT and SIGHUP end the program through its shut-down.

namespace medivox {

// SIGTERM, SIGINT and SIGHUP ask the program to end as closing its window does: the main
// loop sees a quit, shut-down runs and the program exits 0. Installed by the program, not
// by the tests (a test process keeps the default: a signal ends it at once).
void CatchQuitSignals();
// The default dispositions again; the quit request stays as it was.
void ReleaseQuitSignals();
// True once one of the signals has arrived.
bool QuitSignalled();

// On X11, SDL shows a message box from a forked child while the main thread waits for the
// child. While a ModalBox lives, a quit signal ends that child too, so the box closes, the
// main thread goes on and the program can shut down. The child also keeps the default
// dispositions, so the signal that would end it is not caught by this program's handler.
class ModalBox {
 public:
  ModalBox();
  ~ModalBox();
  ModalBox(const ModalBox&) = delete;
  ModalBox& operator=(const ModalBox&) = delete;
};

}  // namespace medivox
