#!/usr/bin/env bash
# `cmake --install` into a scratch prefix, twice: the layout, the connection file readable by
# its owner and group only, links beside the executable that resolve (relative: the prefix and
# its etc/ are on one top-level directory), the mark of an installed copy, the manual pages;
# and a second install keeps the configuration the administrator changed.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
BUILD=$(cd "$1" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }

WORK=$(mktemp -d /tmp/cust_prod-install.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
P=$WORK/prefix
cmake --install "$BUILD" --prefix "$P" >"$WORK/install.log" 2>&1 || { cat "$WORK/install.log"; fail "cmake --install"; }

EXE=$P/lib/cust_prod
CONF=$P/etc/cust_prod
[ "$(stat -c %a "$CONF/dbxconnections.ini")" = 640 ] || fail "the connection file is $(stat -c %a "$CONF/dbxconnections.ini"), not 640"
for f in dbxdrivers.ini Tarnvik.dat; do
  [ "$(stat -c %a "$CONF/$f")" = 644 ] || fail "$f is not 644"
done
for f in dbxconnections.ini dbxdrivers.ini Tarnvik.dat; do
  [ "$(readlink "$EXE/$f")" = "../../etc/cust_prod/$f" ] || fail "$EXE/$f links to $(readlink "$EXE/$f")"
  cmp -s "$EXE/$f" "$CONF/$f" || fail "$EXE/$f does not resolve to $CONF/$f"
done
for f in "$EXE/cust_prod.installed" "$EXE/cust_prod-admin" "$P/bin/cust_prod-admin" "$P/share/doc/cust-prod/copyright" \
    "$P/share/doc/cust-prod/changelog.gz" "$P/share/doc/cust-prod/admin.md" \
    "$P/share/man/man1/cust_prod-admin.1.gz" "$P/share/man/man1/mkdemodb.1.gz" "$P/share/man/man1/cdstool.1.gz" \
    "$P/share/man/man1/skinpack.1.gz" "$P/share/man/man1/rptrender.1.gz"; do
  [ -e "$f" ] || fail "$f was not installed"
done
grep -q 'cust_prod-admin' <(gzip -dc "$P/share/man/man1/cust_prod-admin.1.gz") || fail "the manual page's content"
grep -q "chgrp cust_prod $CONF/dbxconnections.ini" "$WORK/install.log" || grep -q "Group of $CONF/dbxconnections.ini: cust_prod" "$WORK/install.log" \
  || { cat "$WORK/install.log"; fail "the install says nothing about the connection file's group"; }

# The administrator's changes survive the next install.
printf '[Dulmar]\r\nDatabase=server:/data/SHOP.GDB\r\nUser_Name=RPT\r\nPassword=secret\r\n' >"$CONF/dbxconnections.ini"
chmod 640 "$CONF/dbxconnections.ini"
"$EXE/cdstool" param "本店" -o "$CONF/Tarnvik.dat"
cp "$CONF/dbxconnections.ini" "$WORK/connections.before"
cp "$CONF/Tarnvik.dat" "$WORK/title.before"
cmake --install "$BUILD" --prefix "$P" >"$WORK/install2.log" 2>&1 || { cat "$WORK/install2.log"; fail "the second cmake --install"; }
cmp -s "$CONF/dbxconnections.ini" "$WORK/connections.before" || fail "the second install replaced the connection file"
cmp -s "$CONF/Tarnvik.dat" "$WORK/title.before" || fail "the second install replaced the parameter file"
[ "$(stat -c %a "$CONF/dbxconnections.ini")" = 640 ] || fail "the connection file's mode changed"
echo PASS
