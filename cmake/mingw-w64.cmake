# The Windows build, cross-compiled on Debian with mingw-w64 (the POSIX thread model, for std::thread):
# cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake; the tools the build runs (the font converter, the
# picture maker) and the tests run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(RIMBLAZE_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${RIMBLAZE_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${RIMBLAZE_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${RIMBLAZE_MINGW}-windres)
# SDL2 and libpng, built static by cmake/windows/build_deps.sh, are looked for beside the toolchain's own.
if(NOT RIMBLAZE_WINDOWS_DEPS)
  set(RIMBLAZE_WINDOWS_DEPS ${CMAKE_BINARY_DIR}/deps/prefix)
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${RIMBLAZE_MINGW} ${RIMBLAZE_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# zlib linked in, not zlib1.dll beside the program.
set(ZLIB_USE_STATIC_LIBS ON)
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR wine)
endif()
