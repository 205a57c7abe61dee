# 32-bit x86 Linux (Debian's i386), cross-built with g++-i686-linux-gnu and run under qemu-i386.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(reversi_cross_triplet i686-linux-gnu)
set(reversi_cross_qemu i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
