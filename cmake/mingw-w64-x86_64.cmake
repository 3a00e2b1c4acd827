# Cross build for 64-bit Windows with Debian's MinGW-w64 compilers, tested
# under Wine:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#   cmake --build build-windows && (cd build-windows && ctest)
# The posix-thread variant of the compilers is the one whose C++ runtime has
# std::thread, which the tests use; the program links it all statically.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUORVELD_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUORVELD_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUORVELD_MINGW_PREFIX}-g++-posix)
set(CMAKE_AR ${QUORVELD_MINGW_PREFIX}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${QUORVELD_MINGW_PREFIX}-gcc-ranlib-posix CACHE FILEPATH "")

# Only the target's own libraries and headers; the build machine's GoogleTest
# is a Linux library and must never be picked up.
set(CMAKE_FIND_ROOT_PATH /usr/${QUORVELD_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config likewise looks only among the target's own .pc files.
set(ENV{PKG_CONFIG_LIBDIR} /usr/${QUORVELD_MINGW_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# ctest runs the Windows executables under Wine's 64-bit loader, in a Wine
# prefix of the build folder's own (created on the first start, which takes a
# few seconds more), with no Mono or Gecko installer prompts and no debug
# chatter on standard error. Wine gives a Windows file name its Unix name in
# the locale's character set, so the locale is a UTF-8 one: in the C locale
# (a fresh machine, a CI job) a name outside ASCII has none. wine-run.sh
# starts a test again when Wine ends before the test has started.
find_program(QUORVELD_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(QUORVELD_WINE64 NAMES wine64)
if(QUORVELD_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      sh ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh env LC_ALL=C.UTF-8
      WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix WINEARCH=win64 WINEDEBUG=-all
      WINEDLLOVERRIDES=mscoree,mshtml= ${QUORVELD_WINE64})
endif()
