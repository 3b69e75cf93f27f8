#!/usr/bin/env bash
# Renders the README's screenshots into docs/ from scripted window runs under a virtual display
# (Xvfb with Mesa's software OpenGL): the menu over its city (when the build has one), also with
# the keyboard's focus ring, the armoury's two pages, a level page with cleared and locked
# levels, the loading screen, a mission after its briefing, each city, the wave arena, a head
# shot, the player hurt, a mission's completion and failure panels, the sniper scope, a soldier
# through it and the options. Builds first; the runs use a throw-away save and settings.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KESTREL_BUILD_DIR:-$root/build}"
bash "$root/scripts/build.sh" >/dev/null
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data"
game="$build/kestrelwatch"
shoot() {
  xvfb-run -a -s "-screen 0 1920x1080x24" "$game" --save "$scratch/progress.db" "$@" >/dev/null
}
# The briefing's Start button is 50 reference pixels below the centre: (640, 410) at 720p.
if [ -f "$root/assets/scenes/UIScene.json" ]; then
  shoot --scene UIScene --frames 120 --size 1280x720 --screenshot "$root/docs/screenshot-menu.png"
  # The menu's Options button is 118 reference pixels below the centre: (640, 478) at 720p.
  shoot --scene UIScene --frames 40 --size 1280x720 --click 640,478@0.2 \
    --screenshot "$root/docs/screenshot-options.png"
  # The keyboard's focus ring: the first arrow shows it on Play, the second moves it down.
  shoot --scene UIScene --frames 40 --size 1280x720 --hold Down@0.2 --hold Down@0.4 \
    --screenshot "$root/docs/screenshot-menu-focus.png"
  # The armoury: Play (30 reference pixels above the centre) opens it on the sub-machine guns;
  # the "Sniper rifles" tab is at (805, 160).
  shoot --scene UIScene --frames 40 --size 1280x720 --click 640,330@0.2 \
    --screenshot "$root/docs/screenshot-armoury.png"
  shoot --scene UIScene --frames 60 --size 1280x720 --click 640,330@0.2 --click 805,160@0.6 \
    --screenshot "$root/docs/screenshot-armoury-snipers.png"
  # The first city's level page with two missions cleared, on a save of its own: Play (640, 330),
  # the armoury's Next (1156, 668), the old town (640, 300); then mission 3 (640, 310) for its
  # loading screen.
  levels="$scratch/levels.db"
  "$game" store set levels 2 --save "$levels" >/dev/null
  page=(--click 640,330@0.2 --click 1156,668@0.4 --click 640,300@0.6)
  xvfb-run -a -s "-screen 0 1920x1080x24" "$game" --save "$levels" --scene UIScene --frames 60 \
    --size 1280x720 "${page[@]}" --screenshot "$root/docs/screenshot-levels.png" >/dev/null
  xvfb-run -a -s "-screen 0 1920x1080x24" "$game" --save "$levels" --scene UIScene --frames 150 \
    --size 1280x720 "${page[@]}" --click 640,310@1.0 \
    --screenshot "$root/docs/screenshot-loading.png" >/dev/null
fi
shoot --level 1 --frames 150 --size 1280x720 --click 640,410@0.3 \
  --screenshot "$root/docs/screenshot-mission.png"
# Each city from a mission's roof start: the old town (level 6) and the towers (level 11).
shoot --level 6 --frames 150 --size 1280x720 --click 640,410@0.3 \
  --screenshot "$root/docs/screenshot-city1.png"
shoot --level 11 --frames 150 --size 1280x720 --click 640,410@0.3 \
  --screenshot "$root/docs/screenshot-city2.png"
# The wave arena, its briefing closed, as the first hunters come in.
shoot --level 22 --frames 90 --size 1280x720 --click 640,410@0.5 \
  --screenshot "$root/docs/screenshot-wave.png"
# A head shot: the autopilot's first, in level 1, a few frames after it while its marker shows.
shoot --level 1 --autoplay --seed 1 --seconds 0.95 --size 1280x720 \
  --screenshot "$root/docs/screenshot-headshot.png"
# Hurt: the wave mode's hunters find a player who stands still.
shoot --level 22 --seconds 7.5 --size 1280x720 --click 640,410@0.5 \
  --screenshot "$root/docs/screenshot-hurt.png"
# The completion panel with the mission's stats: the autopilot wins level 1 in under 12 s.
shoot --level 1 --autoplay --seed 1 --seconds 14 --size 1280x720 \
  --screenshot "$root/docs/screenshot-complete.png"
# The failure panel: the trigger held from the start of level 5 brings every soldier's fire.
shoot --level 5 --seconds 30 --size 1280x720 --click 640,410@0.3 --hold MouseLeft@1.5 \
  --screenshot "$root/docs/screenshot-failed.png"
# The scope: the sniper rifle bought, in hand (slot 6) once the rig has settled, zoomed in.
"$game" store set Sniper 3 --save "$scratch/progress.db" >/dev/null
shoot --level 1 --frames 250 --size 1280x720 --click 640,410@0.3 --hold Alpha6@2.3 \
  --hold MouseRight@3.3 --screenshot "$root/docs/screenshot-scope.png"
# A soldier through the scope: level 3's commando some 45 m off, walking his patrol.
shoot --level 3 --frames 250 --size 1280x720 --click 640,410@0.3 --hold Alpha6@2.3 \
  --hold MouseRight@3.3 --screenshot "$root/docs/screenshot-soldier.png"
ls -1 "$root"/docs/screenshot-*.png
