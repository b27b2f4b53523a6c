# The relay (tools/relay): its rooms on a clock of the test's own, and the relay process on loopback with
# sides over UDP, WebSocket and data channel, hostile input included. Debian's python3 with
# python3-websockets and python3-aiortc (./rimblaze.sh relay installs them; skipped, 77, without).
foreach(check rooms relay)
  add_test(NAME relay_${check} COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/relay/test_${check}.py)
  set_tests_properties(relay_${check} PROPERTIES LABELS "online;relay" SKIP_RETURN_CODE 77 TIMEOUT 300)
endforeach()
