#!/usr/bin/env bash
# The production journal's date change on a generated plant of 50,000 work records against a bare
# libpq fetch of the same four statements, on a throwaway cluster: medians and ratios.
#   bench/journal.sh [N] [--plans]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELTRO_BUILD_DIR:-$root/build}
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target bench_journal >/dev/null
cluster=$(mktemp -d "${TMPDIR:-/tmp}/veltro-journal.XXXXXX")
"$root/scripts/pg.sh" start "$cluster"
trap '"$root/scripts/pg.sh" stop "$cluster"; rm -rf "$cluster"' EXIT
"$root/scripts/db-init.sh" "$cluster" veltro_template
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$cluster/runtime}
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
VELTRO_PGHOST=$cluster/socket QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/bench/bench_journal" "$@"
