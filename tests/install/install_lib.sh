# Shared by the install tests (sourced): a temporary folder, $work, removed
# at exit; fail, which counts what failed for the test's exit code; and
# install_build BUILD, which installs the build into $root, inside $work.
work=$(mktemp -d /tmp/arena-install-XXXXXX)
trap 'rm -rf "$work"' EXIT
root=$work/root
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

install_build() {
    if ! cmake --install "$1" --prefix "$root" >"$work/install.log" 2>&1; then
        cat "$work/install.log" >&2
        echo "FAIL: cmake --install" >&2
        exit 1
    fi
}
