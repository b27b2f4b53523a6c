# Run by the browser build (cmake -P) once every other file of the site is made: writes SITE/sw.js from
# TEMPLATE with the site's files, each with the SHA-256 of its contents (the worker keeps a build only
# when every file it fetched is that very file), and a version that is the hash of them all and of the
# template, so that every build that changes a file, or the worker, is a new version.
file(GLOB files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
file(SHA256 ${SITE}/index.html page)
set(listed "['./', '${page}']")  # the page under its folder's address
file(SHA256 ${TEMPLATE} sums)
foreach(file ${files})
  if(IS_DIRECTORY ${SITE}/${file})
    continue()
  endif()
  file(SHA256 ${SITE}/${file} sum)
  string(APPEND sums "${file} ${sum}\n")
  string(APPEND listed ",\n             ['${file}', '${sum}']")
endforeach()
string(SHA256 version "${sums}")
string(SUBSTRING ${version} 0 16 RIMBLAZE_SITE_VERSION)
set(RIMBLAZE_SITE_FILES ${listed})
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
