#!/usr/bin/env bash
# The built program on an X server and an accessibility bus of the test's own, driven by an
# accessibility client (atspi_client.py) the way a screen reader user's tools drive it: by
# names, roles and actions, never by coordinates.
#
#   program_under_atspi.sh EXEDIR WORKDIR
#
# EXEDIR is the build's executable directory (cust_prod, its plug-ins, cdstool, mkdemodb);
# WORKDIR a scratch directory the test may fill. The program runs from a copy in WORKDIR on a
# demo database made there with the embedded engine. Exit 77 (skipped) only when Xvfb, the
# session bus or the accessibility bus cannot be had on this machine; anything else that goes
# wrong fails.
set -uo pipefail

EXEDIR=$1
WORK=$2
HERE=$(cd "$(dirname "$0")" && pwd)
PYTHON=/usr/bin/python3
skip() { echo "SKIPPED: $*" >&2; exit 77; }
fail() { echo "FAILED: $*" >&2; exit 1; }

command -v Xvfb >/dev/null || skip "Xvfb is not installed (scripts/setup.sh installs it)"
command -v dbus-run-session >/dev/null || skip "dbus-run-session is not installed (package dbus)"
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "at-spi2-core is not installed"
"$PYTHON" -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is not installed"

rm -rf "$WORK" && mkdir -p "$WORK/exedir" "$WORK/home" "$WORK/out" || fail "cannot make $WORK"
for f in cust_prod libdbxfb.so libRptPreview.so; do
  [ -e "$EXEDIR/$f" ] || fail "the build did not produce $EXEDIR/$f"
  cp "$EXEDIR/$f" "$WORK/exedir/" || fail "cannot copy $f"
done
cp -r "$EXEDIR/rtm" "$WORK/exedir/" || fail "the report template is missing"
printf '[Interbase]\r\nGetDriverFunc=getSQLDriverINTERBASE\r\nLibraryName=libdbxfb.so\r\nVendorLib=libfbclient.so.2\r\n' \
  >"$WORK/exedir/dbxdrivers.ini"
printf '%s\r\n' '[Dulmar]' 'DriverName=Interbase' 'Database=POSDATA.GDB' 'RoleName=RoleName' \
  'User_Name=sysdba' 'Password=moravine' 'ServerCharSet=' 'SQLDialect=3' 'BlobSize=-1' \
  'CommitRetain=False' 'WaitOnLocks=True' 'ErrorResourceFile=' 'LocaleCode=0000' \
  'Interbase TransIsolation=ReadCommited' 'Trim Char=False' >"$WORK/exedir/dbxconnections.ini"
"$EXEDIR/cdstool" param "示範商行股份有限公司" -o "$WORK/exedir/Tarnvik.dat" >/dev/null || fail "cdstool param failed"
"$EXEDIR/mkdemodb" "$WORK/exedir/POSDATA.GDB" >/dev/null || fail "mkdemodb failed"

# A display number nobody holds.
display=$((300 + RANDOM % 200))
while [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x900x24 -ac -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null' EXIT
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
[ -e "/tmp/.X11-unix/X$display" ] && kill -0 $xvfb 2>/dev/null || skip "Xvfb :$display did not start"

# Inside a private session bus: the accessibility bus, the program with its bridge always on,
# then the client. HOME is the test's own, so the program's per-user files go there.
export DISPLAY=:$display HOME=$WORK/home LANG=C.UTF-8 LC_ALL=C.UTF-8
export NO_AT_BRIDGE=0 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb QT_IM_MODULE=none
export XDG_RUNTIME_DIR=$WORK/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
exec dbus-run-session -- bash -c '
  set -u
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$0/bus.log" 2>&1 &
  launcher=$!
  # The launcher answers on the session bus once the accessibility bus is up.
  up=0
  for _ in $(seq 100); do
    if dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1; then
      up=1; break
    fi
    sleep 0.1
  done
  [ $up = 1 ] || { echo "SKIPPED: the accessibility bus did not start" >&2; cat "$0/bus.log" >&2; exit 77; }
  "$3" "$2/atspi_client.py" "$0/exedir/cust_prod" "$0/out"
  status=$?
  kill $launcher 2>/dev/null
  exit $status
' "$WORK" "$EXEDIR" "$HERE" "$PYTHON"
