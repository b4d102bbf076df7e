#!/usr/bin/env bash
# The two commands of Orvex:
#   ./build.sh run    set up, build and start the program
#   ./build.sh test   set up, build everything and run every test
set -euo pipefail
cd "$(dirname "$0")"

usage() {
    echo "usage: ./build.sh run | test" >&2
    exit 2
}
[ $# -eq 1 ] || usage

build() {
    ./scripts/install-deps
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build build -j "$(nproc)"
}

# The same tests again in a build with AddressSanitizer and UndefinedBehaviorSanitizer; the
# checks of the tree's shape and the fuzzer ran in the first pass already.
sanitized_tests() {
    cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVEX_SANITIZE=ON
    cmake --build build-sanitize -j "$(nproc)"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)" -E '^(layers|format)$'
}

case "$1" in
run)
    build
    if [ ! -x build/orvex ]; then
        echo "Orvex is not yet runnable: its window and interface are not built yet." >&2
        exit 1
    fi
    exec build/orvex
    ;;
test)
    build
    ctest --test-dir build --output-on-failure -j "$(nproc)"
    sanitized_tests
    ;;
*)
    usage
    ;;
esac
