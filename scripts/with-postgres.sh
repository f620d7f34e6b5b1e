#!/usr/bin/env bash
# A throw-away PostgreSQL server on 127.0.0.1 for tests and for trying the
# screen: a fresh cluster in a temporary folder, a free port, local trust
# (no password; nothing listens beyond this machine). Run as root, the server
# runs as the system user postgres, which refuses to run as root.
#
#   scripts/with-postgres.sh              starts it, prints its connection
#                                         string, stops it on Ctrl+C
#   scripts/with-postgres.sh CMD [ARG…]   runs CMD with the connection string
#                                         in DELIVERY_POSTGRES, then stops it
#   scripts/with-postgres.sh --start DIR  starts (creating it the first time)
#                                         a cluster kept in DIR and prints its
#                                         connection string; the same port
#                                         again on each start
#   scripts/with-postgres.sh --stop DIR   stops it (fast: open sessions end)
#
# Run as root, the folders above DIR must let the user postgres pass.
#
# The connection string names the database "postgres"; tests create a
# database of their own in it.
set -euo pipefail

pgbin() {
    local dir
    for dir in /usr/lib/postgresql/*/bin; do
        [ -x "$dir/initdb" ] && { echo "$dir"; return 0; }
    done
    command -v initdb >/dev/null 2>&1 && { dirname "$(command -v initdb)"; return 0; }
    echo "with-postgres: PostgreSQL is not installed (scripts/setup.sh installs it)." >&2
    return 1
}

BIN="$(pgbin)"
if [ "$(id -u)" -eq 0 ]; then
    RUNAS=(runuser -u postgres --)
    DBUSER=postgres
else
    RUNAS=()
    DBUSER="$(id -un)"
fi

free_port() {
    python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()'
}

connection_string() {   # DATA
    local port
    port="$(sed -n 's/^port = \([0-9]*\).*/\1/p' "$1/postgresql.auto.conf" | tail -n1)"
    echo "DRIVER={PostgreSQL Unicode};Server=127.0.0.1;Port=$port;Database=postgres;Uid=$DBUSER;Pwd=;"
}

# A new cluster in DIR/data, owned by whoever runs the server.
init_cluster() {   # DIR
    local dir="$1" data="$1/data"
    mkdir -p "$dir"
    if [ "$(id -u)" -eq 0 ]; then
        chmod 711 "$dir"   # the server's user must reach its folder
        mkdir -p "$data"
        chown postgres: "$data"
    fi
    "${RUNAS[@]}" "$BIN/initdb" -D "$data" -U "$DBUSER" -A trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 \
        || { cat "$dir/initdb.log" >&2; return 1; }
    # Throw-away data: durability is not wanted, speed is.
    "${RUNAS[@]}" tee -a "$data/postgresql.auto.conf" >/dev/null <<EOF
listen_addresses = '127.0.0.1'
unix_socket_directories = '$data'
max_connections = 300
fsync = off
synchronous_commit = off
full_page_writes = off
port = 0
EOF
}

start_cluster() {   # DIR
    local dir="$1" data="$1/data" tries port
    [ -f "$data/PG_VERSION" ] || init_cluster "$dir"
    if "${RUNAS[@]}" "$BIN/pg_ctl" -D "$data" status >/dev/null 2>&1; then
        connection_string "$data"   # already running
        return 0
    fi
    # The port chosen the first time is kept, so that a client reconnects to
    # the same string after a restart; a new one only if it is taken.
    for tries in 1 2 3 4 5; do
        port="$(sed -n 's/^port = \([0-9]*\).*/\1/p' "$data/postgresql.auto.conf" | tail -n1)"
        if [ "$port" = "0" ] || [ "$tries" -gt 1 ]; then
            port="$(free_port)"
            "${RUNAS[@]}" sed -i "s/^port = .*/port = $port/" "$data/postgresql.auto.conf"
        fi
        if "${RUNAS[@]}" "$BIN/pg_ctl" -D "$data" -l "$data/server.log" -w -t 60 -s start >/dev/null 2>&1; then
            connection_string "$data"
            return 0
        fi
    done
    echo "with-postgres: the server did not start; its log:" >&2
    tail -n 20 "$data/server.log" >&2 || true
    return 1
}

stop_cluster() {   # DIR
    local data="$1/data"
    [ -f "$data/postmaster.pid" ] || return 0
    "${RUNAS[@]}" "$BIN/pg_ctl" -D "$data" -m fast -w -t 60 -s stop >/dev/null 2>&1 || true
}

case "${1:-}" in
--start)
    [ $# -eq 2 ] || { echo "usage: $0 --start DIR" >&2; exit 2; }
    start_cluster "$2"
    exit 0
    ;;
--stop)
    [ $# -eq 2 ] || { echo "usage: $0 --stop DIR" >&2; exit 2; }
    stop_cluster "$2"
    exit 0
    ;;
esac

tmp="$(mktemp -d "${TMPDIR:-/tmp}/delivery-pg.XXXXXX")"
cleanup() {
    stop_cluster "$tmp"
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# Debian registers psqlODBC with its communication log on, a file in /tmp
# per process: the run gets a copy of the ODBC settings without it.
odbc_settings() {
    local drivers sources
    drivers="$(odbcinst -j 2>/dev/null | sed -n 's/^DRIVERS\.*: //p')"
    sources="$(odbcinst -j 2>/dev/null | sed -n 's/^SYSTEM DATA SOURCES\.*: //p')"
    [ -f "$drivers" ] || return 0
    mkdir -p "$tmp/odbc"
    sed 's/^CommLog[[:space:]]*=.*/CommLog=0/' "$drivers" >"$tmp/odbc/odbcinst.ini"
    if [ -f "$sources" ]; then cp "$sources" "$tmp/odbc/odbc.ini"; else : >"$tmp/odbc/odbc.ini"; fi
    export ODBCSYSINI="$tmp/odbc"
}

conn="$(start_cluster "$tmp")"
if [ $# -eq 0 ]; then
    echo "$conn"
    echo "PostgreSQL is running; Ctrl+C stops it and deletes its data." >&2
    while :; do sleep 3600; done
fi
odbc_settings
DELIVERY_POSTGRES="$conn" "$@"
