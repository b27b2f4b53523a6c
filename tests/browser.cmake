# Checks in a real browser (headless Chromium, and WebKit's MiniBrowser, through Selenium, with Debian's
# python3): the web build's site (./rimblaze.sh web build) against the native game. Each skips, naming
# the reason, where the browser, its driver or the site is missing: ctest adds them as it starts
# (browser_tests.cmake, written here), asking browser_common.py what is missing, and a check that cannot
# run carries the reason in its name, so that the skip line of a plain `ctest` says it.
set(RIMBLAZE_WEB_SITE ${CMAKE_SOURCE_DIR}/build-web/site CACHE PATH "The web build's site, for the browser checks")
set(RIMBLAZE_BROWSER_DIR ${CMAKE_CURRENT_SOURCE_DIR}/browser)
set(RIMBLAZE_BROWSER_WORK ${CMAKE_BINARY_DIR}/artifacts/browser)
set(native_args "$<TARGET_FILE:rimblaze>|${CMAKE_BINARY_DIR}|${RIMBLAZE_WEB_SITE}")
# Each check: its name, the engine it runs in, its script, its arguments, parted by |.
set(browser_checks
  "fast_replay|chromium|fast_replay.py|${native_args}|${RIMBLAZE_BROWSER_WORK}/fast_replay"
  "live_session|chromium|live_session.py|${native_args}|${RIMBLAZE_BROWSER_WORK}/live_session"
  "gamepad_hidden_tab|chromium|gamepad_hidden_tab.py|${native_args}|${RIMBLAZE_BROWSER_WORK}/gamepad_hidden_tab"
  "two_players|chromium|two_players.py|${native_args}|${RIMBLAZE_BROWSER_WORK}/two_players"
  "name_kept|chromium|name_kept.py|${RIMBLAZE_WEB_SITE}"
  "page_messages|chromium|page_messages.py|${RIMBLAZE_WEB_SITE}|${RIMBLAZE_BROWSER_WORK}/page_messages"
  "pause_history|chromium|pause_history.py|${native_args}|${RIMBLAZE_BROWSER_WORK}/pause_history"
  # The page's menu: sound, volume and a key bound by pressing it, kept and read back; on a phone by touch.
  "page_menu|chromium|page_menu.py|${native_args}|${RIMBLAZE_BROWSER_WORK}/page_menu"
  # Touch in a phone-sized page, landscape and portrait; the page as an installed app, offline included.
  "touch_session|chromium|touch_session.py|${native_args}|${RIMBLAZE_BROWSER_WORK}/touch_session"
  "web_app|chromium|web_app.py|${CMAKE_SOURCE_DIR}|${RIMBLAZE_WEB_SITE}|${RIMBLAZE_BROWSER_WORK}/web_app"
  # The page laid out for a desktop's screen and a phone's, both ways up.
  "page_layout|chromium|page_layout.py|${RIMBLAZE_WEB_SITE}|${RIMBLAZE_BROWSER_WORK}/page_layout"
  # The whole site, gzipped, within its budget of 200 KB.
  "site_size|chromium|site_size.py|${RIMBLAZE_WEB_SITE}"
  # The court and the splash the page draws as it starts, byte for byte the native build's.
  "page_pictures|chromium|page_pictures.py|${native_args}"
  # An update all or nothing, a page that did not load told; the page's storage (two tabs, a page left
  # mid-match, storage refused).
  "site_update|chromium|site_update.py|${CMAKE_SOURCE_DIR}|${RIMBLAZE_WEB_SITE}|${RIMBLAZE_BROWSER_WORK}/site_update"
  "page_storage|chromium|page_storage.py|${RIMBLAZE_WEB_SITE}|${RIMBLAZE_BROWSER_WORK}/page_storage"
  # "Play online": two pages paired through a relay of the check's own, over the data channel and the
  # WebSocket, and a page with a UDP side; in WebKit, a page with a UDP side.
  "online_pair|chromium|online_pair.py|${RIMBLAZE_WEB_SITE}"
  # An online game in the page through the game's own relay: two pages, a window (Xvfb) against a page, and
  # the ends (the friend's page left, another build).
  "online_game|chromium|online_game.py|pages|${native_args}|${RIMBLAZE_BROWSER_WORK}/online_game"
  "online_window_page|chromium|online_game.py|window|${native_args}|${RIMBLAZE_BROWSER_WORK}/online_window_page"
  "online_game_ends|chromium|online_game.py|ends|${native_args}|${RIMBLAZE_BROWSER_WORK}/online_game_ends"
  "webkit_online_pair|webkit|online_pair.py|${RIMBLAZE_WEB_SITE}"
  # The same fast replay, kept name, update, storage and messages in WebKit, the engine of Safari
  # (MiniBrowser on an Xvfb of its own).
  "webkit_fast_replay|webkit|fast_replay.py|${native_args}|${RIMBLAZE_BROWSER_WORK}/webkit_fast_replay"
  "webkit_name_kept|webkit|name_kept.py|${RIMBLAZE_WEB_SITE}"
  "webkit_site_update|webkit|site_update.py|${CMAKE_SOURCE_DIR}|${RIMBLAZE_WEB_SITE}|${RIMBLAZE_BROWSER_WORK}/webkit_site_update"
  "webkit_page_storage|webkit|page_storage.py|${RIMBLAZE_WEB_SITE}|${RIMBLAZE_BROWSER_WORK}/webkit_page_storage"
  "webkit_page_messages|webkit|page_messages.py|${RIMBLAZE_WEB_SITE}|${RIMBLAZE_BROWSER_WORK}/webkit_page_messages"
  "webkit_page_menu|webkit|page_menu.py|${native_args}|${RIMBLAZE_BROWSER_WORK}/webkit_page_menu")

