#!/usr/bin/env bash
# Installs what is missing, builds with address and undefined-behaviour sanitizers, runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset sanitize
cmake --build --preset sanitize
ctest --preset sanitize
