#!/usr/bin/env bash
# "Экспорт в Excel" of a 100,000-row list against opening that list, measured in the same run on a
# throwaway cluster: the median of N runs of each and their ratio.
#   bench/export.sh [N]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELTRO_BUILD_DIR:-$root/build}
if [ ! -x "$build/bench/bench_export" ]; then
  [ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target bench_export
fi
cluster=$(mktemp -d "${TMPDIR:-/tmp}/veltro-export.XXXXXX")
"$root/scripts/pg.sh" start "$cluster"
trap '"$root/scripts/pg.sh" stop "$cluster"; rm -rf "$cluster"' EXIT
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$cluster/runtime}
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
VELTRO_PGHOST=$cluster/socket QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/bench/bench_export" "$@"
