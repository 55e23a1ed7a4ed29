// The program's folder as SDL reports it.

#include <SDL.h>

#include <string>

#include "platform/program_folder.h"

namespace medivox {

std::string ProgramFolder() {
  char* base = SDL_GetBasePath();
  if (base == nullptr) return {};
  std::string folder(base);
  SDL_free(base);
  return folder;
}

}  // namespace medivox
