#!/usr/bin/env bash
# The whole plant soaked with faults injected: N workstations running the plant's movements at the
# same moment for S seconds on a throwaway database made from the demo data, then the invariants.
# Prints actions per second, refusals, faults, retries, reconnects and every invariant's count.
#   bench/soak.sh [--workstations N] [--seconds S] [--faults on|off] [--seed K] [--lock-timeout SECONDS]
# With VELTRO_PGHOST naming a running cluster that holds veltro_demo, it soaks there; otherwise it
# starts a cluster of its own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELTRO_BUILD_DIR:-$root/build}
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target bench_soak >/dev/null
if [ -z "${VELTRO_PGHOST:-}" ] || ! psql -h "$VELTRO_PGHOST" -U postgres -d veltro_demo -Atc 'select 1' >/dev/null 2>&1; then
  cluster=$(mktemp -d "${TMPDIR:-/tmp}/veltro-soak.XXXXXX")
  "$root/scripts/pg.sh" start "$cluster"
  trap '"$root/scripts/pg.sh" stop "$cluster"; rm -rf "$cluster"' EXIT
  "$root/scripts/db-init.sh" "$cluster" veltro_demo demo >/dev/null
  export VELTRO_PGHOST=$cluster/socket
fi
"$build/bench/bench_soak" --template veltro_demo "$@"