set(script "# Written by tests/browser.cmake: the browser checks, named with what keeps them from running.\n")
string(APPEND script "execute_process(COMMAND /usr/bin/python3 [[${RIMBLAZE_BROWSER_DIR}/browser_common.py]] "
       "[[${RIMBLAZE_WEB_SITE}]] OUTPUT_VARIABLE why RESULT_VARIABLE failed ERROR_QUIET "
       "OUTPUT_STRIP_TRAILING_WHITESPACE)\n"
       "if(failed)\n  set(why \"no python3\\nno python3\")\nendif()\n"
       "string(REPLACE \"\\n\" \";\" why \"\${why}\")\n"
       "list(GET why 0 why_chromium)\nlist(GET why 1 why_webkit)\n"
       "macro(browser_check name engine)\n"
       "  set(full browser_\${name})\n"
       "  if(NOT why_\${engine} STREQUAL \"-\")\n    set(full \"browser_\${name} (skips: \${why_\${engine}})\")\n  endif()\n"
       "  add_test(\"\${full}\" \${ARGN})\n"
       "  set_tests_properties(\"\${full}\" PROPERTIES LABELS browser SKIP_RETURN_CODE 77 TIMEOUT 300 PROCESSORS 3\n"
       "    ENVIRONMENT RIMBLAZE_BROWSER_ENGINE=\${engine})\n"
       "  # A browser takes a few cores (PROCESSORS 3: fewer run at once on a busy machine); the live session\n"
       "  # measures its ticks against the wall clock: nothing else runs beside it.\n"
       "  if(\"\${name}\" STREQUAL live_session)\n    set_tests_properties(\"\${full}\" PROPERTIES RUN_SERIAL TRUE)\n  endif()\n"
       "  if(\"\${name}\" MATCHES online)\n    set_tests_properties(\"\${full}\" PROPERTIES LABELS \"browser;online\")\n  endif()\n"
       "endmacro()\n")
foreach(check IN LISTS browser_checks)
  string(REPLACE "|" ";" fields "${check}")
  list(POP_FRONT fields name engine file)
  set(line "browser_check(${name} ${engine} /usr/bin/python3 [[${RIMBLAZE_BROWSER_DIR}/${file}]]")
  foreach(arg IN LISTS fields)
    string(APPEND line " [[${arg}]]")
  endforeach()
  string(APPEND script "${line})\n")
endforeach()
file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/browser_tests.cmake CONTENT "${script}")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/browser_tests.cmake)
