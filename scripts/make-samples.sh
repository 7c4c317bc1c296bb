#!/usr/bin/env bash
# Generates the small real audio files the file-information tests read, with
# Debian's own encoders, into tests/data/fileinfo/audio/. The results are
# committed, so the tests need no encoder; run this only to make them anew.
# Every file carries the same tags; the tests hold the same values.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/tests/data/fileinfo/audio"

pkgs=(ffmpeg sox flac vorbis-tools opus-tools speex wavpack lame id3v2)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=""; [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

ARTIST="Tintlet Band"; TITLE="Sine Song"; ALBUM="Test Album"; YEAR="2024"; GENRE="Rock"
TRACK="3/12"; DISC="1/2"; COMMENT="Made by script"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
rm -f "$out"/*
ff() { ffmpeg -nostdin -hide_banner -loglevel error -y "$@"; }
# Sources: 2 s of sine, mono and stereo, at the rates the files need.
sox -n -r 44100 -c 1 -b 16 "$work/m44.wav" synth 2 sine 440 gain -3
sox -n -r 44100 -c 2 -b 16 "$work/s44.wav" synth 2 sine 440 sine 660 gain -3
sox -n -r 22050 -c 1 -b 16 "$work/m22.wav" synth 2 sine 440 gain -3
sox -n -r 8000 -c 1 -b 16 "$work/m8.wav" synth 2 sine 440 gain -3
sox -n -r 48000 -c 2 -b 16 "$work/s48.wav" synth 2 sine 440 sine 660 gain -3

# MP3, MPEG-1 Layer III CBR 32 kbit/s mono, ID3v2.3 and ID3v1.1 from lame.
lame --quiet -b 32 -m m --resample 44.1 --add-id3v2 --ta "$ARTIST" --tt "$TITLE" --tl "$ALBUM" --ty "$YEAR" \
  --tn "$TRACK" --tg "$GENRE" --tc "$COMMENT" --tv "TPOS=$DISC" "$work/m44.wav" "$out/cbr32.mp3"
# MP3, MPEG-2 Layer III VBR (Xing frame) at 22050 Hz; tags by id3v2 (v2.3 + v1).
lame --quiet -V 9 -m m "$work/m22.wav" "$out/vbr22.mp3"
id3v2 -a "$ARTIST" -t "$TITLE" -A "$ALBUM" -y "$YEAR" -T "$TRACK" -g 17 -c "$COMMENT" \
  --TPOS "$DISC" "$out/vbr22.mp3" >/dev/null
# MP2, MPEG-1 Layer II 64 kbit/s mono at 48 kHz; tags by id3v2.
ff -i "$work/m44.wav" -ar 48000 -c:a mp2 -b:a 64k -fflags +bitexact -f mp2 "$out/layer2.mp2"
id3v2 -a "$ARTIST" -t "$TITLE" -A "$ALBUM" -y "$YEAR" -T "$TRACK" -g 17 -c "$COMMENT" \
  --TPOS "$DISC" "$out/layer2.mp2" >/dev/null
# MP3, joint stereo 48 kbit/s at 44.1 kHz, ID3v2.4 only, from ffmpeg.
ff -i "$work/s44.wav" -c:a libmp3lame -b:a 48k -id3v2_version 4 -write_id3v1 0 -fflags +bitexact \
  -metadata artist="$ARTIST" -metadata title="$TITLE" -metadata album="$ALBUM" -metadata date="$YEAR" \
  -metadata genre="$GENRE" -metadata track="$TRACK" -metadata disc="$DISC" -metadata comment="$COMMENT" \
  "$out/v24.mp3"

flac_tags=(-T "ARTIST=$ARTIST" -T "TITLE=$TITLE" -T "ALBUM=$ALBUM" -T "DATE=$YEAR" -T "GENRE=$GENRE"
           -T "TRACKNUMBER=$TRACK" -T "DISCNUMBER=$DISC" -T "COMMENT=$COMMENT")
# FLAC, native and in Ogg (read by the FLAC reader, so named .flac), 8 kHz mono.
flac -s -8 --no-padding "${flac_tags[@]}" -o "$out/native.flac" "$work/m8.wav"
flac -s -8 --ogg --no-padding "${flac_tags[@]}" -o "$out/ogg-in.flac" "$work/m8.wav"

# Ogg Vorbis, Opus and Speex.
oggenc -Q -b 48 -a "$ARTIST" -t "$TITLE" -l "$ALBUM" -d "$YEAR" -G "$GENRE" -N "$TRACK" \
  -c "DISCNUMBER=$DISC" -c "COMMENT=$COMMENT" -o "$work/v.ogg" "$work/m22.wav"
cp "$work/v.ogg" "$out/vorbis.ogg"
opusenc --quiet --bitrate 16 --artist "$ARTIST" --title "$TITLE" --album "$ALBUM" --date "$YEAR" \
  --genre "$GENRE" --tracknumber "$TRACK" --comment "DISCNUMBER=$DISC" --comment "COMMENT=$COMMENT" \
  "$work/s48.wav" "$out/stereo.opus"
speexenc --quiet --title "$TITLE" --comment "ARTIST=$ARTIST" --comment "ALBUM=$ALBUM" "$work/m8.wav" "$out/narrow.spx"

# WavPack 4 with an APEv2 tag, and the same stream untagged.
wavpack -q -y -w "Artist=$ARTIST" -w "Title=$TITLE" -w "Album=$ALBUM" -w "Year=$YEAR" -w "Genre=$GENRE" \
  -w "Track=$TRACK" -w "DiscNumber=$DISC" -w "Comment=$COMMENT" "$work/m8.wav" -o "$out/tagged.wv"
wavpack -q -y "$work/m8.wav" -o "$out/untagged.wv"

# WAV with an INFO list before the data, 8 kHz 8-bit mono.
ff -i "$work/m8.wav" -c:a pcm_u8 -fflags +bitexact -metadata title="$TITLE" "$out/Tintlet Band - Sine Song.wav"

# AAC in ADTS framing and AC-3.
ff -i "$work/m8.wav" -c:a aac -b:a 16k -fflags +bitexact -f adts "$out/adts.aac"
ff -i "$work/s48.wav" -c:a ac3 -b:a 96k -fflags +bitexact "$out/stereo.ac3"

ls -l "$out"
