# Cross-building the Windows game on Linux with MinGW-w64, and running what it builds (the tests
# among them) under wine:
#   cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The -posix variants: C++ threads and std::this_thread work with them.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# A static build runs anywhere: without it the program looks for libstdc++-6.dll and, under
# wine, exits without a word.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(REVERSI_WINE NAMES wine wine64)
if(REVERSI_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${REVERSI_WINE})
endif()
