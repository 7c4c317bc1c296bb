#!/usr/bin/env bash
# Generates the small document files the file-information tests read into
# tests/data/fileinfo/documents/: PDFs rewritten by qpdf from a hand-written
# base (a classic cross-reference table; a cross-reference stream under the
# PNG Up predictor; one stored plainly, in qpdf's QDF form; and one deflated
# without a predictor, as pdfTeX writes them, made from qpdf's by undoing the
# predictor and checked by qpdf), and DOCX, ODT and EPUB archives zipped from hand-written XML. The
# results are committed; run this only to make them anew.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/tests/data/fileinfo/documents"

pkgs=(qpdf zip python3)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=""; [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
rm -f "$out"/*

# ---- PDF: three pages, an Info dictionary and an uncompressed XMP packet.
# The offsets in the base are not right; qpdf repairs them on rewriting.
xmp='<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?><x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#"><rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:xmp="http://ns.adobe.com/xap/1.0/"><dc:title><rdf:Alt><rdf:li xml:lang="x-default">Xmp Title</rdf:li></rdf:Alt></dc:title><xmp:CreateDate>2021-02-03T04:05:06Z</xmp:CreateDate></rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end="r"?>'
cat > "$work/base.pdf" <<PDF
%PDF-1.7
1 0 obj
<< /Type /Catalog /Pages 2 0 R /Metadata 7 0 R >>
endobj
2 0 obj
<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>
endobj
3 0 obj
<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>
endobj
4 0 obj
<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>
endobj
5 0 obj
<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>
endobj
6 0 obj
<< /Title (Sample \(PDF\) Title) /Author <FEFF0041006E006E0061> /Subject (Caf\351 notes)
   /Keywords (one two) /Creator (Hand) /Producer (Script)
   /CreationDate (D:20200503103000+02'00') /Trapped /False >>
endobj
7 0 obj
<< /Type /Metadata /Subtype /XML /Length ${#xmp} >>
stream
$xmp
endstream
endobj
trailer
<< /Root 1 0 R /Info 6 0 R /Size 8 >>
startxref
0
%%EOF
PDF
qpdf --no-warn --object-streams=disable "$work/base.pdf" "$out/classic.pdf" || [ $? -eq 3 ]
qpdf --no-warn --object-streams=generate "$work/base.pdf" "$out/xrefstream.pdf" || [ $? -eq 3 ]
qpdf --no-warn --qdf --object-streams=generate "$work/base.pdf" "$out/xrefstored.pdf" || [ $? -eq 3 ]
# The predictor taken out of qpdf's stream: rows of exactly the W widths,
# deflated, no DecodeParms. The stream is the last object, so only its own
# length changes and every offset stays right.
python3 - "$out/xrefstream.pdf" "$out/xrefflate.pdf" <<'PY'
import re, sys, zlib
data = open(sys.argv[1], "rb").read()
at = int(data[data.rindex(b"startxref") + 9:].split()[0])
head, obj = data[:at], data[at:]
m = re.search(rb"<<(.*?)>>\s*stream\r?\n", obj, re.S)
d = m.group(1)
length = int(re.search(rb"/Length (\d+)", d).group(1))
w = [int(x) for x in re.search(rb"/W \[ *(\d+) +(\d+) +(\d+) *\]", d).groups()]
raw = zlib.decompress(obj[m.end():m.end() + length])
n = sum(w) + 1
rows, prev = [], bytes(n - 1)
for i in range(0, len(raw), n):
    assert raw[i] == 2, "qpdf writes Up rows"
    row = bytes((a + b) & 255 for a, b in zip(raw[i + 1:i + n], prev))
    rows.append(row)
    prev = row
packed = zlib.compress(b"".join(rows), 9)
d = re.sub(rb" */DecodeParms *<<.*?>>", b"", d)
d = re.sub(rb"/Length \d+", b"/Length %d" % len(packed), d)
rest = obj[m.end() + length:]
open(sys.argv[2], "wb").write(head + obj[:m.start()] + b"<<" + d + b">>\nstream\n" + packed + rest)
PY
qpdf --check "$out/xrefflate.pdf" >/dev/null

# ---- DOCX
mkdir -p "$work/docx/docProps"
cat > "$work/docx/docProps/core.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:dcterms="http://purl.org/dc/terms/"><dc:title>Docx Title</dc:title><dc:creator>Docx Author</dc:creator><cp:keywords>alpha beta</cp:keywords><dcterms:created>2022-01-02T03:04:05Z</dcterms:created><cp:revision> 7 </cp:revision></cp:coreProperties>
XML
cat > "$work/docx/docProps/app.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<Properties><Application>Writer</Application><Pages>4</Pages><Words>120</Words><Characters>600</Characters><CharactersWithSpaces>720</CharactersWithSpaces><Paragraphs>9</Paragraphs><TotalTime>3</TotalTime></Properties>
XML
(cd "$work/docx" && zip -qX "$out/sample.docx" docProps/core.xml docProps/app.xml)

# ---- ODT, its meta part stored without compression
mkdir -p "$work/odt"
cat > "$work/odt/meta.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<office:document-meta xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"><office:meta><dc:title>Odt Title</dc:title><dc:creator>Odt Author</dc:creator><meta:generator>Script/1.0</meta:generator><dc:language>de-DE</dc:language><meta:document-statistic meta:page-count="2" meta:word-count="55" meta:character-count="300" meta:non-whitespace-character-count="250" meta:paragraph-count="6"/></office:meta></office:document-meta>
XML
(cd "$work/odt" && zip -qX0 "$out/sample.odt" meta.xml)

# ---- EPUB, the container naming the package with backslashes
mkdir -p "$work/epub/META-INF" "$work/epub/OEBPS"
printf 'application/epub+zip' > "$work/epub/mimetype"
cat > "$work/epub/META-INF/container.xml" <<'XML'
<?xml version="1.0"?>
<container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container"><rootfiles><rootfile full-path="OEBPS\content.opf" media-type="application/oebps-package+xml"/></rootfiles></container>
XML
cat > "$work/epub/OEBPS/content.opf" <<'XML'
<?xml version="1.0"?>
<package version="3.0" xmlns="http://www.idpf.org/2007/opf"><metadata xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:title>Epub Title</dc:title><dc:creator>Epub Author</dc:creator><dc:language>en</dc:language><meta property="schema:numberOfPages">321</meta></metadata></package>
XML
(cd "$work/epub" && zip -qX0 "$out/sample.epub" mimetype && zip -qX "$out/sample.epub" META-INF/container.xml OEBPS/content.opf)
ls -l "$out"
