# shellcheck shell=bash
# Shared steps of the comparison scripts in bench/ (sourced, not run).
#
# Every ratio is the peer's time divided by ours: above 1, ours is faster.
# Both sides run on the same cores (BENCH_CPUS, default the last two), in
# BENCH_ROUNDS interleaved rounds (default and least 5): each round runs every
# side once, starting with a different side each round, so load from other
# work on the machine falls on all sides alike. A table row gives the medians
# of both sides and the min and median over the rounds of the per-round ratio,
# then the work both sides did (bl_work: files read, equal results), and every
# table ends with the load average before and after its rounds.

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

# CPU seconds (user + system, the command and every process it waited for)
# of one whole command; bl_measure times with it when bl_clock is "cpu".
bl_cputime() {
  local TIMEFORMAT='%3U %3S' t rc=0
  t=$({ time eval "$1" > /dev/null 2>&1; } 2>&1) || rc=$?
  if ((rc)); then
    echo "side failed (exit $rc): $1" >&2
    return 1
  fi
  awk -v t="$t" 'BEGIN { split(t, a, " "); printf "%.6f", a[1] + a[2] }'
}
bl_clock=wall

# The comparison being built: bl_group NAME, then bl_side LABEL COMMAND for
# ours first and each peer after it, then bl_measure.
bl_group_name=""
bl_labels=()
bl_cmds=()
bl_group() { bl_group_name=$1; bl_labels=(); bl_cmds=(); }
bl_side() { bl_labels+=("$1"); bl_cmds+=("$2"); }
# bl_work PEER TEXT: the work of both sides on the current group's row of
# that peer (e.g. files read by each, whether their results agree), printed
# beside the times.
bl_work() { printf '%s\t%s\t%s\n' "$bl_group_name" "$1" "$2" >> "$bl_works"; }

# Times the sides of the group as whole processes: one untimed run of each
# (warm caches, and a check that each works), then the interleaved rounds.
# Appends "group peer round ours_s peer_s" lines to $bl_pairs.
bl_measure() {
  local n=${#bl_cmds[@]} r k i t times=()
  local clock=bl_time
  [ "$bl_clock" = cpu ] && clock=bl_cputime
  for ((i = 0; i < n; i++)); do $clock "${bl_cmds[$i]}" > /dev/null || return 1; done
  for ((r = 0; r < bl_rounds; r++)); do
    for ((k = 0; k < n; k++)); do
      i=$(((r + k) % n))
      t=$($clock "${bl_cmds[$i]}") || return 1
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
  bl_works=$(mktemp)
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
    FILENAME == ARGV[1] { work[$1 "\t" $2] = "  " $3; nw++; next }
    { k = $1 "\t" $2; if (!(k in cnt)) { order[nk++] = k }
      i = cnt[k]++; o[k, i] = $4; p[k, i] = $5; r[k, i] = $4 > 0 ? $5 / $4 : 0 }
    END {
      printf "%-28s %-28s %11s %11s %7s %7s%s\n", "row", "peer", "ours " unit ":med", "peer " unit ":med", "r:min", "r:med", nw ? "  work" : ""
      for (j = 0; j < nk; j++) {
        k = order[j]; n = cnt[k]
        for (i = 0; i < n; i++) { ov[i] = o[k, i]; pv[i] = p[k, i]; rv[i] = r[k, i] }
        mn = rv[0]; for (i = 1; i < n; i++) if (rv[i] < mn) mn = rv[i]
        split(k, kk, "\t")
        printf "%-28s %-28s %11.4f %11.4f %7.2f %7.2f%s\n", kk[1], kk[2], med(ov, n) * f, med(pv, n) * f, mn, med(rv, n), work[k]
      }
    }' "$bl_works" "$bl_pairs"
  echo "load average before: $bl_load_before   after: $(bl_load)"
  rm -f "$bl_pairs" "$bl_works"
}

# bl_files_read PARSER OUTPUT: the names (without folder) of the files whose
# information a side printed without an error, one a line. PARSER is how the
# side prints: "ours" (tool_fileinfo: "======== PATH", then "Error" for a
# file not read), "exiftool" (-q: a "File Name" line per file, "Error" for a
# file not read; in folder mode it skips extensions it does not know),
# "mediainfo" (JSON; a file of a format it knows has a General format) or
# "identify" (a "PATH[FRAME] FORMAT WxH ..." line per frame read).
bl_files_read() {
  case $1 in
    ours) awk '/^======== / { if (f != "" && ok) print f; f = substr($0, 10); sub(/.*\//, "", f); ok = 1; next }
               /^Error/ { ok = 0 } END { if (f != "" && ok) print f }' "$2" ;;
    exiftool) awk '/^ExifTool Version Number/ { if (f != "" && ok) print f; f = ""; ok = 1; next }
                   /^File Name +: / { f = $0; sub(/^File Name +: /, "", f) } /^Error/ { ok = 0 }
                   END { if (f != "" && ok) print f }' "$2" ;;
    mediainfo) jq -r '(if type == "array" then .[] else . end) | .media | select(.track[0].Format != null) | .["@ref"]' "$2" |
                 sed 's|.*/||' ;;
    identify) awk '{ l = $0; sub(/ [^ ]+ [0-9]+x[0-9]+ .*$/, "", l); sub(/\[[0-9]+\]$/, "", l); sub(/.*\//, "", l)
                     if (!(l in seen)) { seen[l] = 1; print l } }' "$2" ;;
  esac
}

