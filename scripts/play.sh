#!/usr/bin/env bash
# Installs what is missing, builds, and plays the default session on the bundled data.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target nursery
exec ./build/default/nursery "$@"
