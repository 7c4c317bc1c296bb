#!/usr/bin/env bash
# Document information of a folder of 500 mixed documents (copies of the
# committed PDF, DOCX, ODT and EPUB samples, plus small RTF and HTML files)
# in one process, beside exiftool -fast over the same folder and pdfinfo over
# its PDF files, in the same run. Seconds, files per second and the ratios.
# Usage: bench/docinfo.sh BENCH_BUILD_DIR   (the folder holding bench/bench_docinfo)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$1/bench/bench_docinfo"
[ -x "$bin" ] || { echo "missing $bin (configure with -DTINTLET_BENCH=ON)" >&2; exit 1; }
reps=${DOC_BENCH_REPS:-3}
count=${DOC_BENCH_FILES:-500}

# The tools to compare against are test-only: installed here when missing.
missing=()
for p in poppler-utils libimage-exiftool-perl; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=""; [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '{\\rtf1{\\info{\\title Bench}{\\author Script}{\\nofpages3}}}Body}' > "$work/base.rtf"
printf '<html lang="en"><head><title>Bench</title><meta name="author" content="Script"></head><body><p>x</p></body></html>' \
  > "$work/base.html"
mkdir "$work/docs"
mapfile -t samples < <( (find "$root/tests/data/fileinfo/documents" -type f; echo "$work/base.rtf"; echo "$work/base.html") | sort)
for ((i = 0; i < count; i++)); do
  s=${samples[$((i % ${#samples[@]}))]}
  cp "$s" "$work/docs/$(printf '%04d' "$i")-$(basename "$s")"
done
cat "$work"/docs/* > /dev/null  # every side reads from the page cache
pdfs=("$work"/docs/*.pdf)

ours() {  # median real time of one pass, for one benchmark name
  DOC_BENCH_DIR="$work/docs" "$bin" --benchmark_filter="^$1/" --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
    awk -F, '$1 ~ /_median"$/ { t = $3; u = $5; gsub(/"/, "", u);
      f = (u == "ms") ? 1e-3 : (u == "us") ? 1e-6 : (u == "ns") ? 1e-9 : 1; printf "%.6f", t * f }'
}
all_s=$(ours BM_DocumentInfoFolder)
pdf_s=$(ours BM_DocumentInfoPDF)

cmd_s() {  # median wall time of $reps runs of a whole command
  local times=()
  for _ in $(seq "$reps"); do
    local t0 t1
    t0=$(date +%s.%N); "$@" > /dev/null 2>&1 || true; t1=$(date +%s.%N)
    times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f", b - a }')")
  done
  printf '%s\n' "${times[@]}" | sort -g | sed -n "$(((reps + 1) / 2))p"
}
pdfinfo_all() { for f in "${pdfs[@]}"; do pdfinfo "$f"; done; }
ex_s=$(cmd_s exiftool -fast -q "$work/docs")
pi_s=$(cmd_s pdfinfo_all)

echo "Document information of $count files, ${#pdfs[@]} of them PDF (median of $reps; page cache warm)"
printf '%-36s %6s %10s %12s %10s\n' reader files seconds files/s "ours ×"
row() { awk -v n="$1" -v c="$2" -v s="$3" -v o="$4" \
  'BEGIN { printf "%-36s %6d %10.3f %12.0f %10.1f\n", n, c, s, c / s, s / o }'; }
row "TDocumentInfo, all (in process)" "$count" "$all_s" "$all_s"
row "exiftool -fast, all (one process)" "$count" "$ex_s" "$all_s"
row "TDocumentInfo, PDF only" "${#pdfs[@]}" "$pdf_s" "$pdf_s"
row "pdfinfo, PDF only (one per file)" "${#pdfs[@]}" "$pi_s" "$pdf_s"
echo "(\"ours ×\": how many times faster TDocumentInfo is; the tools' times include their start-up)"
