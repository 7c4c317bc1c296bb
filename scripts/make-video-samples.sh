#!/usr/bin/env bash
# Generates the small real video (and container audio) files the
# file-information tests read, with Debian's ffmpeg, into
# tests/data/fileinfo/video/. The results are committed, so the tests need no
# encoder; run this only to make them anew. Every picture is ffmpeg's test
# pattern at a known size and rate; the tests hold the same values.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/tests/data/fileinfo/video"

if ! dpkg-query -W -f='${Status}' ffmpeg 2>/dev/null | grep -q "install ok installed"; then
  sudo_cmd=""; [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends ffmpeg >/dev/null
fi

ARTIST="Tintlet Band"; TITLE="Sine Song"; ALBUM="Test Album"; YEAR="2024"; GENRE="Rock"
TRACK="3/12"; DISC="1/2"; COMMENT="Made by script"
tags=(-metadata artist="$ARTIST" -metadata title="$TITLE" -metadata album="$ALBUM" -metadata date="$YEAR"
      -metadata genre="$GENRE" -metadata track="$TRACK" -metadata disc="$DISC" -metadata comment="$COMMENT")

mkdir -p "$out"
rm -f "$out"/*
ff() { ffmpeg -nostdin -hide_banner -loglevel error -y "$@"; }
# Picture: 2 s at 25 frames per second. Sound: 2 s of sine.
src() { echo "testsrc=s=$1:r=${2:-25}:d=2"; }
sine=(-f lavfi -i "sine=frequency=440:sample_rate=44100:duration=2")
low=(-b:v 40k -g 50)
exact=(-fflags +bitexact -flags:v +bitexact -flags:a +bitexact)

# AVI with an OpenDML header list (ffmpeg writes odml/dmlh), MPEG-4 Part 2.
ff -f lavfi -i "$(src 320x240)" -c:v mpeg4 "${low[@]}" "${exact[@]}" "$out/pattern.avi"
# FLV (Sorenson H.263) with its onMetaData script tag.
ff -f lavfi -i "$(src 320x240)" -c:v flv1 "${low[@]}" "${exact[@]}" "$out/pattern.flv"
# MPEG-1 elementary stream: the sequence header at offset 0.
ff -f lavfi -i "$(src 352x288)" -c:v mpeg1video "${low[@]}" "${exact[@]}" -f mpeg1video "$out/elementary.mpg"
# MPEG-1 program stream (pack, system header, then PES packets).
ff -f lavfi -i "$(src 352x288)" -c:v mpeg1video "${low[@]}" "${exact[@]}" -f mpeg "$out/program.mpg"
# MPEG-2 program stream (DVD form: MPEG-2 packs with stuffing, PES headers of
# their own length).
ff -f lavfi -i "$(src 352x288)" -c:v mpeg2video "${low[@]}" "${exact[@]}" -f vob "$out/program2.mpg"
# Matroska with a video track first and an audio track; WebM (VP8), video only.
ff -f lavfi -i "$(src 320x180)" "${sine[@]}" -c:v mpeg4 "${low[@]}" -c:a aac -b:a 32k "${exact[@]}" "$out/pattern.mkv"
ff -f lavfi -i "$(src 320x180)" -c:v libvpx -b:v 40k -g 50 "${exact[@]}" "$out/pattern.webm"
# WMV (video and audio) and WMA (audio only, tagged), 128 kbit/s stereo.
ff -f lavfi -i "$(src 320x240)" "${sine[@]}" -c:v wmv2 "${low[@]}" -c:a wmav2 -b:a 128k -ac 2 "${exact[@]}" \
  "$out/pattern.wmv"
ff "${sine[@]}" -c:a wmav2 -b:a 128k -ac 2 "${exact[@]}" "${tags[@]}" "$out/tagged.wma"
# MP4 rotated by 90 degrees (a display matrix in the track header); QuickTime
# MOV; M4A with the iTunes-style item list.
# ffmpeg 5.1 writes no rotation of its own: the track header's matrix is set
# to a quarter turn afterwards.
ff -f lavfi -i "$(src 320x240)" -c:v mpeg4 "${low[@]}" "${exact[@]}" "$out/rotated.mp4"
python3 - "$out/rotated.mp4" <<'PY'
import struct, sys
path = sys.argv[1]
data = bytearray(open(path, "rb").read())
at = data.index(b"tkhd") + 4          # version 0 payload
assert data[at] == 0
data[at + 40:at + 76] = struct.pack(">9I", 0, 0x10000, 0, 0xFFFF0000, 0, 0, 0, 0, 0x40000000)
open(path, "wb").write(data)
PY
ff -f lavfi -i "$(src 320x240)" "${sine[@]}" -c:v mpeg4 "${low[@]}" -c:a aac -b:a 32k "${exact[@]}" -f mov \
  "$out/pattern.mov"
ff "${sine[@]}" -c:a aac -b:a 32k -ac 2 "${exact[@]}" "${tags[@]}" "$out/tagged.m4a"
# RealMedia: RealVideo 1 with RealAudio 1 (14.4) at 8 kHz mono; RA audio only.
ff -f lavfi -i "$(src 320x240)" -f lavfi -i "sine=frequency=440:sample_rate=8000:duration=2" -c:v rv10 \
  "${low[@]}" -c:a real_144 -ar 8000 -ac 1 "${exact[@]}" -metadata title="$TITLE" -metadata author="$ARTIST" \
  -metadata copyright="$YEAR" -metadata comment="$COMMENT" "$out/pattern.rm"
ff -f lavfi -i "sine=frequency=440:sample_rate=8000:duration=2" -c:a real_144 -ar 8000 -ac 1 "${exact[@]}" \
  -metadata title="$TITLE" -metadata author="$ARTIST" -f rm "$out/tone.ra"
# Ogg Theora whose picture (200 x 120) does not fill its 16-pixel blocks.
ff -f lavfi -i "$(src 200x120)" -c:v libtheora -q:v 1 -g 50 "${exact[@]}" "$out/pattern.ogv"

ls -l "$out"
