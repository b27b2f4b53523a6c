# The browser build, under emcmake: the game and the browser host compiled to WebAssembly, with the page,
# into a self-contained static site in site/. No SDL, no PNG, no tests or benchmarks. The font source
# comes from a native build (RIMBLAZE_NATIVE_DIR), since fontgen must run natively, and so do the icons
# (web_app.cmake); the court and the splash the program draws itself as it starts.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "RIMBLAZE_WEB needs emscripten: configure with emcmake cmake")
endif()
set(RIMBLAZE_NATIVE_DIR "${CMAKE_SOURCE_DIR}/build" CACHE PATH "A native build holding generated/font_data.cpp and the icons")
set(RIMBLAZE_WEB_FONTS ${RIMBLAZE_NATIVE_DIR}/generated/font_data.cpp)
if(NOT EXISTS ${RIMBLAZE_WEB_FONTS})
  message(FATAL_ERROR "${RIMBLAZE_WEB_FONTS} is missing: build the native rimblaze_fonts target first "
                      "(./rimblaze.sh web build does)")
endif()

# The layers the browser needs (src/CMakeLists.txt, which leaves out the window, the headless host, the
# PNG capture and the native entry), with the native build's font source; every layer unwinds by
# exceptions, as natively. The site's size is mostly code that runs once or a few times a second (the
# screens, the scripting, the command line, the match history, libc++), so all of it is compiled for size
# (-Oz) and linked as one program (-flto, the toolchain's own libraries included), which also keeps the
# inlining that ASYNCIFY would instrument small; what runs for every frame (the machine's kernel, the
# page conversion) is compiled for speed (-O2). The program is linked for size too (-Oz), with the small
# allocator (emmalloc: the game allocates a few vectors a step, never in a drawing loop).
add_compile_options(-Oz -flto -fexceptions)
set(RIMBLAZE_FONT_SOURCE ${RIMBLAZE_WEB_FONTS})
add_subdirectory(${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/src)
target_compile_options(rimblaze_machine PRIVATE -O2)
target_compile_options(rimblaze_host_web PRIVATE -O2)
# The online game in the page: the same packets, lockstep and agreement as the window's (host/net), over the
# page's line to the relay (host/web/relay_link_web.cpp in place of the UDP socket), compiled for size.
set(net ${CMAKE_SOURCE_DIR}/src/host/net)
rimblaze_layer(rimblaze_host_net_page
  ${net}/packet.cpp ${net}/lockstep.cpp ${net}/delay_choice.cpp ${net}/online_session.cpp ${net}/online_step.cpp
  ${net}/state_check.cpp ${net}/online_record.cpp ${net}/online_layer.cpp
  ${net}/players_keys.cpp
  ${CMAKE_SOURCE_DIR}/src/host/web/relay_link_web.cpp)
target_link_libraries(rimblaze_host_net_page PUBLIC rimblaze_machine rimblaze_script rimblaze_host_web)

set(RIMBLAZE_SITE ${CMAKE_BINARY_DIR}/site)
set(RIMBLAZE_WEB_DIR ${CMAKE_SOURCE_DIR}/src/host/web)
# The court and the splash are drawn by the program as it starts, by the picture maker's own routines (the
# native build runs them at build time into court.scn and dunk.scn): drawn, they need not be downloaded,
# which would be 25 KB of the site gzipped against 9 KB of code.
set(RIMBLAZE_PICTURE_MAKER_DIR ${CMAKE_SOURCE_DIR}/tools/picture_maker)
add_executable(rimblaze_web ${CMAKE_SOURCE_DIR}/src/program/web_main.cpp ${CMAKE_SOURCE_DIR}/src/program/online_names.cpp
  ${RIMBLAZE_PICTURE_MAKER_DIR}/brush.cpp ${RIMBLAZE_PICTURE_MAKER_DIR}/court_art.cpp
  ${RIMBLAZE_PICTURE_MAKER_DIR}/dunk_art.cpp ${RIMBLAZE_PICTURE_MAKER_DIR}/picture_file.cpp)
target_compile_options(rimblaze_web PRIVATE ${RIMBLAZE_WARNINGS})
target_link_libraries(rimblaze_web PRIVATE rimblaze_program rimblaze_host_web rimblaze_host_net_page)
# Every Wait and idle poll yields to the browser through emscripten_sleep (ASYNCIFY); the run-time
# stop and the end of a script unwind as exceptions, as natively. The routines that never wait
# (never_sleeps.txt) are left uninstrumented; the list is handed over as the JSON list emcc reads.
file(STRINGS ${RIMBLAZE_WEB_DIR}/never_sleeps.txt never_sleeps REGEX "^[^#]")
set(never_sleeps_json "")
foreach(name IN LISTS never_sleeps)
  string(APPEND never_sleeps_json "\"${name}\",")
endforeach()
string(REGEX REPLACE ",$" "" never_sleeps_json "${never_sleeps_json}")
file(WRITE ${CMAKE_BINARY_DIR}/never_sleeps.json "[${never_sleeps_json}]\n")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${RIMBLAZE_WEB_DIR}/never_sleeps.txt)
target_link_options(rimblaze_web PRIVATE
  -Oz -flto -fexceptions -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sMALLOC=emmalloc
  -sASYNCIFY_REMOVE=@${CMAKE_BINARY_DIR}/never_sleeps.json
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=FS -sFORCE_FILESYSTEM=1 -lidbfs.js
  "SHELL:--js-library ${RIMBLAZE_WEB_DIR}/library_rimblaze.js"
  "SHELL:--js-library ${RIMBLAZE_WEB_DIR}/library_online.js" "SHELL:--pre-js ${RIMBLAZE_WEB_DIR}/save_folder.js")
