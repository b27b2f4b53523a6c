# The fonts are converted at build time from the system's font files (Debian packages
# console-setup-linux and hershey-fonts-data) into one generated source, so the game reads
# no font file when it runs.
find_package(ZLIB REQUIRED)

set(RIMBLAZE_CONSOLE_FONT /usr/share/consolefonts/Lat15-VGA8.psf.gz CACHE FILEPATH "8x8 PSF1 console font")
set(RIMBLAZE_HERSHEY_DIR /usr/share/hershey-fonts CACHE PATH "Folder of the Hershey .jhf fonts")
# In the order of the game's fonts 1 triplex, 2 small, 3 sans serif, 7 triplex script, 8 complex, 9 european.
set(RIMBLAZE_STROKE_FONTS
    ${RIMBLAZE_HERSHEY_DIR}/rowmant.jhf
    ${RIMBLAZE_HERSHEY_DIR}/rowmans.jhf
    ${RIMBLAZE_HERSHEY_DIR}/futural.jhf
    ${RIMBLAZE_HERSHEY_DIR}/scriptc.jhf
    ${RIMBLAZE_HERSHEY_DIR}/timesr.jhf
    ${RIMBLAZE_HERSHEY_DIR}/gothiceng.jhf)
foreach(font ${RIMBLAZE_CONSOLE_FONT} ${RIMBLAZE_STROKE_FONTS})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "Font file ${font} is missing: apt-get install console-setup-linux hershey-fonts-data")
  endif()
endforeach()

add_executable(rimblaze_fontgen ${CMAKE_SOURCE_DIR}/tools/fontgen/fontgen.cpp)
target_compile_options(rimblaze_fontgen PRIVATE ${RIMBLAZE_WARNINGS})
target_link_libraries(rimblaze_fontgen PRIVATE ZLIB::ZLIB)

set(RIMBLAZE_FONT_SOURCE ${CMAKE_BINARY_DIR}/generated/font_data.cpp)
add_custom_command(
  OUTPUT ${RIMBLAZE_FONT_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND rimblaze_fontgen ${RIMBLAZE_FONT_SOURCE} ${RIMBLAZE_CONSOLE_FONT} ${RIMBLAZE_STROKE_FONTS}
  DEPENDS rimblaze_fontgen ${RIMBLAZE_CONSOLE_FONT} ${RIMBLAZE_STROKE_FONTS}
  COMMENT "Converting the fonts into generated/font_data.cpp"
  VERBATIM)
add_custom_target(rimblaze_fonts DEPENDS ${RIMBLAZE_FONT_SOURCE})
set(RIMBLAZE_FONT_TARGETS rimblaze_fonts)
