# The Windows build made on Linux runs what it builds (the test binary when listing its tests,
# and every test) under wine, in a wine prefix of its own in the build folder: the user's own
# prefix is left alone, and a prefix that has seen nothing else behaves the same every time.
# The prefix is made while building, before anything runs in it; the tests share one wine server
# (tests/support/wine_server.sh, as a CTest fixture), so that wine starts in a fraction of a
# second instead of seconds.
set(REVERSI_WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
find_program(REVERSI_WINESERVER NAMES wineserver wineserver64)
# Made executable by copying it (configure_file sets permissions only from CMake 3.19 on).
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run.d/wine-run @ONLY)
file(COPY ${CMAKE_BINARY_DIR}/wine-run.d/wine-run DESTINATION ${CMAKE_BINARY_DIR}
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
add_custom_command(
  OUTPUT ${REVERSI_WINE_PREFIX}/system.reg
  COMMAND ${CMAKE_BINARY_DIR}/wine-run wineboot --init
  COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${REVERSI_WINE_PREFIX} ${REVERSI_WINESERVER} --wait
  COMMENT "Making the wine prefix the Windows tests run in")
add_custom_target(wine_prefix ALL DEPENDS ${REVERSI_WINE_PREFIX}/system.reg)
