#!/usr/bin/env bash
# Installs the build into a scratch prefix with a space in its name and checks the install as a
# desktop sees it: the files are where they belong, the desktop entry and the metainfo validate,
# the entry's command starts the installed program, which is stripped and runs on the assets
# installed beside it. Usage: install_check.sh BUILD_DIR SCRATCH_DIR
set -euo pipefail
build="$1"
prefix="$2/install check/usr"
rm -rf "$2"
cmake --install "$build" --prefix "$prefix" >/dev/null

entry="$prefix/share/applications/io.github.kestrelwatch.Kestrelwatch.desktop"
metainfo="$prefix/share/metainfo/io.github.kestrelwatch.Kestrelwatch.metainfo.xml"
for file in bin/kestrelwatch share/man/man6/kestrelwatch.6.gz share/doc/kestrelwatch/copyright \
    share/icons/hicolor/48x48/apps/kestrelwatch.png share/icons/hicolor/256x256/apps/kestrelwatch.png \
    share/kestrelwatch/assets/icons/kestrelwatch.png share/kestrelwatch/assets/scenes/Mission1.json; do
  [ -f "$prefix/$file" ] || { echo "not installed: $file"; exit 1; }
done
[ -f "$entry" ] || { echo "no desktop entry at $entry"; exit 1; }

desktop-file-validate "$entry"
appstreamcli validate --no-net "$metainfo"

if readelf -S "$prefix/bin/kestrelwatch" | grep -q -e '\.symtab' -e '\.debug_'; then
  echo "the installed program is not stripped"
  exit 1
fi

# The entry's command, unescaped as a desktop does: the string value's escapes, then the Exec
# key's quoting.
exec_value="$(sed -n 's/^Exec=//p' "$entry")"
value=""
i=0
while [ $i -lt ${#exec_value} ]; do
  c="${exec_value:$i:1}"
  if [ "$c" = '\' ]; then
    i=$((i + 1))
    case "${exec_value:$i:1}" in s) c=' ' ;; n) c=$'\n' ;; t) c=$'\t' ;; r) c=$'\r' ;; *) c="${exec_value:$i:1}" ;; esac
  fi
  value+="$c"
  i=$((i + 1))
done
args=()
arg=""
quoted=0
i=0
while [ $i -lt ${#value} ]; do
  c="${value:$i:1}"
  if [ $quoted -eq 1 ] && [ "$c" = '\' ]; then
    i=$((i + 1))
    arg+="${value:$i:1}"
  elif [ "$c" = '"' ]; then
    quoted=$((1 - quoted))
  elif [ "$c" = ' ' ] && [ $quoted -eq 0 ]; then
    [ -n "$arg" ] && args+=("$arg")
    arg=""
  else
    arg+="$c"
  fi
  i=$((i + 1))
done
[ -n "$arg" ] && args+=("$arg")
args=("${args[@]//%%/%}")
if [ "${args[0]}" != "$prefix/bin/kestrelwatch" ]; then
  echo "the desktop entry starts ${args[0]}, not the installed program"
  exit 1
fi

# A scene that only the installed assets have proves which folder the program reads.
assets="$prefix/share/kestrelwatch/assets/scenes"
echo '{"objects": []}' > "$assets/InstalledOnly.json"
sed -i 's/"Demo"/"Demo", "InstalledOnly"/' "$assets/build_list.json"
cd "$2"
out="$(env -u DISPLAY -u WAYLAND_DISPLAY "${args[@]}" --headless --scene InstalledOnly --frames 2 \
  --save "$2/progress.db")"
case "$out" in
  *"Summary: scene InstalledOnly"*) ;;
  *) echo "the installed program did not run on its own assets:"; echo "$out"; exit 1 ;;
esac
echo "installed, validated and started from the desktop entry in $prefix"
