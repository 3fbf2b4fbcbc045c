#!/usr/bin/env bash
# Builds the libFuzzer targets of the data-file readers (clang, ASan and
# UBSan) and runs each for a bounded time, starting from the committed seeds.
# Usage: scripts/fuzz.sh [SECONDS]   (per target, default 20)
# New inputs collect in build/fuzz/corpus/; a crash leaves its input in
# build/fuzz/ and fails the script. tests/fuzz/targets.txt lists the targets.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"

seconds="${1:-20}"
cmake --workflow --preset fuzz

mapfile -t targets < tests/fuzz/targets.txt
for target in "${targets[@]}"; do
    corpus="build/fuzz/corpus/$target"
    mkdir -p "$corpus"
    options=(-max_total_time="$seconds" -print_final_stats=1 -artifact_prefix=build/fuzz/)
    if [ -f "tests/fuzz/$target.dict" ]; then options+=(-dict="tests/fuzz/$target.dict"); fi
    echo "== fuzz_$target, ${seconds} s"
    "build/fuzz/tests/fuzz/fuzz_$target" "${options[@]}" "$corpus" "tests/fuzz/corpus/$target"
done
