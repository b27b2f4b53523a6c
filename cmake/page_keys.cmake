# Makes the page's constants for the key events it hands the program from the one list the C++ reads
# (src/host/web/page_keys.def): cmake -DDEF=<page_keys.def> -DOUT=<page_keys.js> -P page_keys.cmake
file(STRINGS ${DEF} rows REGEX "^PAGE_(PORT_)?KEY\\(")
set(kinds "")
set(ports "")
foreach(row ${rows})
  if(NOT row MATCHES "^PAGE_(PORT_)?KEY\\(([A-Za-z]+), *([0-9]+)\\)$")
    message(FATAL_ERROR "${DEF}: a row that is not PAGE_KEY(Name, value) or PAGE_PORT_KEY(Name, value): ${row}")
  endif()
  string(TOUPPER ${CMAKE_MATCH_2} name)
  if(CMAKE_MATCH_1)
    string(APPEND ports "${name}: ${CMAKE_MATCH_3}, ")
  else()
    string(APPEND kinds "${name}: ${CMAKE_MATCH_3}, ")
  endif()
endforeach()
string(REGEX REPLACE ", $" "" kinds "${kinds}")
string(REGEX REPLACE ", $" "" ports "${ports}")
file(WRITE ${OUT}.new
  "// Made by the build from src/host/web/page_keys.def: the key events the page hands the program.\n"
  "/* exported PAGE_KEY, PAGE_PORT_KEY */\n"
  "var PAGE_KEY = Object.freeze({${kinds}});\n"
  "var PAGE_PORT_KEY = Object.freeze({${ports}});\n")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
