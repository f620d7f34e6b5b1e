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
#   scripts/with-postgres.sh --stop DIR   stops it (fast: open sessions end);
#                                         for a pair, both servers in DIR
#
# A primary and its synchronous standby, as a store with a standby server
# runs them (streaming replication, every commit confirmed by the standby):
#
#   scripts/with-postgres.sh --pair DIR   starts (creating them the first
#                                         time) a primary on 127.0.0.1 and a
#                                         standby on 127.0.0.2, same port,
#                                         in DIR/primary and DIR/standby, and
#                                         prints the connection string naming
#                                         both (the one that takes writes wins)
#   scripts/with-postgres.sh --kill-primary DIR
#                                         kill -9 of the primary's postmaster,
#                                         as when its machine dies
#   scripts/with-postgres.sh --promote DIR
#                                         promotes the standby: it takes writes
#                                         and no longer waits for a standby
#   scripts/with-postgres.sh --stop DIR/standby, --start DIR/standby
#                                         stops or starts the standby alone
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

# A port free on 127.0.0.1 and on 127.0.0.2 (a pair listens on both).
free_port() {
    python3 - <<'EOF'
import socket
for _ in range(50):
    a = socket.socket(); a.bind(("127.0.0.1", 0)); port = a.getsockname()[1]
    b = socket.socket()
    try:
        b.bind(("127.0.0.2", port))
    except OSError:
        a.close(); b.close(); continue
    a.close(); b.close(); print(port); break
EOF
}

setting() {   # DATA NAME: its last value in postgresql.auto.conf
    sed -n "s/^$2 = '\{0,1\}\([^']*\)'\{0,1\}\$/\1/p" "$1/postgresql.auto.conf" | tail -n1
}

connection_string() {   # DATA
    echo "DRIVER={PostgreSQL Unicode};Server=$(setting "$1" listen_addresses);Port=$(setting "$1" port);Database=postgres;Uid=$DBUSER;Pwd=;"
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

# --- A primary and its synchronous standby ---------------------------------

pair_string() {   # DIR
    echo "DRIVER={PostgreSQL Unicode};Server=127.0.0.1,127.0.0.2;Port=$(setting "$1/primary/data" port);Database=postgres;Uid=$DBUSER;Pwd=;pqopt={target_session_attrs=read-write};"
}

sql_on() {   # DATA SQL: one value, through the server's own socket
    "${RUNAS[@]}" "$BIN/psql" -h "$1" -p "$(setting "$1" port)" -U "$DBUSER" -d postgres -XAtqc "$2" 2>/dev/null
}

# The primary: every commit waits until the standby named "standby" has it
# on disk (synchronous_commit = on); the loopback may replicate.
init_primary() {   # DIR
    local data="$1/primary/data"
    init_cluster "$1/primary"
    "${RUNAS[@]}" sed -i "s/^port = .*/port = $(free_port)/; /^synchronous_commit = /d" "$data/postgresql.auto.conf"
    "${RUNAS[@]}" tee -a "$data/postgresql.auto.conf" >/dev/null <<EOF
synchronous_commit = on
synchronous_standby_names = 'standby'
wal_level = replica
max_wal_senders = 4
EOF
    "${RUNAS[@]}" tee -a "$data/pg_hba.conf" >/dev/null <<EOF
host all all 127.0.0.0/8 trust
host replication all 127.0.0.0/8 trust
EOF
}

# The standby: a base backup of the running primary (-R: it follows it),
# on 127.0.0.2 at the same port. It waits for no standby of its own, so
# that once promoted it takes writes alone.
init_standby() {   # DIR
    local dir="$1/standby" data="$1/standby/data" port
    port="$(setting "$1/primary/data" port)"
    mkdir -p "$dir"
    if [ "$(id -u)" -eq 0 ]; then
        chmod 711 "$dir"
        mkdir -p "$data"
        chown postgres: "$data"
        chmod 700 "$data"
    fi
    "${RUNAS[@]}" "$BIN/pg_basebackup" -D "$data" -h 127.0.0.1 -p "$port" -U "$DBUSER" -R -X stream -c fast \
        >"$dir/basebackup.log" 2>&1 || { cat "$dir/basebackup.log" >&2; return 1; }
    # The copy carries the primary's socket lock and log.
    "${RUNAS[@]}" rm -f "$data"/.s.PGSQL.*.lock "$data/server.log"
    "${RUNAS[@]}" sed -i "/^listen_addresses = /d; /^unix_socket_directories = /d; /^synchronous_standby_names = /d" \
        "$data/postgresql.auto.conf"
    "${RUNAS[@]}" tee -a "$data/postgresql.auto.conf" >/dev/null <<EOF
listen_addresses = '127.0.0.2'
unix_socket_directories = '$data'
cluster_name = 'standby'
synchronous_standby_names = ''
EOF
}

run_cluster() {   # DATA
    "${RUNAS[@]}" "$BIN/pg_ctl" -D "$1" status >/dev/null 2>&1 && return 0
    "${RUNAS[@]}" "$BIN/pg_ctl" -D "$1" -l "$1/server.log" -w -t 60 -s start >/dev/null 2>&1 && return 0
    echo "with-postgres: the server in $1 did not start; its log:" >&2
    tail -n 20 "$1/server.log" >&2 || true
    return 1
}

start_pair() {   # DIR
    local dir="$1" tries state=""
    [ -f "$dir/primary/data/PG_VERSION" ] || init_primary "$dir"
    run_cluster "$dir/primary/data"
    [ -f "$dir/standby/data/PG_VERSION" ] || init_standby "$dir"
    run_cluster "$dir/standby/data"
    # Ready when the primary streams to its standby synchronously.
    for tries in $(seq 1 120); do
        state="$(sql_on "$dir/primary/data" "SELECT sync_state FROM pg_stat_replication WHERE application_name = 'standby'" || true)"
        [ "$state" = "sync" ] && { pair_string "$dir"; return 0; }
        sleep 0.25
    done
    echo "with-postgres: the standby does not replicate synchronously (state: ${state:-none}); its log:" >&2
    tail -n 20 "$dir/standby/data/server.log" >&2 || true
    return 1
}

kill_primary() {   # DIR
    local pid
    pid="$(head -n1 "$1/primary/data/postmaster.pid" 2>/dev/null || true)"
    [ -n "$pid" ] || { echo "with-postgres: no primary runs in $1" >&2; return 1; }
    kill -9 "$pid"
}

promote_standby() {   # DIR
    "${RUNAS[@]}" "$BIN/pg_ctl" -D "$1/standby/data" -w -t 60 -s promote >/dev/null
    pair_string "$1"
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
    stop_cluster "$2/standby"
    stop_cluster "$2/primary"
    exit 0
    ;;
--pair | --kill-primary | --promote)
    [ $# -eq 2 ] || { echo "usage: $0 $1 DIR" >&2; exit 2; }
    case "$1" in
    --pair) start_pair "$2" ;;
    --kill-primary) kill_primary "$2" ;;
    --promote) promote_standby "$2" ;;
    esac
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
