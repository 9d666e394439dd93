# A throwaway MariaDB server on 127.0.0.1 for trying the web site's MySQL database by hand
# (the test suites start their own). mariadb_start exports ZORVAN_TEST_MARIADB_PORT;
# mariadb_stop removes the server and its data.

mariadb_start() {
  [ -x /usr/sbin/mariadbd ] || { echo "mariadb: server binaries not found (scripts/install-deps)" >&2; return 1; }
  MARIADB_DIR=$(mktemp -d /tmp/zorvan-mariadb.XXXXXX)
  local user=()
  [ "$(id -u)" -eq 0 ] && user=(--user=root)
  /usr/bin/mariadb-install-db --no-defaults --datadir="$MARIADB_DIR/data" --auth-root-authentication-method=normal \
    --skip-test-db "${user[@]}" >"$MARIADB_DIR/install.log" 2>&1 || { cat "$MARIADB_DIR/install.log" >&2; return 1; }
  local port
  port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()')
  /usr/sbin/mariadbd --no-defaults --datadir="$MARIADB_DIR/data" --socket="$MARIADB_DIR/sock" --port="$port" \
    --bind-address=127.0.0.1 --skip-grant-tables --skip-name-resolve "${user[@]}" >"$MARIADB_DIR/server.log" 2>&1 &
  MARIADB_PID=$!
  local i
  for i in $(seq 1 60); do
    /usr/bin/mariadb --no-defaults --protocol=TCP -h127.0.0.1 -P"$port" -uroot -e 'SELECT 1' >/dev/null 2>&1 && break
    sleep 0.5
  done
  export ZORVAN_TEST_MARIADB_PORT=$port
  echo "mariadb: test server on 127.0.0.1:$port"
}

mariadb_stop() {
  [ -n "${MARIADB_DIR:-}" ] || return 0
  kill "$MARIADB_PID" 2>/dev/null || true
  wait "$MARIADB_PID" 2>/dev/null || true
  rm -rf "$MARIADB_DIR"
  MARIADB_DIR=
}
