#!/usr/bin/env bash
# Document information of a folder of 500 mixed documents (copies of the
# committed PDF, DOCX, ODT and EPUB samples, plus small RTF and HTML files),
# as whole processes over the folder, each started once and printing its
# fields per file: ours (tool_fileinfo document) beside exiftool, over all
# files and over the PDF files only, interleaved on the same cores. (pdfinfo
# reads one file per process, so it cannot be timed over a folder: left out.)
# Ratio = peer time / ours (above 1: ours faster).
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
mkdir "$work/docs"
mapfile -t samples < <( (find "$root/tests/data/fileinfo/documents" -type f; echo "$work/base.rtf"; echo "$work/base.html") | sort)
bl_copies "$work/docs" "$count" "${samples[@]}"
pdfs=("$work"/docs/*.pdf)
q=$(printf '%q' "$work/docs")

bl_begin
bl_group "all, $count files"
bl_side ours "$(printf '%q' "$tool") document $q"
bl_side "exiftool -fast" "exiftool -fast -q $q"
bl_measure
bl_group "PDF only, ${#pdfs[@]} files"
bl_side ours "$(printf '%q' "$tool") document $q .pdf"
bl_side "exiftool -fast -ext pdf" "exiftool -fast -q -ext pdf $q"
bl_measure
bl_table "Document information, whole processes over one folder (seconds)"
