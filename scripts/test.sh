#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh --tests
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVENDREL_WARNINGS_AS_ERRORS=ON -DBUILD_TESTING=ON
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)"
