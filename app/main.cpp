#include "app/program.h"

int main() {
  return medivox::RunGame();
}
