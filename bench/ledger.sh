#!/usr/bin/env bash
# "Движение ТМЦ" of one item on a generated stock ledger of 100,000 and then 1,000,000 rows against a
# bare libpq fetch of the same rows, its server time at both sizes, and "Проверка остатков" of the
# whole plant, on a throwaway cluster. A few minutes.
#   bench/ledger.sh [RUNS [SMALL [LARGE]]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELTRO_BUILD_DIR:-$root/build}
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target bench_ledger >/dev/null
cluster=$(mktemp -d "${TMPDIR:-/tmp}/veltro-ledger.XXXXXX")
"$root/scripts/pg.sh" start "$cluster"
trap '"$root/scripts/pg.sh" stop "$cluster"; rm -rf "$cluster"' EXIT
"$root/scripts/db-init.sh" "$cluster" veltro_template
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$cluster/runtime}
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
VELTRO_PGHOST=$cluster/socket QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/bench/bench_ledger" "$@"
