#!/usr/bin/env bash
# Installs what is missing, builds the application with clang (the compiler the
# test build checks) and starts it. Without an interface on the bus,
# ZEL_SIMULATED_DEVICE (zel16, zel16-no-optical, zel4, zel8) puts a simulated one there.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
zel_install_packages

build="$ZEL_ROOT/build/app"
CC=clang CXX=clang++ cmake -S "$ZEL_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEL_BUILD_TESTS=OFF -DZEL_BUILD_BENCH=OFF
cmake --build "$build" --target zel_app -j "$(zel_jobs)"

exec "$build/zel_app_artefacts/Release/ZEL" "$@"
