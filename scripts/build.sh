#!/usr/bin/env bash
# Configures and builds into build/ (Ninja); VELTRO_BUILD=sanitize builds into build-sanitize/
# with AddressSanitizer and UndefinedBehaviorSanitizer, stopping at the first finding.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
flags=()
if [ "${VELTRO_BUILD:-}" = sanitize ]; then
  dir=build-sanitize
  san="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
  flags=(-DCMAKE_CXX_FLAGS="$san" -DCMAKE_EXE_LINKER_FLAGS="$san" -DCMAKE_SHARED_LINKER_FLAGS="$san")
fi
[ -f $dir/build.ninja ] || cmake -S . -B $dir -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${flags[@]}" >/dev/null
cmake --build $dir -j "$(nproc)" "$@"
