#!/usr/bin/env bash
# Prepares a Debian 12 machine for building: installs the packages the build uses and
# builds Box2D 2.4.1 from Debian's source package with our settings (20 polygon vertices).
# Safe to run again: what is already there is kept.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_root=${GAME_BUILD_ROOT:-$root/build}
deps=$build_root/deps

packages=(
  cmake ninja-build g++ pkg-config dpkg-dev libsdl2-dev libsdl2-mixer-dev libasound2-dev
  libfreetype-dev libpng-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri rapidjson-dev
  libsqlite3-dev libcairo2-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth fonts-wqy-microhei fonts-dejavu-extra sox
  libvorbis-dev vorbis-tools clang-14 libclang-rt-14-dev mesa-utils openjdk-17-jdk-headless
)

say() { printf 'setup: %s\n' "$*"; }

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  if [ "$(id -u)" -eq 0 ]; then
    say "installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${missing[@]}" >/dev/null
  else
    say "these packages are missing: ${missing[*]}"
    echo "Install them, then run this command again:"
    echo "  sudo apt-get update && sudo apt-get install -y ${packages[*]}"
    exit 1
  fi
fi

# Box2D ----------------------------------------------------------------------------------
box2d_version=2.4.1-3
box2d_dir=$deps/box2d
box2d_lib=$box2d_dir/build/bin/libbox2d.a
settings=$root/deps/box2d/b2_user_settings.h
stamp=$box2d_dir/stamp

want_stamp="$box2d_version $(sha256sum "$settings" | cut -d' ' -f1)"
if [ -f "$box2d_lib" ] && [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want_stamp" ]; then
  exit 0
fi

# The mirror and keyring of the system's own Debian source, for a deb-src line of our own.
mirror=""
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
  mirror=$(awk '/^URIs:/ && $2 !~ /security/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)
  k=$(awk '/^Signed-By:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)
  [ -n "$k" ] && keyring=$k
fi
if [ -z "$mirror" ] && [ -f /etc/apt/sources.list ]; then
  mirror=$(awk '$1 == "deb" && $0 !~ /security/ {for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) {print $i; exit}}' /etc/apt/sources.list)
fi
if [ -z "$mirror" ]; then
  say "no Debian mirror found in the apt configuration; cannot fetch Box2D's source package"
  exit 1
fi

say "building Box2D $box2d_version with 20 polygon vertices"
rm -rf "$box2d_dir"
apt_dir=$box2d_dir/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts" "$box2d_dir/src"
echo "deb-src [signed-by=$keyring] $mirror bookworm main" >"$apt_dir/sources.list"
apt_opts=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
)
[ "$(id -u)" -eq 0 ] && apt_opts+=(-o APT::Sandbox::User=root)

apt-get "${apt_opts[@]}" update -qq
(cd "$box2d_dir/src" && apt-get "${apt_opts[@]}" -qq source --download-only "box2d=$box2d_version" >/dev/null 2>&1)
(cd "$box2d_dir/src" && dpkg-source -q -x box2d_*.dsc box2d >/dev/null 2>&1)

cmake -S "$box2d_dir/src/box2d" -B "$box2d_dir/build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release \
  -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF \
  -DBOX2D_USER_SETTINGS=ON -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
  -DCMAKE_CXX_FLAGS="-I$root/deps/box2d" >/dev/null
cmake --build "$box2d_dir/build" >/dev/null
echo "$want_stamp" >"$stamp"
say "Box2D ready: $box2d_lib"
