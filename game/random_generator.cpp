#include "game/random_generator.h"

namespace medivox {

RandomGenerator randomGenerator;

}  // namespace medivox
