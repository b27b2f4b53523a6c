# The picture maker draws court.scn and dunk.scn, the icons (the desktop's and the browser version's)
# and the window icon's source with the game's own kernel; the build runs it so the pictures lie beside
# the game executable, where the game reads them from its working directory.
# It draws with the game's kernel and sprites and writes PNGs: no window, no SDL, no Xlib.
set(RIMBLAZE_PICTURE_MAKER_DIR ${CMAKE_SOURCE_DIR}/tools/picture_maker)
add_executable(picture_maker
  ${RIMBLAZE_PICTURE_MAKER_DIR}/brush.cpp ${RIMBLAZE_PICTURE_MAKER_DIR}/court_art.cpp
  ${RIMBLAZE_PICTURE_MAKER_DIR}/dunk_art.cpp ${RIMBLAZE_PICTURE_MAKER_DIR}/icon_art.cpp
  ${RIMBLAZE_PICTURE_MAKER_DIR}/ico_file.cpp ${RIMBLAZE_PICTURE_MAKER_DIR}/icon_source.cpp
  ${RIMBLAZE_PICTURE_MAKER_DIR}/main.cpp
  ${RIMBLAZE_PICTURE_MAKER_DIR}/picture_file.cpp ${RIMBLAZE_PICTURE_MAKER_DIR}/small_icon_art.cpp)
target_compile_options(picture_maker PRIVATE ${RIMBLAZE_WARNINGS})
list(JOIN RIMBLAZE_ICON_SIZES "," RIMBLAZE_ICON_SIZE_LIST)
target_compile_definitions(picture_maker PRIVATE RIMBLAZE_ICON_SIZES=${RIMBLAZE_ICON_SIZE_LIST})
target_link_libraries(picture_maker PRIVATE rimblaze_game rimblaze_capture)

set(RIMBLAZE_ICON_FILES)
foreach(size ${RIMBLAZE_ICON_SIZES})
  list(APPEND RIMBLAZE_ICON_FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/rimblaze.png)
endforeach()
# The browser version's manifest icons.
set(RIMBLAZE_WEB_ICON_FILES)
foreach(name icon-192 icon-512 icon-maskable-512)
  list(APPEND RIMBLAZE_WEB_ICON_FILES ${CMAKE_BINARY_DIR}/web/${name}.png)
endforeach()
set(RIMBLAZE_WINDOW_ICON_SOURCE ${CMAKE_BINARY_DIR}/generated/window_icon.cpp)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/court.scn ${CMAKE_BINARY_DIR}/dunk.scn ${RIMBLAZE_ICON_FILES} ${CMAKE_BINARY_DIR}/icons/rimblaze.ico
         ${RIMBLAZE_WEB_ICON_FILES} ${RIMBLAZE_WINDOW_ICON_SOURCE}
  COMMAND picture_maker ${CMAKE_BINARY_DIR}
  DEPENDS picture_maker
  COMMENT "Drawing court.scn, dunk.scn and the icons"
  VERBATIM)
add_custom_target(pictures ALL DEPENDS ${CMAKE_BINARY_DIR}/court.scn ${CMAKE_BINARY_DIR}/dunk.scn
                                       ${CMAKE_BINARY_DIR}/icons/rimblaze.ico
                                       ${RIMBLAZE_ICON_FILES} ${RIMBLAZE_WEB_ICON_FILES})
# The game program carries the same icon for its window.
target_sources(rimblaze PRIVATE ${RIMBLAZE_WINDOW_ICON_SOURCE})
