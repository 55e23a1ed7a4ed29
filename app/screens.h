#pragma once

namespace medivox {

// One update of the whole program: animation, mouse, then the current screen.
int UpdateFrame();

}  // namespace medivox
