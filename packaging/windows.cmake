# The Windows package: reversi.exe and a short guide (how to start it, where Score.txt is kept)
# in reversi-<version>-win64.zip.
install(TARGETS reversi RUNTIME DESTINATION .)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/windows-guide.txt DESTINATION . RENAME README.txt)

set(CPACK_PACKAGE_NAME reversi)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_FILE_NAME reversi-${PROJECT_VERSION}-win64)
set(CPACK_GENERATOR ZIP)
set(CPACK_STRIP_FILES ON)
include(CPack)
