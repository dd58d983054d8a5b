# Third-party packages, all from the distribution.

find_package(JUCE CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# Debian's JUCE uses the system codecs instead of its bundled copies.
pkg_check_modules(ZEL_SYSTEM_LIBS REQUIRED IMPORTED_TARGET
    libpng libjpeg flac vorbis vorbisenc vorbisfile ogg zlib libcurl)
pkg_check_modules(ZEL_LIBUSB REQUIRED IMPORTED_TARGET libusb-1.0)
pkg_check_modules(ZEL_ALSA REQUIRED IMPORTED_TARGET alsa)
pkg_check_modules(ZEL_X11 REQUIRED IMPORTED_TARGET x11)

if(ZEL_BUILD_TESTS)
    find_package(GTest REQUIRED)
    include(GoogleTest)
endif()

if(ZEL_BUILD_BENCH)
    find_package(benchmark QUIET)
    if(NOT benchmark_FOUND)
        message(STATUS "Google Benchmark not found: zel_bench is not built")
        set(ZEL_BUILD_BENCH OFF)
    endif()
endif()
