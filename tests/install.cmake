# The installed game: the tree `cmake --install` makes, run from an empty folder with a fresh home; the
# menu entry, metainfo and manual page as their tools read them; and the name file's rewrite as an
# ordinary user meets it, and the settings file's (skipped, code 77, where a tool or an ordinary user is missing).
list(JOIN RIMBLAZE_ICON_SIZES " " RIMBLAZE_ICON_SIZE_WORDS)
add_test(NAME install_tree
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/install/installed_tree.sh ${CMAKE_BINARY_DIR}
          ${CMAKE_BINARY_DIR}/artifacts/install_tree "${RIMBLAZE_ICON_SIZE_WORDS}")
add_test(NAME install_menu_files
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/install/menu_files.sh ${CMAKE_SOURCE_DIR} $<TARGET_FILE:rimblaze>
          ${CMAKE_BINARY_DIR}/artifacts/install_menu_files)
add_test(NAME install_name_rewrite
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/install/name_rewrite.sh $<TARGET_FILE:rimblaze> ${CMAKE_BINARY_DIR}
          ${CMAKE_BINARY_DIR}/artifacts/install_name_rewrite)
# The window's settings file rewritten by the same rules, by a tool that saves it as the window does.
add_executable(save_settings ${CMAKE_CURRENT_SOURCE_DIR}/install/tools/save_settings.cpp)
target_link_libraries(save_settings PRIVATE rimblaze_host_sdl)
target_compile_options(save_settings PRIVATE ${RIMBLAZE_WARNINGS})
add_test(NAME install_settings_rewrite
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/install/settings_rewrite.sh $<TARGET_FILE:save_settings>
          ${CMAKE_BINARY_DIR}/artifacts/install_settings_rewrite)
set_tests_properties(install_tree install_menu_files install_name_rewrite install_settings_rewrite
  PROPERTIES LABELS install SKIP_RETURN_CODE 77 TIMEOUT 300)
# Both make and remove the one ordinary user they run as: never at the same time.
set_tests_properties(install_name_rewrite install_settings_rewrite PROPERTIES RESOURCE_LOCK rimblaze_check_user)

# What a check does for a missing tool: skips saying why, or fails naming it under CI=true.
add_test(NAME missing_tool COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/support/missing_tool_check.sh)
set_tests_properties(missing_tool PROPERTIES LABELS install TIMEOUT 60)
