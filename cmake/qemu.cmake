# A Linux build for another architecture (cmake/linux-cross.cmake) runs what it builds (the test
# binary when listing its tests, and every test) under qemu-user, through one command in the
# build folder, as the Windows build runs its programs through wine-run: CTest hands the
# scripts what runs the game in one variable, which a command of several words would not survive.
#
# The programs load their libraries from REVERSI_CROSS_LIBRARIES, Debian's own for that
# architecture, as tools/debian-libraries puts them in a folder. Debian's cross libraries, the
# default, have no character set modules, so the game cannot speak GBK there; and under qemu
# their C library, a build older than the release's, hangs in fork(), which the tests use.
set(REVERSI_CROSS_LIBRARIES /usr/${reversi_cross_triplet} CACHE PATH
    "The root the programs' libraries are loaded from under qemu (tools/debian-libraries makes one)")
file(GLOB reversi_gconv ${REVERSI_CROSS_LIBRARIES}/usr/lib/*/gconv/GBK.so)
if(NOT reversi_gconv)
  message(WARNING "${REVERSI_CROSS_LIBRARIES} has no character set modules: the game and its tests "
                  "cannot run there. tools/debian-libraries makes a folder of libraries that has them; "
                  "name it with -DREVERSI_CROSS_LIBRARIES.")
endif()
# Made executable by copying it (configure_file sets permissions only from CMake 3.19 on).
configure_file(${CMAKE_CURRENT_LIST_DIR}/qemu-run.in ${CMAKE_BINARY_DIR}/qemu-run.d/qemu-run @ONLY)
file(COPY ${CMAKE_BINARY_DIR}/qemu-run.d/qemu-run DESTINATION ${CMAKE_BINARY_DIR}
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/qemu-run)
