# What may include what (HACKING.md): every source keeps to its layer, and the check itself names each
# of the faults planted in tests/layers (a game folder including a host, SDL, Xlib or the program, the
# machine including the script reader or a host, the scripting including a host, a host including the
# machine's insides or the sound server's library outside host/pulse/, the sprites including play, the state including the history).
add_test(NAME layers_include_rules
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}/src -P ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake)
add_test(NAME layers_check_names_planted_faults
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}/layers -DEXPECT_FAULTS=11
          -P ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake)
# The comforts out of the game: the game's library links no history and defines none of it; the same
# check, given the history's own library and a link to it, names both.
add_test(NAME layers_game_links_no_history
  COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DARCHIVE=$<TARGET_FILE:rimblaze_game>
          "-DLINKS=$<JOIN:$<TARGET_PROPERTY:rimblaze_game,LINK_LIBRARIES>,|>" -P ${CMAKE_SOURCE_DIR}/cmake/check_game_links.cmake)
add_test(NAME layers_game_links_check_names_planted_faults
  COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DARCHIVE=$<TARGET_FILE:rimblaze_history> -DLINKS=rimblaze_history
          -DEXPECT_FOUND=2 -P ${CMAKE_SOURCE_DIR}/cmake/check_game_links.cmake)
set_tests_properties(layers_include_rules layers_check_names_planted_faults layers_game_links_no_history
                     layers_game_links_check_names_planted_faults PROPERTIES LABELS layers)