# No closure compiler in Debian fits this emscripten: the script's local names are shortened by terser.
find_program(RIMBLAZE_NODE NAMES nodejs node REQUIRED)
add_custom_command(TARGET rimblaze_web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs ${RIMBLAZE_NODE}
          ${CMAKE_SOURCE_DIR}/cmake/minify_locals.js ${RIMBLAZE_SITE}/rimblaze.js
  COMMENT "Shortening the local names of rimblaze.js")
set_target_properties(rimblaze_web PROPERTIES OUTPUT_NAME rimblaze SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${RIMBLAZE_SITE}
  LINK_DEPENDS "${CMAKE_BINARY_DIR}/never_sleeps.json;${RIMBLAZE_WEB_DIR}/library_rimblaze.js;${RIMBLAZE_WEB_DIR}/library_online.js;${RIMBLAZE_WEB_DIR}/save_folder.js")

# The page itself, written by hand (the toolchain's own page maker is not used); its scripts go to the site
# without their comments and with their local names shortened, as rimblaze.js does.
set(RIMBLAZE_PAGE_FILES)
foreach(file index.html page.css page.js screen_fill.js storage.js touch.js online.js online.css page_menu.js app.js manifest.json)
  set(shorten)
  if(file MATCHES "[.]js$")
    set(shorten COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs ${RIMBLAZE_NODE}
                ${CMAKE_SOURCE_DIR}/cmake/minify_locals.js ${RIMBLAZE_SITE}/${file})
  endif()
  add_custom_command(OUTPUT ${RIMBLAZE_SITE}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${RIMBLAZE_WEB_DIR}/page/${file} ${RIMBLAZE_SITE}/${file}
    ${shorten}
    DEPENDS ${RIMBLAZE_WEB_DIR}/page/${file} ${CMAKE_SOURCE_DIR}/cmake/minify_locals.js)
  list(APPEND RIMBLAZE_PAGE_FILES ${RIMBLAZE_SITE}/${file})
endforeach()
# The page's constants for the key events it hands the program, made from the list the C++ reads.
add_custom_command(OUTPUT ${RIMBLAZE_SITE}/page_keys.js
  COMMAND ${CMAKE_COMMAND} -DDEF=${RIMBLAZE_WEB_DIR}/page_keys.def -DOUT=${RIMBLAZE_SITE}/page_keys.js
          -P ${CMAKE_SOURCE_DIR}/cmake/page_keys.cmake
  DEPENDS ${RIMBLAZE_WEB_DIR}/page_keys.def ${CMAKE_SOURCE_DIR}/cmake/page_keys.cmake)
list(APPEND RIMBLAZE_PAGE_FILES ${RIMBLAZE_SITE}/page_keys.js)
add_custom_target(rimblaze_page ALL DEPENDS ${RIMBLAZE_PAGE_FILES})

include(${CMAKE_SOURCE_DIR}/cmake/web_app.cmake)
