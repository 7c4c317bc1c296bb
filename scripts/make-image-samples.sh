#!/usr/bin/env bash
# Generates the small real image files the image-information tests read, with
# Debian's own tools, into tests/data/fileinfo/image/. The results are
# committed, so the tests need none of these tools; run this only to make
# them anew. Each file's name says what the tool was told; the tests hold
# the same values.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/tests/data/fileinfo/image"

pkgs=(imagemagick webp libopenjp2-tools libjxl-tools libheif-examples libavif-bin icnsutils netpbm)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=""; [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
# Debian's ImageMagick 6 by its versioned name, so no other "convert" on PATH is taken.
im() { /usr/bin/convert-im6.q16 "$@"; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
rm -f "$out"/*

# Sources.
im -size 40x30 gradient:red-blue -depth 8 "$work/rgb40x30.png"
im -size 64x64 gradient:red-blue -depth 8 "$work/rgb64x64.png"
im -size 40x30 xc:"rgba(255,0,0,0.5)" -define png:color-type=6 "$work/rgba40x30.png"
for s in 16 32 48 128; do im -size ${s}x${s} xc:"rgba(0,128,255,0.5)" -define png:color-type=6 "$work/i$s.png"; done

# JPEG with JFIF at 96 dpi; progressive grey at 72 dpi per centimetre.
im -size 8x4 xc:red -density 96 -units PixelsPerInch "$out/jfif96-8x4.jpg"
im -size 20x10 gradient: -colorspace Gray -interlace Plane -density 72 -units PixelsPerCentimeter "$out/grey-progressive-20x10.jpg"
# PNG: RGBA 8-bit, palette, 16-bit grey.
cp "$work/rgba40x30.png" "$out/rgba-40x30.png"
im "$work/rgb40x30.png" -colors 4 -define png:color-type=3 -define png:bit-depth=4 "$out/palette4-40x30.png"
im -size 40x30 gradient: -colorspace Gray -depth 16 -define png:color-type=0 "$out/grey16-40x30.png"
# MNG and JNG.
im -delay 10 "$work/rgb40x30.png" "$work/rgba40x30.png" "$out/two-40x30.mng"
im "$work/rgb40x30.png" "$out/color-40x30.jng"
# BMP: 40-byte header at 96 dpi; V5 header.
im "$work/rgb40x30.png" -type TrueColor -density 96 -units PixelsPerInch BMP3:"$out/v3-96dpi-40x30.bmp"
im "$work/rgba40x30.png" -density 96 -units PixelsPerInch BMP:"$out/v5-40x30.bmp"
# GIF: three full frames.
im -delay 10 -size 12x8 xc:red xc:green xc:blue "$out/three-12x8.gif"
# PSD in CMYK; TGA in RGB and grey.
im "$work/rgb40x30.png" -colorspace CMYK "$out/cmyk-40x30.psd"
im "$work/rgb40x30.png" -type TrueColor "$out/rgb-40x30.tga"
# TIFF: three pages at 300 dpi little-endian; one big-endian page.
im "$work/rgb40x30.png" "$work/rgb40x30.png" "$work/rgb40x30.png" -type TrueColor -density 300 -units PixelsPerInch \
  -compress None "$out/three-pages-300dpi-40x30.tif"
im "$work/rgb40x30.png" -type TrueColor -endian MSB -compress None "$out/msb-40x30.tif"
# ICO with three sizes; ICNS from four PNGs.
im "$work/i48.png" -define icon:auto-resize=16,48,32 "$out/three-16-48-32.ico"
png2icns "$out/four-16-32-48-128.icns" "$work/i16.png" "$work/i32.png" "$work/i48.png" "$work/i128.png" >/dev/null
# WebP: lossy, lossless, extended (alpha in lossy).
cwebp -quiet -q 50 "$work/rgb40x30.png" -o "$out/lossy-40x30.webp"
cwebp -quiet -lossless "$work/rgb40x30.png" -o "$out/lossless-40x30.webp"
cwebp -quiet -q 50 -alpha_q 50 "$work/rgba40x30.png" -o "$out/alpha-40x30.webp"
# JPEG 2000, JPEG XL, HEIF, AVIF.
opj_compress -n 3 -i "$work/rgb40x30.png" -o "$out/rgb-40x30.jp2" >/dev/null
cjxl --quiet "$work/rgb40x30.png" "$out/rgb-40x30.jxl" 2>/dev/null || cjxl "$work/rgb40x30.png" "$out/rgb-40x30.jxl" >/dev/null 2>&1
# HEVC codes whole 64-pixel blocks; a 64x64 picture keeps one size box.
heif-enc -q 50 "$work/rgb64x64.png" -o "$out/rgb-64x64.heic" >/dev/null
avifenc -d 10 "$work/rgb40x30.png" "$out/rgb10-40x30.avif" >/dev/null
# Netpbm and the X formats.
pbmmake -white 16 8 > "$out/white-16x8.pbm"
im "$work/rgb40x30.png" -colorspace Gray -depth 16 "$out/grey16-40x30.pgm"
im "$work/rgb40x30.png" -compress None "$out/plain-40x30.ppm"
pngtopam -alphapam "$work/rgba40x30.png" > "$out/rgba-40x30.pam"
pngtopam "$work/rgb40x30.png" | pamtopfm > "$out/color-40x30.pfm"
im "$work/rgb40x30.png" -threshold 50% "$out/mono-40x30.xbm"
im -size 40x15 xc:"#123456" -size 40x15 xc:none -append "$out/alpha-40x30.xpm"

ls -l "$out"
