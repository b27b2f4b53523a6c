# The program run whole in a real window under a virtual X display (xvfb-run): the smoke test,
# record and replay, the quit signal, and the window's icon. Skipped (code 77) where xvfb-run or xdotool is missing.
foreach(check window_smoke record_replay quit_signal window_icon)
  add_test(NAME shell_${check}
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/shell/${check}.sh $<TARGET_FILE:rimblaze> ${CMAKE_BINARY_DIR}
            ${CMAKE_BINARY_DIR}/artifacts/shell_${check})
  set_tests_properties(shell_${check} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180 LABELS window)
endforeach()
