#pragma once

// Error boxes and debug lines.

#include <string>
#include <vector>

namespace medivox {

// The error box: no owner window, title "Error", an OK button; the program goes on
// after it. Called off the main thread, the box waits for FlushQueuedErrorBoxes.
void ShowErrorBox(const std::string& text);
// A line for the developer's debug output (stderr here).
void DebugOutput(const std::string& text);

// Shows the text in a real box; returns false where no box can be shown.
using ErrorBoxPresenter = bool (*)(const std::string& text);
void SetErrorBoxPresenter(ErrorBoxPresenter presenter);
// The thread that may show boxes; by default the one that first called this module.
void SetMainThreadHere();
void FlushQueuedErrorBoxes();

}  // namespace medivox
