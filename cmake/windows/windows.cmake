# The Windows program (cmake/mingw-w64.cmake): a GUI program carrying its icon and version, what
# `cmake --install` puts where, and the 64-bit installer and the ZIP that `cpack` makes of it. No
# Linux-only file goes in (no menu entry, no manual page).
enable_language(RC)

# A window program, not a console one: started from a console it attaches to it (platform.h).
set_target_properties(rimblaze PROPERTIES WIN32_EXECUTABLE ON)
# The icon (made by the picture maker) and the version information.
set(RIMBLAZE_ICO ${CMAKE_BINARY_DIR}/icons/rimblaze.ico)
configure_file(${CMAKE_SOURCE_DIR}/cmake/windows/rimblaze.rc.in ${CMAKE_BINARY_DIR}/generated/rimblaze.rc @ONLY)
target_sources(rimblaze PRIVATE ${CMAKE_BINARY_DIR}/generated/rimblaze.rc)
set_source_files_properties(${CMAKE_BINARY_DIR}/generated/rimblaze.rc PROPERTIES OBJECT_DEPENDS ${RIMBLAZE_ICO})
add_dependencies(rimblaze pictures)

# The installed tree: the game finds its pictures in ..\share\rimblaze beside its executable.
install(TARGETS rimblaze RUNTIME DESTINATION bin)
install(FILES ${CMAKE_BINARY_DIR}/court.scn ${CMAKE_BINARY_DIR}/dunk.scn DESTINATION share/rimblaze)
install(FILES ${CMAKE_SOURCE_DIR}/dist/windows/README.txt DESTINATION .)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)

# The installer (NSIS, its 64-bit stub through the wrapper) and the ZIP.
set(CPACK_GENERATOR NSIS64 ZIP)
set(CPACK_PACKAGE_NAME RimBlaze)
set(CPACK_PACKAGE_VENDOR "The RimBlaze developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-on-one basketball against the computer")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://rimblaze.example.org/")
set(CPACK_PACKAGE_INSTALL_DIRECTORY RimBlaze)
set(CPACK_PACKAGE_FILE_NAME RimBlaze-${PROJECT_VERSION}-windows-x64)
set(CPACK_PACKAGE_EXECUTABLES rimblaze RimBlaze)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_NSIS_EXECUTABLE ${CMAKE_SOURCE_DIR}/cmake/windows/makensis_amd64.sh)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_DISPLAY_NAME RimBlaze)
set(CPACK_NSIS_PACKAGE_NAME RimBlaze)
set(CPACK_NSIS_MUI_ICON ${RIMBLAZE_ICO})
set(CPACK_NSIS_MUI_UNIICON ${RIMBLAZE_ICO})
set(CPACK_NSIS_INSTALLED_ICON_NAME bin\\\\rimblaze.exe)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
include(CPack)
