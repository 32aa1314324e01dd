# Sourced by the scripts: installs the Debian packages the build needs when missing, and brings
# them (with the C library's headers) up to the archive's current versions once a day, so a
# slip that only today's packages show (a header no longer pulled in by another) shows here
# first. Offline, the packages at hand are used.
tivorn_need_packages() {
    local missing=()
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    local stale=""
    if [ -z "$(find /var/lib/apt/lists -maxdepth 1 -name '*_Packages*' -mmin -1440 2>/dev/null |
        head -n 1)" ]; then
        stale=1
    fi
    if [ ${#missing[@]} -eq 0 ] && [ -z "$stale" ]; then
        return 0
    fi
    if ! $sudo apt-get update -qq >&2; then
        [ ${#missing[@]} -eq 0 ] && { echo "apt-get update failed: using the packages at hand" >&2; return 0; }
        return 1
    fi
    [ ${#missing[@]} -gt 0 ] && echo "Installing: ${missing[*]}" >&2
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
        libc6-dev libstdc++-12-dev "$@" >&2
}

TIVORN_BUILD_PACKAGES=(build-essential cmake ninja-build pkg-config libssl-dev zlib1g-dev
                       libpugixml-dev libisal-dev libudev-dev libgl-dev qt6-base-dev
                       qt6-base-dev-tools qt6-svg-dev qt6-translations-l10n qt6-tools-dev
                       qt6-l10n-tools fonts-vlgothic python3-dev pybind11-dev dh-python)
# zsh and fish: the completion tests load tivorn-cli's scripts in them (skipped without);
# groff-base and man-db render and index the man pages in their test.
# dbus-daemon: a private session bus with a fake desktop portal for the file choosers.
# weston and qt6-wayland: the desktop program in a headless Wayland session. at-spi2-core,
# python3-pyatspi and xvfb: its accessibility tree walked over AT-SPI. strace: how often a
# run opens its container. jq: a strict reader of the JSON listing. Each such test skips with
# its reason where a package is missing. uidmap: an ordinary user runs the two-user lock tests
# in a user namespace, the user's subordinate ids standing for the other users. acl: setfacl
# shares a program folder with a second user in the lock tests. python3-pytest: the Python
# module's tests (left out without it).
TIVORN_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev clang-format
                      zsh fish groff-base man-db dbus-daemon weston qt6-wayland at-spi2-core
                      python3-pyatspi xvfb strace jq uidmap acl python3-pytest)

# Compiler cache when present: worktrees and rebuilds share object files.
tivorn_cmake_launcher() {
    if command -v ccache >/dev/null; then
        export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
        echo "-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
    fi
}
