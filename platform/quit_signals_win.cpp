// Quit requests from the console and the C runtime turned into the program's own, on Windows.

#include <windows.h>

#include <atomic>
#include <csignal>

#include "platform/quit_signals.h"
#include "platform/test_hooks.h"

namespace medivox {

namespace {

std::atomic<int> quit{0};
constexpr int QuitSignals[] = {SIGTERM, SIGINT};

// Ctrl+C, Ctrl+Break or the console closing, when the program runs from a console.
BOOL WINAPI OnConsoleEvent(DWORD) {
  quit.store(1);
  return TRUE;
}

// The C runtime's signals (raise); it resets each to the default before the handler runs.
void OnQuitSignal(int signal) {
  quit.store(1);
  (void)std::signal(signal, OnQuitSignal);
}

}  // namespace

void CatchQuitSignals() {
  (void)::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
  for (int signal : QuitSignals) (void)std::signal(signal, OnQuitSignal);
}

void ReleaseQuitSignals() {
  (void)::SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
  for (int signal : QuitSignals) (void)std::signal(signal, SIG_DFL);
}

bool QuitSignalled() {
  return quit.load() != 0;
}

void ClearQuitSignalForTest() {
  quit.store(0);
}

// Windows shows message boxes in the program's own thread, with no child to end.
ModalBox::ModalBox() = default;
ModalBox::~ModalBox() = default;

}  // namespace medivox
