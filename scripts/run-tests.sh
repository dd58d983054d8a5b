#!/usr/bin/env bash
# Installs what is missing, builds everything with clang under ASan and UBSan
# (fuzz targets included) and runs the whole suite under a virtual X display.
# ZEL_TEST_BUILD=plain builds with gcc instead, without sanitizers or fuzz targets,
# into build/test-plain: the same suite on the allocator and timing a user's build has.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
zel_install_packages

case "${ZEL_TEST_BUILD:-sanitizer}" in
sanitizer)
    build="$zel_test_build"
    zel_configure_test_build
    ;;
plain)
    build="$ZEL_ROOT/build/test-plain"
    CC=gcc CXX=g++ cmake -S "$ZEL_ROOT" -B "$build" -G Ninja \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEL_SANITIZE= -DZEL_FUZZ=OFF
    ;;
*)
    echo "ZEL_TEST_BUILD is sanitizer (the default) or plain, not '$ZEL_TEST_BUILD'" >&2
    exit 2
    ;;
esac
cmake --build "$build" -j "$(zel_jobs)"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ZEL_NET_LOOPBACK_ONLY=1
cd "$build"
# -noreset: Xvfb otherwise resets whenever its last client leaves, breaking the connection of a
# test process that is just connecting.
xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" ctest --output-on-failure -j "$(zel_jobs)" "$@"
