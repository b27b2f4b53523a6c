# Run by CPack on the staged tree before the Debian package is made: the game moves from usr/bin to
# usr/games, where Debian keeps games.
file(GLOB staged_programs ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*)
if(staged_programs)
  file(MAKE_DIRECTORY ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/games)
  foreach(program ${staged_programs})
    get_filename_component(name ${program} NAME)
    file(RENAME ${program} ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/games/${name})
  endforeach()
  file(REMOVE_RECURSE ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin)
endif()
