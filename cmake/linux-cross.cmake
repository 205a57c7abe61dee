# Cross-building the Linux game for another architecture with Debian's cross compilers
# (g++-<triplet>), and running what it builds (the tests among them) under qemu-user, as
# Debian's build network builds and tests a package on each of its release architectures. The
# toolchain file of each architecture names it, then includes this:
#   tools/debian-libraries i386 build-i386/libraries
#   cmake -S . -B build-i386 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/i386-linux.cmake \
#         -DREVERSI_CROSS_LIBRARIES=$PWD/build-i386/libraries
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${reversi_cross_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${reversi_cross_triplet}-g++)

# Debian's cross C and C++ libraries (libc6-dev-<arch>-cross and the like) live here.
set(CMAKE_FIND_ROOT_PATH /usr/${reversi_cross_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The toolchain file is read again for every check CMake compiles: these reach those too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES reversi_cross_triplet reversi_cross_qemu)

# cmake/qemu.cmake makes the command that runs the programs under qemu-user.
find_program(REVERSI_QEMU qemu-${reversi_cross_qemu})
