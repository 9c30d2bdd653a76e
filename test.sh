#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors (the benchmark's helpers too, for its
# smoke test) and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPL_WERROR=ON -DPL_BENCH=ON >/dev/null
cmake --build build/test
cd build/test
ctest --output-on-failure --timeout 600 -j "$(nproc)"
