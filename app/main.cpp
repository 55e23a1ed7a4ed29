// The entry point: the command line, then the game or the computer player.

#include "app/options.h"
#include "app/program.h"

int main(int argc, char** argv) {
  medivox::Options options;
  if (const auto exitCode = medivox::ReadCommandLine(argc, argv, options)) return *exitCode;
  return options.bot ? medivox::RunBot(options) : medivox::RunGame(options);
}
