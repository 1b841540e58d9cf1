#!/usr/bin/env bash
# Sets up, builds and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
build=${TARN_BUILD_DIR:-"$root/build"}
werror=OFF
[ -n "${CI:-}" ] && werror=ON
# The tests are turned on here, since the shared build folder may have been set up without them
# (scripts/run.sh does so); a run in which no test ran is a failure, not a pass.
"$root/scripts/build.sh" "$build" -DTARN_WERROR=$werror -DTARN_BUILD_TESTS=ON "$@"
cd "$build"
ctest --output-on-failure --no-tests=error -j "$(nproc)" --timeout 300
