#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
set -euo pipefail
pkgs=(g++ cmake make pkg-config ccache git libwxgtk3.2-dev libglib2.0-dev libgtk-3-dev zlib1g-dev
      libgtest-dev libbenchmark-dev xvfb xauth xdotool openbox x11-utils x11-xserver-utils x11-xkb-utils
      xserver-xorg-video-dummy clang libclang-rt-14-dev
      libpcre2-dev libssl-dev libminizip-dev qpdf locales
      # What GTK only recommends and --no-install-recommends leaves out: the
      # theme's SVG assets (radio bullets, check marks) need the SVG pixbuf
      # loader, and the icons, MIME data and fonts must be there too.
      librsvg2-common shared-mime-info adwaita-icon-theme hicolor-icon-theme
      fonts-dejavu-core fonts-noto-core fonts-noto-cjk
      # GTK's own translations, which its dialogs show in the desktop's language.
      libgtk-3-common)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo_cmd=""; [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Locales the tests switch to (Turkish case mapping, a decimal comma, the
# desktop languages whose GTK texts and direction the dialogs follow),
# generated only when missing.
need_locales=(tr_TR de_DE ja_JP ar_EG)
for l in "${need_locales[@]}"; do
  if ! locale -a 2>/dev/null | grep -qix "${l}.utf8"; then
    echo "generating locale ${l}.UTF-8"
    sudo_cmd=""; [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
    $sudo_cmd localedef -i "$l" -f UTF-8 "${l}.UTF-8"
  fi
done
