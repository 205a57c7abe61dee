# 64-bit IBM Z Linux (Debian's s390x), big-endian, cross-built with g++-s390x-linux-gnu and run
# under qemu-s390x.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(reversi_cross_triplet s390x-linux-gnu)
set(reversi_cross_qemu s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
