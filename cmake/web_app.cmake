# The browser version as an app: the manifest's icons (drawn by the native picture maker) copied into the
# site, and the service worker made last from its template with the list of the site's files and a
# version taken from their contents, so that every new build is a new version.
set(RIMBLAZE_WEB_ICONS)
foreach(name icon-192 icon-512 icon-maskable-512)
  set(icon ${RIMBLAZE_NATIVE_DIR}/web/${name}.png)
  if(NOT EXISTS ${icon})
    message(FATAL_ERROR "${icon} is missing: build the native pictures target first (./rimblaze.sh web build does)")
  endif()
  add_custom_command(OUTPUT ${RIMBLAZE_SITE}/${name}.png
    COMMAND ${CMAKE_COMMAND} -E copy ${icon} ${RIMBLAZE_SITE}/${name}.png
    DEPENDS ${icon})
  list(APPEND RIMBLAZE_WEB_ICONS ${RIMBLAZE_SITE}/${name}.png)
endforeach()

add_custom_command(OUTPUT ${RIMBLAZE_SITE}/sw.js
  COMMAND ${CMAKE_COMMAND} -DSITE=${RIMBLAZE_SITE} -DTEMPLATE=${RIMBLAZE_WEB_DIR}/page/service_worker.js
          -P ${CMAKE_SOURCE_DIR}/cmake/service_worker.cmake
  DEPENDS rimblaze_web ${RIMBLAZE_PAGE_FILES} ${RIMBLAZE_WEB_ICONS} ${RIMBLAZE_WEB_DIR}/page/service_worker.js
          ${CMAKE_SOURCE_DIR}/cmake/service_worker.cmake
  COMMENT "Listing the site's files for the service worker")
add_custom_target(rimblaze_service_worker ALL DEPENDS ${RIMBLAZE_SITE}/sw.js)
# Made only once the page's files are all in place: the page's own target writes them (copied, and its
# scripts shortened), and a listing made while it still writes them would name files the site never holds.
add_dependencies(rimblaze_service_worker rimblaze_page rimblaze_web)
