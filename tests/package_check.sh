#!/usr/bin/env bash
# Builds the Debian package with CPack and holds it to lintian (no errors) and to its contents.
# With KESTREL_INSTALL_PACKAGE=1, as root, it also installs the package with apt-get, runs the
# installed program headless from the desktop entry's command and removes the package again.
# Usage: package_check.sh BUILD_DIR SCRATCH_DIR
set -euo pipefail
build="$1"
scratch="$2"
rm -rf "$scratch"
mkdir -p "$scratch"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" ||
  { cat "$scratch/cpack.log"; exit 1; }
debs=("$scratch"/kestrelwatch_*.deb)
deb="${debs[0]}"
[ -f "$deb" ] || { echo "cpack made no kestrelwatch_*.deb"; cat "$scratch/cpack.log"; exit 1; }

contents="$(dpkg-deb --contents "$deb")"
for file in ./usr/games/kestrelwatch ./usr/share/applications/io.github.kestrelwatch.Kestrelwatch.desktop \
    ./usr/share/metainfo/io.github.kestrelwatch.Kestrelwatch.metainfo.xml \
    ./usr/share/man/man6/kestrelwatch.6.gz ./usr/share/doc/kestrelwatch/copyright \
    ./usr/share/icons/hicolor/48x48/apps/kestrelwatch.png \
    ./usr/share/icons/hicolor/256x256/apps/kestrelwatch.png \
    ./usr/share/kestrelwatch/assets/scenes/UIScene.json; do
  grep -q " $file\$" <<<"$contents" || { echo "the package lacks $file"; exit 1; }
done
depends="$(dpkg-deb --field "$deb" Depends)"
for needed in libsdl2-2.0-0 libsqlite3-0 fonts-dejavu-core; do
  grep -q "$needed" <<<"$depends" || { echo "the package does not depend on $needed: $depends"; exit 1; }
done

lintian --tag-display-limit 0 "$deb" >"$scratch/lintian.txt" 2>&1 || true
cat "$scratch/lintian.txt"
if grep -q '^E:' "$scratch/lintian.txt"; then
  echo "lintian reports errors on $(basename "$deb")"
  exit 1
fi

if [ "${KESTREL_INSTALL_PACKAGE:-0}" != 1 ] || [ "$(id -u)" -ne 0 ]; then
  echo "Not installing the package: that needs root and KESTREL_INSTALL_PACKAGE=1 (scripts/test.sh sets it)"
  exit 0
fi
# A kestrelwatch the machine already has is someone's: it is neither replaced nor removed.
if dpkg-query -W -f='${Status}' kestrelwatch 2>/dev/null | grep -q "install ok installed"; then
  echo "Not installing the package: this machine already has kestrelwatch installed"
  exit 0
fi
apt=(env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 -y -q)
"${apt[@]}" install "$(realpath "$deb")" >"$scratch/apt.log" 2>&1 ||
  { cat "$scratch/apt.log"; exit 1; }
status=0
command="$(sed -n 's/^Exec=//p' /usr/share/applications/io.github.kestrelwatch.Kestrelwatch.desktop)"
out="$(cd "$scratch" && env -u DISPLAY -u WAYLAND_DISPLAY "$command" --headless --level 1 \
  --autoplay --seconds 60 --save "$scratch/progress.db")" || status=$?
"${apt[@]}" purge kestrelwatch >>"$scratch/apt.log" 2>&1 || { cat "$scratch/apt.log"; exit 1; }
case "$out" in
  *"Summary: scene Mission1, level 1"*) ;;
  *) echo "the installed package did not play headless ($status):"; echo "$out"; exit 1 ;;
esac
[ "$status" -eq 0 ] || { echo "the installed program exited with $status"; exit 1; }
echo "installed $(basename "$deb"), played mission 1 headless, removed it"
