# The posix flavour of mingw-w64's compilers: the tests use std::thread,
# which the win32 flavour lacks. Everything links statically (see the top
# CMakeLists), so no MinGW runtime DLL is needed on the user's machine.
set(CMAKE_C_COMPILER ${MORV_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MORV_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${MORV_MINGW_TRIPLE}-windres)
set(CMAKE_OBJDUMP ${MORV_MINGW_TRIPLE}-objdump CACHE FILEPATH "objdump for the target")

set(CMAKE_FIND_ROOT_PATH /usr/${MORV_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(MORV_WINE wine)
if(MORV_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${MORV_WINE})
endif()
