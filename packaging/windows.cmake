# The Windows package: reversi.exe, a short guide (how to start it, where Score.txt is kept) and
# the license in reversi-<version>-win64.zip. Its texts have CR LF line ends, as Windows
# programs (Notepad among them) expect.
install(TARGETS reversi RUNTIME DESTINATION .)

# Copies `source` to `name` in the build folder with every line end CR LF, and installs it.
function(reversi_windows_text source name)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name} "${text}")
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${name} DESTINATION .)
endfunction()
reversi_windows_text(${CMAKE_CURRENT_LIST_DIR}/windows-guide.txt README.txt)
reversi_windows_text(${CMAKE_SOURCE_DIR}/LICENSE LICENSE.txt)

set(CPACK_PACKAGE_NAME reversi)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_FILE_NAME reversi-${PROJECT_VERSION}-win64)
set(CPACK_GENERATOR ZIP)
set(CPACK_STRIP_FILES ON)
include(CPack)
