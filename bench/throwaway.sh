#!/usr/bin/env bash
# Builds a benchmark and runs it on a throwaway cluster holding the template "veltro_template"
# (its socket directory in VELTRO_PGHOST), which is stopped and removed afterwards.
#   bench/throwaway.sh TARGET [ARGUMENTS...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELTRO_BUILD_DIR:-$root/build}
target=$1
shift
[ -f "$build/build.ninja" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target "$target" >/dev/null
cluster=$(mktemp -d "${TMPDIR:-/tmp}/veltro-$target.XXXXXX")
"$root/scripts/pg.sh" start "$cluster"
trap '"$root/scripts/pg.sh" stop "$cluster"; rm -rf "$cluster"' EXIT
"$root/scripts/db-init.sh" "$cluster" veltro_template
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$cluster/runtime}
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
VELTRO_PGHOST=$cluster/socket QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/bench/$target" "$@"
