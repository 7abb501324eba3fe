#!/usr/bin/env bash
# Round trips per user action through a proxy that delays each direction by 25 ms, on a throwaway
# cluster with the demo plant; stops the cluster again.
#   bench/roundtrips.sh [repetitions]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELTRO_BUILD_DIR:-$root/build}
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target bench_roundtrips >/dev/null
cluster=$(mktemp -d "${TMPDIR:-/tmp}/veltro-roundtrips.XXXXXX")
"$root/scripts/pg.sh" start "$cluster"
trap '"$root/scripts/pg.sh" stop "$cluster"; rm -rf "$cluster"' EXIT
"$root/scripts/db-init.sh" "$cluster" veltro_erp_dev demo
mkdir -p "$cluster/runtime" && chmod 700 "$cluster/runtime"
VELTRO_PGHOST=$cluster/socket XDG_RUNTIME_DIR=$cluster/runtime "$build/bench/bench_roundtrips" "$@"
