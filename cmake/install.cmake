# What `cmake --install` puts where (GNU layout), and the Debian package `cpack -G DEB` makes of it.
# The game finds its pictures in ../share/rimblaze beside its executable, so the installed tree
# works wherever it is copied or unpacked.
include(GNUInstallDirs)

set(RIMBLAZE_APP_ID org.example.rimblaze)

install(TARGETS rimblaze RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/court.scn ${CMAKE_BINARY_DIR}/dunk.scn
        DESTINATION ${CMAKE_INSTALL_DATADIR}/rimblaze)
install(FILES dist/${RIMBLAZE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES dist/${RIMBLAZE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${RIMBLAZE_ICON_SIZES})
  install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/rimblaze.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${RIMBLAZE_APP_ID}.png)
endforeach()

# The manual page and the change log are installed compressed, as Debian keeps them.
find_program(RIMBLAZE_GZIP gzip REQUIRED)
set(RIMBLAZE_MAN_GZ ${CMAKE_BINARY_DIR}/dist/rimblaze.6.gz)
set(RIMBLAZE_CHANGELOG_GZ ${CMAKE_BINARY_DIR}/dist/changelog.gz)
add_custom_command(
  OUTPUT ${RIMBLAZE_MAN_GZ} ${RIMBLAZE_CHANGELOG_GZ}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/dist
  COMMAND ${RIMBLAZE_GZIP} -9nc ${CMAKE_SOURCE_DIR}/dist/rimblaze.6 > ${RIMBLAZE_MAN_GZ}
  COMMAND ${RIMBLAZE_GZIP} -9nc ${CMAKE_SOURCE_DIR}/dist/changelog > ${RIMBLAZE_CHANGELOG_GZ}
  DEPENDS ${CMAKE_SOURCE_DIR}/dist/rimblaze.6 ${CMAKE_SOURCE_DIR}/dist/changelog
  COMMENT "Compressing the manual page and the change log")
add_custom_target(compressed_docs ALL DEPENDS ${RIMBLAZE_MAN_GZ} ${RIMBLAZE_CHANGELOG_GZ})
install(FILES ${RIMBLAZE_MAN_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES README.md LICENSE dist/copyright ${RIMBLAZE_CHANGELOG_GZ} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/rimblaze)

# The Debian package.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rimblaze)
set(CPACK_PACKAGE_VENDOR "The RimBlaze developers")
set(CPACK_PACKAGE_CONTACT "RimBlaze maintainers <maintainers@rimblaze.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-on-one basketball against the computer")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://rimblaze.example.org/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "RimBlaze is a one-on-one basketball game against the computer on a half\n\
court, in 640x480 with sixteen colours and PC-speaker music and sound.\n\
Before every match the player sets the winning score, the game speed,\n\
the computer's skill and the sound, and types a name that is kept for\n\
the next game. The arrow keys run, Enter or Ctrl shoots, and touching the\n\
player who holds the ball takes it.\n\
\n\
Two players can share one keyboard, or play with two gamepads\n\
(rimblaze --players 2): a friend takes the computer's side and runs with\n\
W A S D.")
# Debian keeps games in /usr/games (on every user's PATH): the package moves the program there after
# staging. ../share/rimblaze beside it is still /usr/share/rimblaze.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/debian_games_dir.cmake)
include(CPack)
