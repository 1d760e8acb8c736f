#!/usr/bin/env bash
# Runs the database tests' Firebird4 cases with Firebird 4's own client library instead of this
# machine's Firebird 3 one: the built test program is started inside a Debian 13 root that has
# firebird4.0-server (and so its client library), with this project bound in at the same path.
# A program built on Debian 12 runs on Debian 13's newer libraries; the other way round does
# not, which is why the newer client cannot simply be loaded here. Needs root (chroot, bind
# mount) and the root's Firebird 4 server running on its port.
#
#   scripts/firebird4-client-test.sh [ROOT_DIR]     (default /var/tmp/fb4, the root in ROOT_DIR/root)
#
# BUILD_DIR (default build) is the build to run; CUSTPROD_FB4_SERVER etc. as for the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
root=${1:-/var/tmp/fb4}/root
build=${BUILD_DIR:-build}
server=${CUSTPROD_FB4_SERVER:-127.0.0.1/3064}

[[ $EUID -eq 0 ]] || { echo "firebird4-client-test: needs root (chroot, bind mount)" >&2; exit 2; }
[[ -x $root/usr/sbin/fbguard ]] || { echo "firebird4-client-test: no Firebird 4 root at $root" >&2; exit 2; }
[[ -x $build/tests/db_tests ]] || { echo "firebird4-client-test: build $build/tests/db_tests first" >&2; exit 2; }
(exec 3<>"/dev/tcp/${server%/*}/${server#*/}") 2>/dev/null \
    || { echo "firebird4-client-test: no server answers on $server" >&2; exit 2; }

# The test program needs Qt's core and GUI libraries inside the root.
chroot "$root" dpkg -s libqt6gui6 >/dev/null 2>&1 \
    || chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends libqt6gui6 >/dev/null

here=$(pwd -P)
mkdir -p "$root$here"
mounted=
if ! mountpoint -q "$root$here"; then
    mount --bind "$here" "$root$here"
    mounted=1
fi
trap '[[ -n $mounted ]] && umount "$root$here"' EXIT

echo "client library in the root: $(chroot "$root" sh -c 'readlink -f /usr/lib/x86_64-linux-gnu/libfbclient.so.2')"
# A skipped case fails the run here: with the newer client and the server up, all must run.
output=$(chroot "$root" env CUSTPROD_FB4_SERVER="$server" ${CUSTPROD_FB4_PASSWORD:+CUSTPROD_FB4_PASSWORD="$CUSTPROD_FB4_PASSWORD"} \
    "$here/$build/tests/db_tests" --gtest_filter='Firebird4*' 2>&1) && status=0 || status=$?
printf '%s\n' "$output"
if grep -q '^\[  SKIPPED \]' <<<"$output"; then
    echo "firebird4-client-test: cases were skipped" >&2
    exit 1
fi
exit "$status"
