#!/bin/sh
# Runs the end-to-end suite; installs python3 first when the host lacks it.
set -e
if ! command -v python3 >/dev/null 2>&1; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "e2e: python3 is missing and only root can install it" >&2
        exit 1
    fi
    apt-get update -q >/dev/null
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q python3 >/dev/null
fi
exec python3 "$(dirname "$0")/run_e2e.py" "$@"
