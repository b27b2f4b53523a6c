# The installed game: the tree `cmake --install` makes, run from an empty folder with a fresh home; the
# menu entry, metainfo and manual page as their tools read them; and the name file's rewrite as an
# ordinary user meets it (skipped, code 77, where a tool or an ordinary user is missing).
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
set_tests_properties(install_tree install_menu_files install_name_rewrite
  PROPERTIES LABELS install SKIP_RETURN_CODE 77 TIMEOUT 300)
