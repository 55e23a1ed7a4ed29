#include "app/screens.h"

namespace medivox {

int UpdateFrame() { return 0; }

}  // namespace medivox
