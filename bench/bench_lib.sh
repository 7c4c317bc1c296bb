# shellcheck shell=bash
# Shared steps of the comparison scripts in bench/ (sourced, not run).
#
# Every ratio is the peer's time divided by ours: above 1, ours is faster.
# Both sides run on the same cores (BENCH_CPUS, default the last two), in
# BENCH_ROUNDS interleaved rounds (default and least 5): each round runs every
# side once, starting with a different side each round, so load from other
# work on the machine falls on all sides alike. A table row gives the medians
# of both sides and the min and median over the rounds of the per-round ratio,
# and every table ends with the load average before and after its rounds.

export LC_ALL=C   # "." in $EPOCHREALTIME and in awk's numbers

bl_rounds=${BENCH_ROUNDS:-5}
((bl_rounds >= 5)) || bl_rounds=5
# The last two of the cores this shell may use (ranges like 0-7,9 expanded);
# exported, so that a script started from a pinned one keeps the same choice.
if [ -z "${BENCH_CPUS:-}" ]; then
  BENCH_CPUS=$(taskset -cp $$ | sed 's/.*: //' | tr ',' '\n' |
    awk -F- '{ for (c = $1; c <= ($2 == "" ? $1 : $2); c++) print c }' | tail -n 2 | paste -sd, -)
fi
export BENCH_CPUS

bl_load() { cut -d' ' -f1-3 /proc/loadavg; }

# Pins this shell, and so every side it starts, to BENCH_CPUS.
bl_pin() { taskset -cp "$BENCH_CPUS" $$ > /dev/null; }

# Installs the given Debian packages when missing (peers for the benchmarks only).
bl_install() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    local sudo_cmd=""; [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
    $sudo_cmd apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
}

# bl_copies DEST COUNT SAMPLE...: COUNT numbered copies of the samples in
# turn, then read once so every side reads from the page cache.
bl_copies() {
  local dest=$1 count=$2; shift 2
  local samples=("$@") i s
  for ((i = 0; i < count; i++)); do
    s=${samples[$((i % ${#samples[@]}))]}
    cp "$s" "$dest/$(printf '%04d' "$i")-$(basename "$s")"
  done
  cat "$dest"/* > /dev/null
}

# Wall seconds of one whole command (a shell text, output thrown away); a
# failing side is reported, not timed.
bl_time() {
  local t0 t1 rc=0
  t0=$EPOCHREALTIME
  eval "$1" > /dev/null 2>&1 || rc=$?
  t1=$EPOCHREALTIME
  if ((rc)); then
    echo "side failed (exit $rc): $1" >&2
    return 1
  fi
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f", b - a }'
}

# The comparison being built: bl_group NAME, then bl_side LABEL COMMAND for
# ours first and each peer after it, then bl_measure.
bl_group_name=""
bl_labels=()
bl_cmds=()
bl_group() { bl_group_name=$1; bl_labels=(); bl_cmds=(); }
bl_side() { bl_labels+=("$1"); bl_cmds+=("$2"); }

# Times the sides of the group as whole processes: one untimed run of each
# (warm caches, and a check that each works), then the interleaved rounds.
# Appends "group peer round ours_s peer_s" lines to $bl_pairs.
bl_measure() {
  local n=${#bl_cmds[@]} r k i t times=()
  for ((i = 0; i < n; i++)); do bl_time "${bl_cmds[$i]}" > /dev/null || return 1; done
  for ((r = 0; r < bl_rounds; r++)); do
    for ((k = 0; k < n; k++)); do
      i=$(((r + k) % n))
      t=$(bl_time "${bl_cmds[$i]}") || return 1
      times[i]=$t
    done
    for ((i = 1; i < n; i++)); do
      printf '%s\t%s\t%d\t%s\t%s\n' "$bl_group_name" "${bl_labels[$i]}" "$r" "${times[0]}" "${times[$i]}" >> "$bl_pairs"
    done
  done
}

# Starts a table: a scratch file for the pairs, the load before.
bl_begin() {
  bl_pairs=$(mktemp)
  bl_load_before=$(bl_load)
}

# bl_table TITLE UNIT: one row per group and peer from the pairs recorded
# since bl_begin (UNIT "s" or "ms" for the median columns), then the load.
bl_table() {
  local title=$1 unit=${2:-s}
  echo "$title"
  echo "(cores $BENCH_CPUS for both sides; $bl_rounds interleaved rounds; ratio = peer time / our time, above 1: ours faster)"
  awk -F'\t' -v unit="$unit" '
    function med(x, n,   a, b, t) {
      for (a = 0; a < n; a++) for (b = a + 1; b < n; b++) if (x[b] < x[a]) { t = x[a]; x[a] = x[b]; x[b] = t }
      return n % 2 ? x[(n - 1) / 2] : (x[n / 2 - 1] + x[n / 2]) / 2
    }
    BEGIN { f = unit == "ms" ? 1000 : 1 }
    { k = $1 "\t" $2; if (!(k in cnt)) { order[nk++] = k }
      i = cnt[k]++; o[k, i] = $4; p[k, i] = $5; r[k, i] = $4 > 0 ? $5 / $4 : 0 }
    END {
      printf "%-28s %-28s %11s %11s %7s %7s\n", "row", "peer", "ours " unit ":med", "peer " unit ":med", "r:min", "r:med"
      for (j = 0; j < nk; j++) {
        k = order[j]; n = cnt[k]
        for (i = 0; i < n; i++) { ov[i] = o[k, i]; pv[i] = p[k, i]; rv[i] = r[k, i] }
        mn = rv[0]; for (i = 1; i < n; i++) if (rv[i] < mn) mn = rv[i]
        split(k, kk, "\t")
        printf "%-28s %-28s %11.4f %11.4f %7.2f %7.2f\n", kk[1], kk[2], med(ov, n) * f, med(pv, n) * f, mn, med(rv, n)
      }
    }' "$bl_pairs"
  echo "load average before: $bl_load_before   after: $(bl_load)"
  rm -f "$bl_pairs"
}
