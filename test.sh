#!/usr/bin/env bash
# Sets up and builds like ./run.sh, then runs every test headless.
# The exit code is CTest's.
set -euo pipefail
cd "$(dirname "$0")"
./run.sh --test-setup
cd build
exec ctest --output-on-failure --parallel "$(nproc)" "$@"
