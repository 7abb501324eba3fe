#!/usr/bin/env bash
# "Движение ТМЦ" of one item on a generated stock ledger of 100,000 and then 1,000,000 rows against a
# bare libpq fetch of the same rows, its server time at both sizes, and "Проверка остатков" of the
# whole plant, on a throwaway cluster. A few minutes.
#   bench/ledger.sh [RUNS [SMALL [LARGE]]]
exec "$(dirname "$0")/throwaway.sh" bench_ledger "$@"
