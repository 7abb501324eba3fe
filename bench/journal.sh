#!/usr/bin/env bash
# The production journal's date change on a generated plant of 50,000 work records against a bare
# libpq fetch of the same four statements, on a throwaway cluster: medians and ratios.
#   bench/journal.sh [N] [--plans]
exec "$(dirname "$0")/throwaway.sh" bench_journal "$@"
