#!/usr/bin/env bash
# Runs the purchasing benchmark against a throwaway PostgreSQL server on this
# machine, started with the tests' helper and stopped (its files removed) at
# the end, however the benchmark ends.
#   bench/run_server_bench.sh PROGRAM [OPTIONS...]
# PROGRAM is the built veltrane-bench-purchasing; OPTIONS go to it. Unlike
# the tests' server this one syncs its commits to disk, as a real one does,
# so that a scan's commit costs what it costs in use; VELTRANE_PG_OPTIONS
# replaces those server options (for example "-c fsync=off" to see the cost
# without the disk).
set -euo pipefail
program=$(realpath "$1")
shift
helper=$(dirname "$(realpath "$0")")/../tests/support/pg_server.sh
state=$(mktemp -d /tmp/veltrane-bench-pg.XXXXXX)
trap '"$helper" stop "$state"' EXIT
"$helper" start "$state" "${VELTRANE_PG_OPTIONS:--c fsync=on -c full_page_writes=on}"
if [[ ! -f $state/uri ]]; then
  echo "PostgreSQL is not installed (Debian package postgresql)" >&2
  exit 1
fi
uri=$(cat "$state/uri")
echo "server: $uri ($(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)," \
  "options ${VELTRANE_PG_OPTIONS:--c fsync=on -c full_page_writes=on})"
"$program" --db "$uri" "$@"
