# Debian packages the project needs, and a helper that installs the missing
# ones. Sourced by the other scripts.

# Building the game and its tools.
BUILD_PACKAGES=(cmake ninja-build g++ libsdl2-dev zlib1g-dev libgif-dev libseccomp-dev)
# Building and running the tests and benchmarks (man-db and groff-base
# render the manual pages in their test).
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev
    desktop-file-utils appstream man-db groff-base)
# Building the Debian package and checking it (scripts/deb.sh).
PACKAGE_PACKAGES=(dpkg-dev file lintian desktop-file-utils appstream)
# Building and running the fuzz targets (clang with libFuzzer).
FUZZ_PACKAGES=(clang libclang-rt-14-dev)

# ensure_packages PKG...: installs what is missing with apt-get when run as
# root; otherwise prints the one line to run and stops the script.
ensure_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get install -y -qq "${missing[@]}"
    else
        echo "Some packages are missing. Run this, then try again:"
        echo "  sudo apt-get install -y ${missing[*]}"
        exit 1
    fi
}

# Running the end-to-end tests: a virtual X server, input and window tools,
# screenshots, valgrind for the whole program's leak check, and a small
# window manager for switching between programs.
E2E_PACKAGES=(xvfb xdotool x11-apps x11-utils imagemagick valgrind twm)

# The Windows build: the MinGW-w64 cross compiler, zlib for its tests, Wine
# (32-bit, so the i386 architecture) to run them, zip for the archive.
WINDOWS_PACKAGES=(cmake ninja-build g++-mingw-w64-i686 libz-mingw-w64-dev googletest wine wine32:i386 zip)

# The web build: Debian's Emscripten (it brings Node and binaryen). Its
# browser tests drive Debian's Chromium and Firefox, from Node with npm
# packages pinned in tests/web/package-lock.json.
WEB_PACKAGES=(cmake ninja-build emscripten)
WEB_TEST_PACKAGES=(chromium firefox-esr)

# ensure_npm: npm comes with some Node packages and is a package of its own
# in Debian's.
ensure_npm() {
    command -v npm >/dev/null 2>&1 || ensure_packages npm
}

# ensure_i386_architecture: lets apt install 32-bit packages (wine32) when
# run as root; otherwise prints the line to run and stops the script.
ensure_i386_architecture() {
    dpkg --print-foreign-architectures | grep -q -x i386 && return 0
    if [ "$(id -u)" -eq 0 ]; then
        dpkg --add-architecture i386
        apt-get update -qq
    else
        echo "32-bit packages are not enabled. Run this, then try again:"
        echo "  sudo dpkg --add-architecture i386 && sudo apt-get update"
        exit 1
    fi
}
