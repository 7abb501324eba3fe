#!/usr/bin/env bash
# Loads a database into the running throwaway cluster.
#   scripts/db-init.sh CLUSTER_DIR DBNAME [demo]
# Creates DBNAME afresh at the newest level of db/migrations (scripts/veltro-db.sh upgrade), with
# the service code's account "sys" as an administrator, and the demo plant (db/demo.sql) with "demo".
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1 db=$2 demo=${3:-}
psql_() { PGOPTIONS="-c client_min_messages=warning" "$root/scripts/pg.sh" psql "$dir" "$@"; }
psql_ -d postgres -c "drop database if exists \"$db\" with (force)" >/dev/null
psql_ -d postgres -c "create database \"$db\"" >/dev/null
veltro_db() { "$root/scripts/veltro-db.sh" --host "$dir/socket" --port 5432 --user postgres --dbname "$db" "$@"; }
veltro_db upgrade 2>/dev/null
veltro_db service-account administrator >/dev/null
[ "$demo" = demo ] && psql_ -d "$db" -f "$root/db/demo.sql" >/dev/null
true
