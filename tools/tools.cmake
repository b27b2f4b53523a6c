# The picture maker draws court.scn and dunk.scn with the game's own kernel; the build runs it so the
# pictures lie beside the game executable, where the game reads them from its working directory.
file(GLOB RIMBLAZE_PICTURE_MAKER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/picture_maker/*.cpp)
add_executable(picture_maker ${RIMBLAZE_PICTURE_MAKER_SOURCES})
target_compile_options(picture_maker PRIVATE ${RIMBLAZE_WARNINGS})
target_link_libraries(picture_maker PRIVATE rimblaze_core)

add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/court.scn ${CMAKE_BINARY_DIR}/dunk.scn
  COMMAND picture_maker ${CMAKE_BINARY_DIR}
  DEPENDS picture_maker
  COMMENT "Drawing court.scn and dunk.scn"
  VERBATIM)
add_custom_target(pictures ALL DEPENDS ${CMAKE_BINARY_DIR}/court.scn ${CMAKE_BINARY_DIR}/dunk.scn)