# bl_info_compare ROW COUNT SAMPLE...: file information of ours beside each
# peer over the same files. The sides are bl_info_sides entries
# "LABEL|PARSER|COMMAND", ours first, COMMAND a shell text with @DIR@ for the
# folder. One untimed run of each side over one copy of every sample tells
# which samples it reads; each peer is then timed beside ours over COUNT copies
# of the samples both read, and its row names the work of both: samples both
# read, files read by each of the files given. Call between bl_begin and
# bl_table.
bl_info_sides=()
bl_info_compare() {
  local row=$1 count=$2; shift 2
  local dir i label parser cmd n s who both=()
  dir=$(mktemp -d)
  mkdir "$dir/samples"
  cp "$@" "$dir/samples/"
  local ours_parser ours_cmd
  IFS='|' read -r _ ours_parser ours_cmd <<< "${bl_info_sides[0]}"
  bl_info_run() { # PARSER COMMAND FOLDER OUT: the names of the files read
    eval "${2//@DIR@/$(printf '%q' "$3")}" > "$4.raw" 2>/dev/null || true
    bl_files_read "$1" "$4.raw" | sort > "$4"
  }
  bl_info_run "$ours_parser" "$ours_cmd" "$dir/samples" "$dir/read0"
  for ((i = 1; i < ${#bl_info_sides[@]}; i++)); do
    IFS='|' read -r label parser cmd <<< "${bl_info_sides[$i]}"
    bl_info_run "$parser" "$cmd" "$dir/samples" "$dir/read$i"
    mapfile -t both < <(comm -12 "$dir/read0" "$dir/read$i")
    s=$(comm -3 <(find "$dir/samples" -type f -printf '%f\n' | sort) <(printf '%s\n' "${both[@]}") | sed 's/^\t//' |
        while IFS= read -r f; do
          if grep -qxF -- "$f" "$dir/read0"; then who=$label
          elif grep -qxF -- "$f" "$dir/read$i"; then who=ours
          else who=both; fi
          printf ' %s (%s)' "$f" "$who"
        done)
    echo "$row, ours beside $label: samples left out (not read by):${s:- none}"
    ((${#both[@]})) || continue
    mkdir "$dir/p$i"
    bl_copies "$dir/p$i" "$count" "${both[@]/#/$dir/samples/}"
    bl_info_run "$ours_parser" "$ours_cmd" "$dir/p$i" "$dir/r0"
    bl_info_run "$parser" "$cmd" "$dir/p$i" "$dir/r$i"
    bl_group "$row"
    bl_side ours "${ours_cmd//@DIR@/$(printf '%q' "$dir/p$i")}"
    bl_side "$label" "${cmd//@DIR@/$(printf '%q' "$dir/p$i")}"
    n=$(find "$dir/p$i" -type f | wc -l)
    bl_work "$label" "${#both[@]} of $# samples both read; files read of $n: ours $(wc -l < "$dir/r0"), peer $(wc -l < "$dir/r$i")"
    bl_measure
    rm -rf "$dir/p$i"
  done
  rm -rf "$dir"
}
