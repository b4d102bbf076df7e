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
    ;;
*)
    usage
    ;;
esac
