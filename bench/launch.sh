#!/usr/bin/env bash
# The production lists on a generated plant (bench/large_plant.sql) of 5,000 and of 20,000 order
# lines, on a throwaway cluster: the open time of each list against a bare libpq fetch of the same
# statement, and the server time of each statement at both sizes. Stops the cluster again.
#   bench/launch.sh [N]            N runs (default 11)
#   SMALL=5000 LARGE=20000 bench/launch.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELTRO_BUILD_DIR:-$root/build}
small=${SMALL:-5000} large=${LARGE:-20000}
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target bench_launch >/dev/null
cluster=$(mktemp -d "${TMPDIR:-/tmp}/veltro-launch.XXXXXX")
"$root/scripts/pg.sh" start "$cluster"
trap '"$root/scripts/pg.sh" stop "$cluster"; rm -rf "$cluster"' EXIT
for lines in "$small" "$large"; do
  "$root/scripts/db-init.sh" "$cluster" "plant_$lines"
  PGOPTIONS="-c client_min_messages=warning" "$root/scripts/pg.sh" psql "$cluster" -d "plant_$lines" -q \
    -v lines="$lines" -f "$root/bench/large_plant.sql" >/dev/null
done
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$cluster/runtime}
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
VELTRO_PGHOST=$cluster/socket "$build/bench/bench_launch" "plant_$small" "$small" "plant_$large" "$large" "$@"
