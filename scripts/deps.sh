#!/bin/sh
# Installs the Debian packages Ajanda needs to build, run and test, only
# those that are missing. Run as root or through sudo.
set -e
PACKAGES="g++ cmake ninja-build pkg-config ccache
 qt6-base-dev qt6-multimedia-dev qt6-serialport-dev qt6-svg-dev qt6-charts-dev libqt6opengl6-dev qt6-translations-l10n
 libgl-dev libsqlite3-dev sqlite3 libsodium-dev libical-dev breeze-icon-theme tzdata
 gstreamer1.0-plugins-base gstreamer1.0-plugins-good poppler-utils"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
else
  SUDO=
fi
echo "Kuruluyor:$missing"
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $missing
