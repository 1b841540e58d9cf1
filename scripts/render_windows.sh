#!/usr/bin/env bash
# Renders the main window on the demo's data (once more scrolled to the grid's "Time left"), the
# notification window, the settings, player and about windows and the table browser showing the
# Maps table to PNG files under a virtual X server:
# render_windows.sh [OUT_DIR] [BUILD_DIR] (OUT_DIR: BUILD_DIR/render).
# When a tool it needs is missing or no X server starts, it exits 0 with a note, and under CI (the
# variable CI set) fails instead, so that CI never passes without the pictures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${RENDER_BUILD:-${2:-"$root/build"}}
out=${RENDER_OUT:-${1:-"$build/render"}}
program="$build/src/program/tarn-monitor"

# A window as it stands on the screen: a small window grabbed by itself can come out unpainted.
grab() {
  local info x y w h
  info=$(xwininfo -id "$1")
  x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
  y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
  w=$(awk '/Width:/ {print $NF}' <<<"$info")
  h=$(awk '/Height:/ {print $NF}' <<<"$info")
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$2"
}

# Inside the virtual display: the demo, then pictures of what a new user sees.
inside() {
  local window
  if command -v openbox >/dev/null; then
    openbox >/dev/null 2>&1 &
    sleep 1
  fi
  "$program" --demo >"$out/program.log" 2>&1 &
  pid=$!
  trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null || true' EXIT
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tarn Monitor' | head -1)
  [ -n "$window" ] || { echo "render_windows: the main window did not appear"; return 1; }
  sleep 3  # the first check loads the games and the notification fades in
  import -window root "$out/desktop.png"
  import -window "$window" "$out/main_window.png"
  # The grid's last column, "Time left": a click on the first game, then End, which goes to the
  # row's last column and scrolls it into view.
  xdotool mousemove --window "$window" 150 125 click 1
  xdotool key End
  sleep 1
  import -window "$window" "$out/main_window_time_left.png"
  # The notification window sits at the bottom-right corner, 300 x 100.
  convert "$out/desktop.png" -gravity SouthEast -crop 300x100+0+0 +repage "$out/alert_window.png"
  # "Monitor" -> "Settings" by its shortcut: the window opens on its first page.
  xdotool windowactivate --sync "$window" key ctrl+F2
  settings=$(timeout 10 xdotool search --sync --onlyvisible --name '^Settings$' | head -1)
  [ -n "$settings" ] || { echo "render_windows: the settings window did not appear"; return 1; }
  sleep 1
  import -window "$settings" "$out/settings_window.png"
  xdotool windowclose "$settings"  # it stays on top and would cover the next one
  # The player window (Ctrl+F1) and the about window (F1), opened from the main window's menu.
  xdotool windowactivate --sync "$window" key ctrl+F1
  local dialog
  dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Player$' | head -1)
  [ -n "$dialog" ] || { echo "render_windows: the player window did not appear"; return 1; }
  sleep 1
  grab "$dialog" "$out/player_window.png"
  xdotool windowclose "$dialog"  # it stays on top and would cover the next one
  xdotool windowactivate --sync "$window" key F1
  dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^About Tarn Monitor$' | head -1)
  [ -n "$dialog" ] || { echo "render_windows: the about window did not appear"; return 1; }
  sleep 1
  grab "$dialog" "$out/about_window.png"
  kill $pid 2>/dev/null
  wait $pid 2>/dev/null || true

  "$program" --demo --table-browser >>"$out/program.log" 2>&1 &
  pid=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^FormDBMonitor$' | head -1)
  [ -n "$window" ] || { echo "render_windows: the table browser did not appear"; return 1; }
  sleep 1
  # "Maps", then "Load", where they stand at the designed size with the default font; should
  # the layout move, the picture shows the empty grid instead.
  xdotool mousemove --window "$window" 116 427 click 1
  xdotool mousemove --window "$window" 50 243 click 1
  sleep 1
  import -window "$window" "$out/table_browser.png"
}

if [ "${RENDER_INSIDE:-}" = 1 ]; then
  inside
  exit $?
fi

source "$root/scripts/display_tools.sh"
# Without a window manager the windows are still drawn, but CI's pictures are always taken with one.
tools=(xvfb-run xdotool xwininfo import convert)
[ -n "${CI:-}" ] && tools+=(openbox)
need_display_tools render_windows "nothing rendered" "${tools[@]}"
[ -x "$program" ] || "$root/scripts/build.sh" "$build" -DTARN_BUILD_TESTS=OFF -DTARN_BUILD_BENCH=OFF
mkdir -p "$out"
RENDER_INSIDE=1 RENDER_OUT="$out" RENDER_BUILD="$build" \
  xvfb-run -a -s "-screen 0 1920x1080x24" "$0"
echo "render_windows: $out/main_window.png, $out/main_window_time_left.png," \
  "$out/alert_window.png, $out/desktop.png," \
  "$out/settings_window.png, $out/player_window.png, $out/about_window.png, $out/table_browser.png"
