#!/usr/bin/env bash
# Runs the whole test suite on a fresh machine: installs what is missing, builds, starts a
# throwaway PostgreSQL cluster, loads the template and demo databases, runs CTest, stops the cluster.
#   scripts/test.sh [--sanitize] [ctest args]
# --sanitize: the suite built with AddressSanitizer and UndefinedBehaviorSanitizer (in
# build-sanitize/), each test stopping at its first finding.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
builddir=build
if [ "${1:-}" = --sanitize ]; then
  shift
  export VELTRO_BUILD=sanitize
  builddir=build-sanitize
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
scripts/setup.sh
scripts/build.sh
cluster=$(scripts/pg.sh dir test)
scripts/pg.sh stop "$cluster" 2>/dev/null || true
rm -rf "$cluster"
scripts/pg.sh start "$cluster"
trap '"$root/scripts/pg.sh" stop "$cluster"; rm -rf "$cluster"' EXIT
scripts/db-init.sh "$cluster" veltro_template
scripts/db-init.sh "$cluster" veltro_demo demo
export VELTRO_PGHOST=$cluster/socket
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$cluster/runtime}
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
cd "$builddir"
ctest --output-on-failure -j "$(nproc)" "$@"
