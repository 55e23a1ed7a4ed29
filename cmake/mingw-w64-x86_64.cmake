# Cross-building for 64-bit Windows with Debian's mingw-w64 (the posix thread model, which
# std::thread needs). MEDIVOX_WIN_DEPS names the prefix that scripts/windows-deps filled
# with SDL2, SDL2_mixer, libjpeg-turbo and GoogleTest.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLE}-windres)

# Try-compiles read this file again; hand the prefix on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MEDIVOX_WIN_DEPS)
if(NOT MEDIVOX_WIN_DEPS AND DEFINED ENV{MEDIVOX_WIN_DEPS})
  set(MEDIVOX_WIN_DEPS $ENV{MEDIVOX_WIN_DEPS})
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLE} ${MEDIVOX_WIN_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# At -O3 this GCC 12 warns wrongly about std::string and std::vector copies (-Wrestrict,
# -Wstringop-overflow), and our builds stop at warnings: Release is -O2 here, and
# -Wrestrict, the one it got wrong most, stays off whatever the level.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Flags for Release builds")
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")

# One .exe that needs no DLL of ours: the C and C++ runtimes and winpthread linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test programs run under Wine (scripts/wine-run sets up a private prefix).
get_filename_component(_medivox_root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${_medivox_root}/scripts/wine-run)
