# Cross-compiles for 64-bit Windows with Debian's mingw-w64 compilers. The
# -posix variants are needed: std::thread and std::mutex live only there.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(KESTRA_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KESTRA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KESTRA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KESTRA_MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${KESTRA_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Qt for Windows lives outside the compilers' own root: -DKESTRA_QT_WINDOWS=<its prefix>.
if(KESTRA_QT_WINDOWS)
    list(APPEND CMAKE_FIND_ROOT_PATH ${KESTRA_QT_WINDOWS})
    list(APPEND CMAKE_PREFIX_PATH ${KESTRA_QT_WINDOWS})
endif()
# Programs run on the build machine under Wine when a step must run one.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
