#!/usr/bin/env bash
# fresh-root-check.sh: runs the README's two commands as a new user would, as
# root in a brand-new minimal Debian 12 root (debootstrap --variant=minbase,
# chroot). Nothing runs it automatically; it takes long (a cold build).
#
# The committed tree (HEAD, not the build folders) is cloned into the root.
# The packages come in through scripts/deps.sh with the network; then the test
# command and the run command run in a network namespace of their own, so
# their X displays cannot meet the ones of this machine (abstract sockets are
# per network namespace, a chroot alone does not part them).
#
# Environment: MIRROR (default http://deb.debian.org/debian), KEEP=1 keeps the
# root afterwards, RUN_WAIT seconds the run command may take to show its
# window (default 7200: it builds first). Logs go to $base/*.log.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
mirror=${MIRROR:-http://deb.debian.org/debian}
[ "$(id -u)" -eq 0 ] || { echo "fresh-root-check: must run as root (debootstrap, chroot, mount)"; exit 1; }
if ! command -v debootstrap >/dev/null; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap >/dev/null
fi

base=$(mktemp -d "${TMPDIR:-/tmp}/tintlet-fresh.XXXXXX")
root=$base/root
mkdir -p "$root"
echo "fresh root in $root, logs in $base"

cleanup() {
  local rc=$?
  # Whatever still runs inside the root (a hung test, a display) first.
  local p
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] && kill -9 "${p#/proc/}" 2>/dev/null
  done
  local m
  for m in dev/shm dev/pts dev sys proc; do
    mountpoint -q "$root/$m" 2>/dev/null || continue
    umount -R "$root/$m" 2>/dev/null || umount -R -l "$root/$m" || echo "could not unmount $root/$m"
  done
  if [ "${KEEP:-0}" = 1 ] || grep -q " $root/" /proc/mounts; then
    echo "root kept in $root"
  else
    rm -rf --one-file-system "$root"
  fi
  exit $rc
}
trap cleanup EXIT INT TERM

step() { printf '\n== %s (%s)\n' "$1" "$(date +%T)"; }
t0=$(date +%s)

step "debootstrap --variant=minbase bookworm"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$base/debootstrap.log" 2>&1 \
  || { tail -20 "$base/debootstrap.log"; exit 1; }
cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
EOF
# A mirror frozen at a date serves Release files past their Valid-Until.
echo 'Acquire::Check-Valid-Until "false";' >"$root/etc/apt/apt.conf.d/99check-valid-until"
# Services installed into a chroot must not start.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"; chmod +x "$root/usr/sbin/policy-rc.d"
cp /etc/resolv.conf "$root/etc/resolv.conf"

mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"; mount --make-rslave "$root/sys"
mount --rbind /dev "$root/dev"; mount --make-rslave "$root/dev"

step "the committed tree"
git clone -q --no-hardlinks "$repo" "$root/root/tintlet"
git -C "$root/root/tintlet" log --oneline -1

in_root() { chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"; }
# Without a network, and the loopback up.
in_root_offline() { unshare --net --fork sh -c 'ip link set lo up 2>/dev/null; exec "$@"' sh \
  chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"; }

step "scripts/deps.sh (installs what the two commands need)"
in_root bash -c 'cd /root/tintlet && bash scripts/deps.sh' 2>&1 | tee "$base/deps.log"
in_root dpkg-query -W -f='${Package}\n' | sort >"$base/packages.txt"
echo "$(wc -l <"$base/packages.txt") packages installed in the root"

rc=0
step "README test command: bash scripts/test.sh"
t1=$(date +%s)
in_root_offline bash -c 'cd /root/tintlet && bash scripts/test.sh' >"$base/test.log" 2>&1 || rc=1
t2=$(date +%s)
grep -E "tests passed|tests failed|^\s+[0-9]+ - |fuzz .*:|left files" "$base/test.log" || tail -40 "$base/test.log"
echo "test command: exit ${rc}, $((t2 - t1)) s"

step "README run command: bash scripts/run.sh, until its main window shows"
# Starts the program on a display of its own; passes when the main window is
# mapped, the program still runs and GTK said nothing; Escape ends it.
cat >"$root/root/run-check.sh" <<'EOF'
cd /root/tintlet
bash scripts/run.sh >/root/run.log 2>&1 &
pid=$!
deadline=$(($(date +%s) + ${RUN_WAIT:-7200}))
win=""
while [ -z "$win" ] && kill -0 "$pid" 2>/dev/null && [ "$(date +%s)" -lt "$deadline" ]; do
  sleep 1
  win=$(xdotool search --onlyvisible --name '^Tintlet - Quorlen$' 2>/dev/null | head -1)
done
if [ -z "$win" ]; then
  echo "run command: no main window"; tail -30 /root/run.log; kill "$pid" 2>/dev/null; exit 1
fi
eval "$(xdotool getwindowgeometry --shell "$win" 2>/dev/null)" || true
echo "run command: main window ${WIDTH:-?}x${HEIGHT:-?} shown"
xdotool windowfocus "$win" 2>/dev/null; xdotool key Escape
for _ in $(seq 120); do kill -0 "$pid" 2>/dev/null || break; sleep 0.5; done
kill -0 "$pid" 2>/dev/null && { echo "run command: program did not end on Escape"; kill "$pid"; exit 1; }
if grep -E "Gtk-CRITICAL|Gtk-WARNING|GLib-GObject-CRITICAL" /root/run.log; then exit 1; fi
exit 0
EOF
t3=$(date +%s)
run_rc=0
in_root_offline env RUN_WAIT="${RUN_WAIT:-7200}" xvfb-run -a -s "-screen 0 1600x1000x24 -dpi 96" \
  bash /root/run-check.sh 2>&1 | tee "$base/run.log" || run_rc=1
cp "$root/root/run.log" "$base/run-program.log" 2>/dev/null || true
t4=$(date +%s)
echo "run command: exit ${run_rc}, $((t4 - t3)) s"
[ "$run_rc" -eq 0 ] || rc=1

step "done: exit $rc, wall time $(( (t4 - t0) / 60 )) min $(( (t4 - t0) % 60 )) s"
exit $rc
