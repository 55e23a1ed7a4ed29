#include "app/frame.h"

int main() {
  return medivox::RunGame();
}
