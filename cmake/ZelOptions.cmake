# Build switches shared by every target.

option(ZEL_BUILD_TESTS "Build the GoogleTest runners" ON)
option(ZEL_BUILD_BENCH "Build zel_bench" ON)
option(ZEL_FUZZ "Build the libFuzzer targets (clang only)" OFF)
set(ZEL_SANITIZE "" CACHE STRING "Comma-separated sanitizers for every target, e.g. address,undefined")

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "" FORCE)
endif()

# juce_core embeds __DATE__/__TIME__, which defeats ccache unless told to ignore it;
# the base folder lets a fresh clone elsewhere hit the same cache.
find_program(ZEL_CCACHE ccache)
if(ZEL_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
        CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime
        CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${ZEL_CCACHE})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_C_COMPILER_LAUNCHER})
endif()

if(ZEL_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ZEL_FUZZ needs clang (configure with CC=clang CXX=clang++)")
endif()

# Fuzz targets always run under ASan and UBSan.
if(ZEL_FUZZ AND ZEL_SANITIZE STREQUAL "")
    set(ZEL_SANITIZE "address,undefined")
endif()

if(NOT ZEL_SANITIZE STREQUAL "")
    add_compile_options(-fsanitize=${ZEL_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=${ZEL_SANITIZE})
endif()

if(ZEL_FUZZ)
    # Coverage for every object, so the fuzzers are guided through the library too.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
