# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds the Windows programs (x86_64) with Debian's mingw-w64.
# Use: cmake -S . -B build/windows -DQUIRVENC_PLATFORM=windows \
#        -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUIRVENC_MINGW_PREFIX x86_64-w64-mingw32)
# The posix thread model is Debian's default for C++; either model builds.
find_program(QUIRVENC_MINGW_CXX NAMES ${QUIRVENC_MINGW_PREFIX}-g++-posix
                                      ${QUIRVENC_MINGW_PREFIX}-g++-win32
                                      ${QUIRVENC_MINGW_PREFIX}-g++ REQUIRED)
find_program(QUIRVENC_MINGW_CC NAMES ${QUIRVENC_MINGW_PREFIX}-gcc-posix
                                     ${QUIRVENC_MINGW_PREFIX}-gcc-win32
                                     ${QUIRVENC_MINGW_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${QUIRVENC_MINGW_CXX})
if(QUIRVENC_MINGW_CC)
  set(CMAKE_C_COMPILER ${QUIRVENC_MINGW_CC})
endif()
set(CMAKE_RC_COMPILER ${QUIRVENC_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${QUIRVENC_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Each program is one self-contained file: no libgcc, libstdc++ or
# winpthread DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Tests and benchmarks run the programs under wine.
find_program(QUIRVENC_WINE NAMES wine wine64)
if(QUIRVENC_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUIRVENC_WINE})
endif()
