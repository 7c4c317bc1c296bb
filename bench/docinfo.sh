#!/usr/bin/env bash
# Document information of a folder of 500 mixed documents (copies of the
# committed PDF, DOCX, ODT and EPUB samples, plus small RTF and HTML files),
# as whole processes over the folder, each started once and printing its
# fields per file: ours (tool_fileinfo document) beside exiftool, over all
# files and over the PDF files only, interleaved on the same cores. (pdfinfo
# reads one file per process, so it cannot be timed over a folder: left out.)
# Both are timed over copies of the samples that both read, and each row says
# how many files each side read. Ratio = peer time / ours (above 1: ours
# faster).
# Usage: bench/docinfo.sh BENCH_BUILD_DIR   (the folder holding bench/tool_fileinfo)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/bench_lib.sh"
tool="$1/bench/tool_fileinfo"
[ -x "$tool" ] || { echo "missing $tool (configure with -DTINTLET_BENCH=ON)" >&2; exit 1; }
count=${DOC_BENCH_FILES:-500}
bl_install libimage-exiftool-perl
bl_pin

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '{\\rtf1{\\info{\\title Bench}{\\author Script}{\\nofpages3}}}Body}' > "$work/base.rtf"
printf '<html lang="en"><head><title>Bench</title><meta name="author" content="Script"></head><body><p>x</p></body></html>' \
  > "$work/base.html"
mapfile -t samples < <( (find "$root/tests/data/fileinfo/documents" -type f; echo "$work/base.rtf"; echo "$work/base.html") | sort)
pdfs=()
for s in "${samples[@]}"; do if [[ $s == *.pdf ]]; then pdfs+=("$s"); fi; done
# As many PDF files as the whole mix holds.
npdf=0
for ((i = 0; i < count; i++)); do
  if [[ ${samples[$((i % ${#samples[@]}))]} == *.pdf ]]; then npdf=$((npdf + 1)); fi
done

bl_begin
bl_info_sides=("ours|ours|$(printf '%q' "$tool") document @DIR@"
  "exiftool -fast|exiftool|exiftool -fast -q @DIR@")
bl_info_compare "all, $count files" "$count" "${samples[@]}"
bl_info_sides=("ours|ours|$(printf '%q' "$tool") document @DIR@ .pdf"
  "exiftool -fast -ext pdf|exiftool|exiftool -fast -q -ext pdf @DIR@")
bl_info_compare "PDF only, $npdf files" "$npdf" "${pdfs[@]}"
bl_table "Document information, whole processes over one folder (seconds)"
