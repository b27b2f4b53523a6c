# The online game's checks (label online): two headless sides through a relay (the test relay, and the
# game's own for a whole match and hostile frames at it), over links of 100 and 200 ms round trip with
# loss, a delay that rises in the match, a desync made on purpose, a side killed, hostile packets, a network
# too slow to play, builds that differ, a soak of several seeds, the host's W A S D, the joiner with the
# first player's keys, and a joiner in a window: on loopback, and the links and a soak of 50 seeds again
# between network namespaces (label netns, as root); with RIMBLAZE_FUZZ the packet reader's libFuzzer
# target and its corpus maker.
if(TARGET rimblaze_host_net)
  foreach(check whole_match whole_match_relay hostile_relay host_wasd joiner_keys delay_rises lossy_100 lossy_200 desync killed hostile builds_differ too_slow soak)
    add_test(NAME online_${check}
      COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/online/online_check.sh ${check} $<TARGET_FILE:rimblaze>
              ${CMAKE_BINARY_DIR}/artifacts/online/${check}
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(online_${check} PROPERTIES LABELS online SKIP_RETURN_CODE 77 TIMEOUT 400
      ENVIRONMENT "RIMBLAZE_DATA=${CMAKE_BINARY_DIR}")
  endforeach()
  set_tests_properties(online_soak PROPERTIES LABELS "online;soak")
  # The same links between network namespaces made by the check (root only: as another user they skip
  # saying so): the loss nftables', the delay vde's wirefilter's (the soak's, its test relays'), measured.
  foreach(check netns_lossy_100 netns_lossy_200 netns_soak)
    add_test(NAME online_${check}
      COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/online/online_check.sh ${check} $<TARGET_FILE:rimblaze>
              ${CMAKE_BINARY_DIR}/artifacts/online/${check}
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(online_${check} PROPERTIES LABELS "online;netns" SKIP_RETURN_CODE 77 TIMEOUT 400
      ENVIRONMENT "RIMBLAZE_DATA=${CMAKE_BINARY_DIR}")
  endforeach()
  set_tests_properties(online_netns_soak PROPERTIES LABELS "online;netns;soak")
  # The joiner in a real window on a virtual X display of the check's own, against a headless host.
  add_test(NAME online_window_join
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/online/online_check.sh window_join $<TARGET_FILE:rimblaze>
            ${CMAKE_BINARY_DIR}/artifacts/online/window_join
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(online_window_join PROPERTIES LABELS "online;window" SKIP_RETURN_CODE 77 TIMEOUT 400
    ENVIRONMENT "RIMBLAZE_DATA=${CMAKE_BINARY_DIR}")
  # The host in a real window: its room code shown over the picture while it waits.
  add_test(NAME online_window_host
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/online/online_check.sh window_host $<TARGET_FILE:rimblaze>
            ${CMAKE_BINARY_DIR}/artifacts/online/window_host
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(online_window_host PROPERTIES LABELS "online;window" SKIP_RETURN_CODE 77 TIMEOUT 400
    ENVIRONMENT "RIMBLAZE_DATA=${CMAKE_BINARY_DIR}")
endif()

if(RIMBLAZE_FUZZ AND TARGET rimblaze_host_net)
  add_executable(fuzz_packet ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_packet.cpp)
  target_compile_options(fuzz_packet PRIVATE ${RIMBLAZE_WARNINGS} -fsanitize=fuzzer,address)
  target_link_options(fuzz_packet PRIVATE -fsanitize=fuzzer,address)
  target_link_libraries(fuzz_packet PRIVATE rimblaze_host_net)
  add_executable(make_packet_corpus ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/make_packet_corpus.cpp)
  target_link_libraries(make_packet_corpus PRIVATE rimblaze_host_net)
  set_target_properties(fuzz_packet make_packet_corpus PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endif()
