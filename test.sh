#!/usr/bin/env bash
# Sets up and builds like ./run.sh, then runs every test headless.
# The exit code is CTest's.
set -euo pipefail
cd "$(dirname "$0")"
# With an empty environment (env -i) the shell's own PATH is not exported,
# and CMake, which finds its files through it, cannot start.
printenv PATH >/dev/null || export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
./run.sh --test-setup
cd build
exec ctest --output-on-failure --parallel "$(nproc)" "$@"
