#!/usr/bin/env bash
# Starts or stops the throwaway PostgreSQL server of the tests.
#   pg_server.sh start STATE_DIR [OPTIONS]  writes STATE_DIR/uri (the server's URI)
#   pg_server.sh stop STATE_DIR              stops the server and removes its files
# The cluster lives in a temporary folder owned by an unprivileged user
# (initdb and pg_ctl refuse to run as root), listens on 127.0.0.1 on a free
# port and trusts local connections, except those of the role
# veltrane_password, which must give its password. It does not sync to disk
# (fsync=off), which the tests do not need; OPTIONS are more server options ("-c
# name=value ..."), given after those, so "-c fsync=on" makes commits durable
# again. Without PostgreSQL's programs nothing is started and the tests that
# need the server skip.
set -euo pipefail
action=$1
state=$2
options=${3:-}
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
as_owner=()
if [[ $(id -u) -eq 0 ]]; then as_owner=(runuser -u nobody --); fi

case $action in
  start)
    rm -rf "$state"
    mkdir -p "$state"
    if [[ -z $bin || ! -x $bin/initdb ]]; then
      echo "PostgreSQL not installed: server tests skip" >&2
      exit 0
    fi
    data=$(mktemp -d /tmp/veltrane-pg.XXXXXX)
    echo "$data" >"$state/data_dir"
    chmod 755 "$data"
    if ((${#as_owner[@]})); then chown nobody "$data"; fi
    port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    "${as_owner[@]}" "$bin/initdb" -D "$data/cluster" -A trust -U veltrane \
      -E UTF8 --no-sync >"$data/initdb.log" 2>&1
    # One role must give a password, for the tests of asking for one.
    hba="$data/cluster/pg_hba.conf"
    { echo "host all veltrane_password 127.0.0.1/32 scram-sha-256"; cat "$hba"; } >"$hba.new"
    cat "$hba.new" >"$hba" && rm "$hba.new"
    "${as_owner[@]}" "$bin/pg_ctl" -D "$data/cluster" -l "$data/server.log" \
      -w -t 60 -o "-p $port -k $data -c listen_addresses=127.0.0.1 -c fsync=off -c full_page_writes=off $options" \
      start >/dev/null
    echo "postgresql://veltrane@127.0.0.1:$port/postgres" >"$state/uri"
    ;;
  stop)
    if [[ -f $state/data_dir ]]; then
      data=$(cat "$state/data_dir")
      "${as_owner[@]}" "$bin/pg_ctl" -D "$data/cluster" -m immediate stop \
        >/dev/null 2>&1 || true
      rm -rf "$data"
    fi
    rm -rf "$state"
    ;;
esac
