# The program run whole in a real window under a virtual X display of each check's own (Xvfb): the smoke test, the
# window's shape and settings, a gamepad session, the pause while away,
# record and replay, the quit signal, the window's icon, the lost display and the scale. Skipped (code 77) where
# Xvfb or xdotool is missing.
# The window manager's close button, for the checks that close the window.
add_executable(close_window ${CMAKE_CURRENT_SOURCE_DIR}/window/tools/close_window.cpp)
target_link_libraries(close_window PRIVATE PkgConfig::X11)
set_target_properties(close_window PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
foreach(check window_smoke record_replay quit_signal window_icon display_loss display_stall window_scale window_settings gamepad_session pause_unfocused short_taps
      pause_help sound_notice port_menu pad_menu key_bindings binding_example match_history fullscreen_bare fullscreen_fill window_minimum gamepad_pause two_players_keys
      scripted_record
      two_players_pads speaker_heard)
  string(REGEX REPLACE "^window_" "" name ${check})
  add_test(NAME window_${name}
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/window/${check}.sh $<TARGET_FILE:rimblaze> ${CMAKE_BINARY_DIR}
            ${CMAKE_BINARY_DIR}/artifacts/window_${name})
  set_tests_properties(window_${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180 LABELS window)
endforeach()
# The speaker heard through a sound server measures time on the real build: it is labelled so that the
# sanitizer run, whose build is several times slower, leaves it out (its memory is checked there by the
# other window checks, which sound through the same speaker).
set_tests_properties(window_speaker_heard PROPERTIES LABELS "window;timing")
