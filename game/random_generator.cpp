// The one generator both players' programs draw from.

#include "game/random_generator.h"

namespace medivox {

RandomGenerator randomGenerator;

}  // namespace medivox
