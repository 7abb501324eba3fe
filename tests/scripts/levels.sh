#!/usr/bin/env bash
# The database levels and the install script, on the throwaway cluster (VELTRO_PGHOST):
# - a database left at every earlier level and upgraded to the newest has the same schema
#   (pg_dump --schema-only) as a new install, and upgrading again applies nothing;
# - the install creates the first administrator with the password typed, who logs in with it;
#   add-user puts a new login into its group with its user row;
# - a backup with pg_dump and pg_restore keeps every row.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
host=${VELTRO_PGHOST:?VELTRO_PGHOST must name the cluster socket directory}
psql_() { psql -X -q -v ON_ERROR_STOP=1 -h "$host" -p 5432 -U postgres "$@"; }
veltro_db() { "$root/scripts/veltro-db.sh" --host "$host" --port 5432 --user postgres "$@"; }
tag=lv$$
work=$(mktemp -d)
dbs=()
cleanup() {
  for d in "${dbs[@]}"; do psql_ -d postgres -c "drop database if exists \"$d\" with (force)" >/dev/null || true; done
  psql_ -d postgres -c "drop role if exists ${tag}_boss" -c "drop role if exists ${tag}_clerk" >/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
schema() { pg_dump -h "$host" -p 5432 -U postgres --schema-only --no-owner "$1" | grep -v -e '^--' -e '^$' -e '^\\restrict' -e '^\\unrestrict'; }

levels=("$root"/db/migrations/[0-9][0-9][0-9][0-9]_*.sql)
number() { local base; base=$(basename "$1"); echo $((10#${base%%_*})); } # a level file's number
newest=$(number "${levels[-1]}")
new=${tag}_new; dbs+=("$new")
psql_ -d postgres -c "create database $new" >/dev/null
veltro_db --dbname "$new" upgrade 2>/dev/null
schema "$new" > "$work/new.sql"
[ "$(veltro_db --dbname "$new" level)" = "$newest" ] || fail "a new install is at the newest level"

for ((k = 0; k < ${#levels[@]}; k++)); do
  old=${tag}_at$k; dbs+=("$old")
  mkdir -p "$work/at$k"
  for ((i = 0; i < k; i++)); do cp "${levels[$i]}" "$work/at$k/"; done
  psql_ -d postgres -c "create database $old" >/dev/null
  VELTRO_MIGRATIONS=$work/at$k veltro_db --dbname "$old" upgrade 2>/dev/null
  [ "$(veltro_db --dbname "$old" level)" = "$( ((k > 0)) && number "${levels[$((k - 1))]}" || echo 0)" ] || fail "left at level $k"
  veltro_db --dbname "$old" upgrade 2>/dev/null
  schema "$old" > "$work/at$k.sql"
  diff -u "$work/new.sql" "$work/at$k.sql" || fail "level $k upgraded differs from a new install"
  [ -z "$(veltro_db --dbname "$old" upgrade 2>&1)" ] || fail "a second upgrade applies nothing"
done

# A level that fails is not recorded and leaves nothing of itself.
mkdir -p "$work/bad"; cp "${levels[@]}" "$work/bad/"
printf 'create table public.half_done (id integer);\nselect 1/0;\n' > "$work/bad/9999_broken.sql"
if VELTRO_MIGRATIONS=$work/bad veltro_db --dbname "$new" upgrade 2>/dev/null; then fail "a broken level is refused"; fi
[ "$(veltro_db --dbname "$new" level)" = "$newest" ] || fail "a broken level is not recorded"
[ -z "$(psql_ -d "$new" -At -c "select to_regclass('public.half_done')")" ] || fail "a broken level leaves nothing"

# Install: the first administrator with the typed password; then a clerk by add-user.
plant=${tag}_plant; dbs+=("$plant")
printf '%s\n%s\n%s\n' "${tag}_boss" 'S3cret typed' 'S3cret typed' \
  | veltro_db --dbname "$plant" install --service-group administrator 2>/dev/null
[ "$(PGPASSWORD='S3cret typed' psql -X -At -h "$host" -U "${tag}_boss" -d "$plant" \
      -c "select pg_has_role('veltro_administrator', 'member')::text || (select count(*) from adm_user.users where s_name = current_user)")" = true1 ] \
  || fail "the first administrator logs in with the typed password"
if printf '%s\n%s\n' 'one' 'two' | veltro_db --dbname "$plant" add-user "${tag}_clerk" clerk 2>/dev/null; then
  fail "two different passwords are refused"
fi
printf '%s\n%s\n' 'clerk pw' 'clerk pw' | veltro_db --dbname "$plant" add-user "${tag}_clerk" clerk 3 2>/dev/null
[ "$(PGPASSWORD='clerk pw' psql -X -At -h "$host" -U "${tag}_clerk" -d "$plant" \
      -c "select pg_has_role('veltro_clerk', 'member')::text || (select id_person from adm_user.users where s_name = current_user)")" = true3 ] \
  || fail "add-user puts the login into its group with its user row"

# Backup and restore keep every row.
copy=${tag}_copy restored=${tag}_restored; dbs+=("$copy" "$restored")
psql_ -d postgres -c "create database $copy template veltro_demo" -c "create database $restored" >/dev/null
rows() {
  psql_ -d "$1" -At -c "select string_agg(format('%s=%s', c.oid::regclass,
      (xpath('/row/c/text()', query_to_xml(format('select count(*) as c from %s', c.oid::regclass), false, true, '')))[1]), ' '
      order by c.oid::regclass::text)
    from pg_class c join pg_namespace n on n.oid = c.relnamespace
   where c.relkind = 'r' and n.nspname not in ('pg_catalog', 'information_schema') and n.nspname not like 'pg_toast%'"
}
pg_dump -h "$host" -U postgres -Fc -f "$work/backup.dump" "$copy"
pg_restore -h "$host" -U postgres -d "$restored" "$work/backup.dump"
[ "$(rows "$copy")" = "$(rows "$restored")" ] || fail "the restored database holds every row"
psql_ -d "$copy" -At -c "select count(*) from accounts_dep.smena" | grep -qv '^0$' || fail "the demo has rows to keep"
echo PASS
