#!/usr/bin/env bash
# Document information of a folder of 500 mixed documents (copies of the
# committed PDF, DOCX, ODT and EPUB samples, plus small RTF and HTML files)
# in one process, beside exiftool -fast over the same folder and pdfinfo over
# its PDF files, in the same run. Seconds, files per second and the ratios.
# Usage: bench/docinfo.sh BENCH_BUILD_DIR   (the folder holding bench/bench_docinfo)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/bench/fileinfo_bench.sh"
bin="$1/bench/bench_docinfo"
[ -x "$bin" ] || { echo "missing $bin (configure with -DTINTLET_BENCH=ON)" >&2; exit 1; }
reps=${DOC_BENCH_REPS:-3}
count=${DOC_BENCH_FILES:-500}
fib_install poppler-utils libimage-exiftool-perl

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '{\\rtf1{\\info{\\title Bench}{\\author Script}{\\nofpages3}}}Body}' > "$work/base.rtf"
printf '<html lang="en"><head><title>Bench</title><meta name="author" content="Script"></head><body><p>x</p></body></html>' \
  > "$work/base.html"
mkdir "$work/docs"
mapfile -t samples < <( (find "$root/tests/data/fileinfo/documents" -type f; echo "$work/base.rtf"; echo "$work/base.html") | sort)
fib_copies "$work/docs" "$count" "${samples[@]}"
pdfs=("$work"/docs/*.pdf)

all_s=$(DOC_BENCH_DIR="$work/docs" fib_ours "$bin" BM_DocumentInfoFolder)
pdf_s=$(DOC_BENCH_DIR="$work/docs" fib_ours "$bin" BM_DocumentInfoPDF)
pdfinfo_all() { for f in "${pdfs[@]}"; do pdfinfo "$f"; done; }
ex_s=$(fib_cmd_s exiftool -fast -q "$work/docs")
pi_s=$(fib_cmd_s pdfinfo_all)

echo "Document information of $count files, ${#pdfs[@]} of them PDF (median of $reps; page cache warm)"
fib_header
fib_row "TDocumentInfo, all (in process)" "$count" "$all_s" "$all_s"
fib_row "exiftool -fast, all (one process)" "$count" "$ex_s" "$all_s"
fib_row "TDocumentInfo, PDF only" "${#pdfs[@]}" "$pdf_s" "$pdf_s"
fib_row "pdfinfo, PDF only (one per file)" "${#pdfs[@]}" "$pi_s" "$pdf_s"
echo "(\"ours ×\": how many times faster TDocumentInfo is; the tools' times include their start-up)"
