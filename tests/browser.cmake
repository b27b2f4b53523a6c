# Checks in a real browser (headless Chromium, and WebKit's MiniBrowser, through Selenium, with Debian's
# python3): the web build's site (./rimblaze.sh web build) against the native game. Each skips, naming
# the reason, where the browser, its driver or the site is missing.
set(RIMBLAZE_WEB_SITE ${CMAKE_SOURCE_DIR}/build-web/site CACHE PATH "The web build's site, for the browser checks")
set(RIMBLAZE_BROWSER_DIR ${CMAKE_CURRENT_SOURCE_DIR}/browser)
set(RIMBLAZE_BROWSER_WORK ${CMAKE_BINARY_DIR}/artifacts/browser)
add_test(NAME browser_fast_replay
  COMMAND /usr/bin/python3 ${RIMBLAZE_BROWSER_DIR}/fast_replay.py $<TARGET_FILE:rimblaze> ${CMAKE_BINARY_DIR}
          ${RIMBLAZE_WEB_SITE} ${RIMBLAZE_BROWSER_WORK}/fast_replay)
add_test(NAME browser_live_session
  COMMAND /usr/bin/python3 ${RIMBLAZE_BROWSER_DIR}/live_session.py $<TARGET_FILE:rimblaze> ${CMAKE_BINARY_DIR}
          ${RIMBLAZE_WEB_SITE} ${RIMBLAZE_BROWSER_WORK}/live_session)
add_test(NAME browser_gamepad_hidden_tab
  COMMAND /usr/bin/python3 ${RIMBLAZE_BROWSER_DIR}/gamepad_hidden_tab.py $<TARGET_FILE:rimblaze> ${CMAKE_BINARY_DIR}
          ${RIMBLAZE_WEB_SITE} ${RIMBLAZE_BROWSER_WORK}/gamepad_hidden_tab)
add_test(NAME browser_two_players
  COMMAND /usr/bin/python3 ${RIMBLAZE_BROWSER_DIR}/two_players.py $<TARGET_FILE:rimblaze> ${CMAKE_BINARY_DIR}
          ${RIMBLAZE_WEB_SITE} ${RIMBLAZE_BROWSER_WORK}/two_players)
add_test(NAME browser_name_kept COMMAND /usr/bin/python3 ${RIMBLAZE_BROWSER_DIR}/name_kept.py ${RIMBLAZE_WEB_SITE})
add_test(NAME browser_page_messages
  COMMAND /usr/bin/python3 ${RIMBLAZE_BROWSER_DIR}/page_messages.py ${RIMBLAZE_WEB_SITE} ${RIMBLAZE_BROWSER_WORK}/page_messages)
add_test(NAME browser_pause_history
  COMMAND /usr/bin/python3 ${RIMBLAZE_BROWSER_DIR}/pause_history.py $<TARGET_FILE:rimblaze> ${CMAKE_BINARY_DIR}
          ${RIMBLAZE_WEB_SITE} ${RIMBLAZE_BROWSER_WORK}/pause_history)
# Touch in a phone-sized page, landscape and portrait; the page as an installed app, offline included.
add_test(NAME browser_touch_session
  COMMAND /usr/bin/python3 ${RIMBLAZE_BROWSER_DIR}/touch_session.py $<TARGET_FILE:rimblaze> ${CMAKE_BINARY_DIR}
          ${RIMBLAZE_WEB_SITE} ${RIMBLAZE_BROWSER_WORK}/touch_session)
add_test(NAME browser_web_app
  COMMAND /usr/bin/python3 ${RIMBLAZE_BROWSER_DIR}/web_app.py ${CMAKE_SOURCE_DIR} ${RIMBLAZE_WEB_SITE}
          ${RIMBLAZE_BROWSER_WORK}/web_app)
# The whole site, gzipped, within its budget of 200 KB (no browser needed).
add_test(NAME browser_site_size COMMAND /usr/bin/python3 ${RIMBLAZE_BROWSER_DIR}/site_size.py ${RIMBLAZE_WEB_SITE})
# An update all or nothing, a page that did not load told; the page's storage (two tabs, a page left
# mid-match, storage refused).
add_test(NAME browser_site_update
  COMMAND /usr/bin/python3 ${RIMBLAZE_BROWSER_DIR}/site_update.py ${CMAKE_SOURCE_DIR} ${RIMBLAZE_WEB_SITE}
          ${RIMBLAZE_BROWSER_WORK}/site_update)
add_test(NAME browser_page_storage
  COMMAND /usr/bin/python3 ${RIMBLAZE_BROWSER_DIR}/page_storage.py ${RIMBLAZE_WEB_SITE} ${RIMBLAZE_BROWSER_WORK}/page_storage)
# The same fast replay, kept name, update, storage and messages in WebKit, the engine of Safari (MiniBrowser
# on an Xvfb of its own).
add_test(NAME browser_webkit_site_update
  COMMAND /usr/bin/python3 ${RIMBLAZE_BROWSER_DIR}/site_update.py ${CMAKE_SOURCE_DIR} ${RIMBLAZE_WEB_SITE}
          ${RIMBLAZE_BROWSER_WORK}/webkit_site_update)
add_test(NAME browser_webkit_page_storage
  COMMAND /usr/bin/python3 ${RIMBLAZE_BROWSER_DIR}/page_storage.py ${RIMBLAZE_WEB_SITE}
          ${RIMBLAZE_BROWSER_WORK}/webkit_page_storage)
add_test(NAME browser_webkit_page_messages
  COMMAND /usr/bin/python3 ${RIMBLAZE_BROWSER_DIR}/page_messages.py ${RIMBLAZE_WEB_SITE}
          ${RIMBLAZE_BROWSER_WORK}/webkit_page_messages)
add_test(NAME browser_webkit_fast_replay
  COMMAND /usr/bin/python3 ${RIMBLAZE_BROWSER_DIR}/fast_replay.py $<TARGET_FILE:rimblaze> ${CMAKE_BINARY_DIR}
          ${RIMBLAZE_WEB_SITE} ${RIMBLAZE_BROWSER_WORK}/webkit_fast_replay)
add_test(NAME browser_webkit_name_kept COMMAND /usr/bin/python3 ${RIMBLAZE_BROWSER_DIR}/name_kept.py ${RIMBLAZE_WEB_SITE})
set_tests_properties(browser_webkit_fast_replay browser_webkit_name_kept browser_webkit_site_update
  browser_webkit_page_storage browser_webkit_page_messages PROPERTIES ENVIRONMENT RIMBLAZE_BROWSER_ENGINE=webkit)
set_tests_properties(browser_fast_replay browser_live_session browser_gamepad_hidden_tab browser_two_players
  browser_name_kept browser_page_messages browser_pause_history browser_touch_session browser_web_app
  browser_site_update browser_page_storage browser_webkit_fast_replay browser_webkit_name_kept
  browser_webkit_site_update browser_webkit_page_storage browser_webkit_page_messages browser_site_size PROPERTIES
  LABELS browser SKIP_RETURN_CODE 77 TIMEOUT 300)
# The live session measures its ticks against the wall clock: nothing else runs beside it.
set_tests_properties(browser_live_session PROPERTIES RUN_SERIAL TRUE)
