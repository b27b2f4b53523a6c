# What may include what (HACKING.md): every source keeps to its layer, and the check itself names each
# of the faults planted in tests/layers (a game folder including a host, SDL, Xlib or the program, the
# machine including the script reader or a host, the scripting including a host, a host including the
# machine's insides, the sprites including play).
add_test(NAME layers_include_rules
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}/src -P ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake)
add_test(NAME layers_check_names_planted_faults
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_CURRENT_SOURCE_DIR}/layers -DEXPECT_FAULTS=9
          -P ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake)
set_tests_properties(layers_include_rules layers_check_names_planted_faults PROPERTIES LABELS layers)
