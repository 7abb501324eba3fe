#!/usr/bin/env bash
# Installs and upgrades a plant's VELTRO.ERP database on an existing PostgreSQL server.
#
#   scripts/veltro-db.sh [connection options] install [--service-group GROUP]
#       creates the database when missing, upgrades it to the newest level, creates the
#       service code's account "sys" when missing (member of GROUP, by default veltro_login:
#       only the version gate and the user lookup before login) and the first administrator:
#       asks for the administrator's login name and password (typed twice, never a default one)
#   scripts/veltro-db.sh [connection options] upgrade
#       applies the levels of db/migrations the database has not had yet, in order, each once
#       and in one transaction, recorded in public.schema_migrations
#   scripts/veltro-db.sh [connection options] add-user NAME GROUP [PERSON_ID]
#       a new login of GROUP (administrator, master, clerk, economist) with a password typed
#       twice, and its user row in the program (naming the person PERSON_ID when given)
#   scripts/veltro-db.sh [connection options] service-account GROUP
#       puts the service code's account "sys" (created when missing) into GROUP only
#   scripts/veltro-db.sh [connection options] level
#       prints the newest level applied
#
# Connection options: --host H, --port P, --dbname D (default veltro_erp), --user U (a
# superuser of the server or an owner with CREATEROLE; default postgres). PGHOST, PGPORT,
# PGPASSWORD and ~/.pgpass work as for psql. Passwords are read from the terminal, or, when
# standard input is no terminal, one line each from standard input.
set -euo pipefail
shopt -s nullglob
root=$(cd "$(dirname "$0")/.." && pwd)
migrations=${VELTRO_MIGRATIONS:-$root/db/migrations}
dbname=veltro_erp
user=postgres
host_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --host) host_args+=(-h "$2"); shift 2;;
    --port) host_args+=(-p "$2"); shift 2;;
    --dbname) dbname=$2; shift 2;;
    --user) user=$2; shift 2;;
    --) shift; break;;
    -*) echo "unknown option $1" >&2; exit 2;;
    *) break;;
  esac
done
cmd=${1:-}
[ -n "$cmd" ] || { sed -n '2,27p' "$0" >&2; exit 2; }
shift

psql_() { PGOPTIONS="-c client_min_messages=warning" psql -X -q -v ON_ERROR_STOP=1 "${host_args[@]}" -U "$user" "$@"; }

# Reads a password twice into the variable new_password; refuses an empty one or two that differ.
read_password() {
  local prompt=$1 again
  if [ -t 0 ]; then
    read -r -s -p "$prompt: " new_password; echo >&2
    read -r -s -p "$prompt (again): " again; echo >&2
  else
    IFS= read -r new_password || true
    IFS= read -r again || true
  fi
  [ -n "$new_password" ] || { echo "The password is empty." >&2; exit 1; }
  [ "$new_password" = "$again" ] || { echo "The passwords differ." >&2; exit 1; }
}

group_role() {
  case "$1" in
    administrator|master|clerk|economist|login) echo "veltro_$1";;
    veltro_administrator|veltro_master|veltro_clerk|veltro_economist|veltro_login) echo "$1";;
    *) echo "unknown group $1 (administrator, master, clerk, economist, login)" >&2; exit 2;;
  esac
}

upgrade() {
  psql_ -d "$dbname" -c "create table if not exists public.schema_migrations (
      version    integer primary key,
      name       text not null,
      applied_at timestamptz not null default now())"
  local applied file base version client
  applied=$(psql_ -d "$dbname" -At -c "select version from public.schema_migrations")
  for file in "$migrations"/[0-9][0-9][0-9][0-9]_*.sql; do
    base=$(basename "$file" .sql)
    version=$((10#${base%%_*}))
    if grep -qx "$version" <<<"$applied"; then continue; fi
    # A level that older clients cannot work with names the oldest build it accepts
    # ("-- oldest client build: YYYYMMDD SECONDS"); the version gate then refuses older ones.
    client=$(sed -n 's/^-- oldest client build: \([0-9]\{8\}\) \([0-9]\{1,5\}\)$/\1 \2/p' "$file" | head -1)
    {
      cat "$file"
      printf '\ninsert into public.schema_migrations (version, name) values (%d, %s);\n' "$version" "'$base'"
      if [ -n "$client" ]; then
        set -- $client
        printf 'update public.ver set d = %d, t = %d where d < %d or (d = %d and t < %d);\n' "$1" "$2" "$1" "$1" "$2"
      fi
    } | psql_ -d "$dbname" --single-transaction -f - >/dev/null
    echo "database $dbname: level $base applied" >&2
  done
}

service_account() {
  local group; group=$(group_role "$1")
  psql_ -d "$dbname" -v group="$group" <<'SQL'
select format('create role sys login password %L', 'brumvex')
 where not exists (select 1 from pg_roles where rolname = 'sys') \gexec
select format('revoke %I from sys', r.rolname) from pg_roles r
 where r.rolname in ('veltro_administrator', 'veltro_master', 'veltro_clerk', 'veltro_economist', 'veltro_login', 'veltro_users')
   and r.rolname <> :'group' and pg_has_role('sys', r.oid, 'member')
   and exists (select 1 from pg_auth_members m where m.roleid = r.oid and m.member = 'sys'::regrole) \gexec
select format('grant %I to sys', :'group') \gexec
alter role sys set datestyle = 'ISO, DMY';
SQL
}

add_user() {
  local name=${1:?login name} group person=${3:-}
  group=$(group_role "${2:?group}")
  read_password "Password of $name"
  VELTRO_NEW_PASSWORD=$new_password psql_ -d "$dbname" -v name="$name" -v group="$group" -v person="$person" \
    -v createrole="$([ "$group" = veltro_administrator ] && echo createrole || echo nocreaterole)" <<'SQL'
\getenv password VELTRO_NEW_PASSWORD
begin;
select format('create role %I login %s password %L in role %I', :'name', :'createrole', :'password', :'group') \gexec
select format('alter role %I set datestyle = %L', :'name', 'ISO, DMY') \gexec
insert into adm_user.users (s_name, s_caption, id_person)
values (:'name', :'name', nullif(:'person', '')::numeric);
commit;
SQL
  echo "login $name added to $group" >&2
}

case "$cmd" in
upgrade) upgrade;;
level) psql_ -d "$dbname" -At -c "select coalesce(max(version), 0) from public.schema_migrations";;
service-account) service_account "${1:?group}";;
add-user) add_user "$@";;
install)
  service_group=login
  if [ "${1:-}" = --service-group ]; then service_group=${2:?group}; fi
  exists=$(psql_ -d postgres -At -v name="$dbname" <<<"select 1 from pg_database where datname = :'name';")
  if [ -z "$exists" ]; then
    psql_ -d postgres -v name="$dbname" <<<"select format('create database %I', :'name') \gexec"
  fi
  upgrade
  service_account "$service_group"
  if [ -t 0 ]; then read -r -p "Login name of the first administrator: " admin; else IFS= read -r admin; fi
  [ -n "$admin" ] || { echo "The login name is empty." >&2; exit 1; }
  add_user "$admin" administrator
  ;;
*) echo "unknown command $cmd" >&2; exit 2;;
esac
