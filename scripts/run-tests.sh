#!/usr/bin/env bash
# Installs what is missing, builds everything with clang under ASan and UBSan
# (fuzz targets included) and runs the whole suite under a virtual X display.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
zel_install_packages

build="$zel_test_build"
zel_configure_test_build
cmake --build "$build" -j "$(zel_jobs)"

export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ZEL_NET_LOOPBACK_ONLY=1
cd "$build"
# -noreset: Xvfb otherwise resets whenever its last client leaves, breaking the connection of a
# test process that is just connecting.
xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" ctest --output-on-failure -j "$(zel_jobs)" "$@"
