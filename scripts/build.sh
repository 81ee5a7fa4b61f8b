#!/usr/bin/env bash
# Configures and builds one build folder: build.sh FOLDER [cmake options...]
# RAVELIST_JOBS caps the parallel jobs (default: one per core).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
folder="$1"; shift
cmake -S "$top" -B "$folder" "$@" >/dev/null
cmake --build "$folder" -j"${RAVELIST_JOBS:-$(nproc)}"
