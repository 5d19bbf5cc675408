#!/usr/bin/env bash
# Builds the browser version and serves it on this machine with Python's http.server; open the
# printed address in a browser (a phone on the same network needs the machine's own address and
# `--bind 0.0.0.0`). Extra arguments go to http.server, for example a port: play-web.sh 9000
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build-web.sh
port=8000
bind=127.0.0.1
while [ $# -gt 0 ]; do
  case "$1" in
    --bind) bind=$2; shift 2 ;;
    [0-9]*) port=$1; shift ;;
    *) echo "play-web.sh: unknown argument $1 (give a port, or --bind ADDRESS)" >&2; exit 2 ;;
  esac
done
echo "Floorfall in a browser: http://${bind/0.0.0.0/localhost}:$port/floorfall.html"
echo "  (add ?seed=S, &fresh=1, &frames=N or &fixed=1 for repeatable runs; Ctrl-C stops)"
exec python3 -m http.server "$port" --bind "$bind" --directory build/web/site
