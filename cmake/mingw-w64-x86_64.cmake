# Cross-builds the Windows x64 executables on Debian with MinGW-w64 (the POSIX thread model,
# for std::thread). Libraries and packages are looked for only in the MinGW root and in the
# staging prefix that scripts/build-windows.sh fills, so no Linux header or library is seen.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Where the cross-built GoogleTest and the nlohmann-json headers were staged.
set(ZEPBC_WINDOWS_STAGING "" CACHE PATH "Prefix of the libraries staged for the Windows build")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZEPBC_WINDOWS_STAGING)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${ZEPBC_WINDOWS_STAGING})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static, so that tests and tools run under Wine without the MinGW runtime DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Tests, test discovery and build-time generators run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
