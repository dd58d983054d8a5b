# Shared by the run and test scripts: installs what is missing and configures a build.
set -euo pipefail

ZEL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

ZEL_PACKAGES=(
    build-essential cmake ninja-build pkg-config ccache
    juce-modules-source libcurl4-openssl-dev libusb-1.0-0-dev libasound2-dev libjack-jackd2-dev libx11-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    xvfb xauth x11-utils desktop-file-utils
    python3 openbox xfwm4 icewm jwm fluxbox trayer tint2 dbus-daemon xdotool libxtst-dev xtrace
    fonts-manrope fonts-roboto-unhinted fonts-open-sans fonts-dejavu-core
)

zel_install_packages() {
    local missing=()
    for p in "${ZEL_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo="sudo"
        $sudo apt-get update
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
    fi
}

# The sanitizer build the test command runs, with the fuzz targets.
zel_test_build="$ZEL_ROOT/build/test"
zel_configure_test_build() {
    CC=clang CXX=clang++ cmake -S "$ZEL_ROOT" -B "$zel_test_build" -G Ninja \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEL_SANITIZE=address,undefined -DZEL_FUZZ=ON
}

zel_jobs() {
    nproc 2>/dev/null || echo 2
}
