#!/usr/bin/env bash
# Lists following another workstation: latency from a commit to the other's list showing it, and
# the CPU of idle listening, on a throwaway cluster with the demo plant.
#   bench/live.sh [changes]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELTRO_BUILD_DIR:-$root/build}
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target bench_live >/dev/null
cluster=$(mktemp -d "${TMPDIR:-/tmp}/veltro-live.XXXXXX")
"$root/scripts/pg.sh" start "$cluster"
trap '"$root/scripts/pg.sh" stop "$cluster"; rm -rf "$cluster"' EXIT
"$root/scripts/db-init.sh" "$cluster" veltro_demo demo
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$cluster/runtime}
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
VELTRO_PGHOST=$cluster/socket QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/bench/bench_live" "$@"
