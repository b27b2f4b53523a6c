# Golden sessions: seeded scripts played whole, their trace, output and name file compared byte for
# byte with the fixtures in tests/golden, and the hash of every picture they shoot with NAME.shots.
# Any change to how the game plays or what it shows shows here first. Read by the native suite and by
# the Windows build's (tests/windows), where the game runs under Wine.
set(RIMBLAZE_GOLDEN_SESSIONS
  "two_matches|--seed 7"
  "whole_match|--seed 3"
  "ega_left_with_esc|--seed 11 --adapter ega"
  "two_players|--seed 21 --players 2"
  "two_players_ega|--seed 21 --players 2 --adapter ega")
foreach(session ${RIMBLAZE_GOLDEN_SESSIONS})
  string(REPLACE "|" ";" parts "${session}")
  list(GET parts 0 name)
  list(GET parts 1 options)
  separate_arguments(options UNIX_COMMAND "${options}")
  add_test(NAME golden_${name}
    COMMAND ${RIMBLAZE_TESTS_DIR}/golden/check_golden.sh ${RIMBLAZE_GAME} ${CMAKE_BINARY_DIR}
            ${CMAKE_BINARY_DIR}/artifacts/golden/${name} ${name} ${options})
  set_tests_properties(golden_${name} PROPERTIES LABELS "${RIMBLAZE_GOLDEN_LABELS}" TIMEOUT 120)
endforeach()
