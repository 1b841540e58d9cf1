#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own. The layers, lowest first:
# base < platform < store < server < game < app < settings < session < cli < gui < program; the
# command line (cli/) and the windows (gui/) stand side by side on the session, neither including
# the other. sim/ stands beside them on base/ alone and is included only by the session library's
# demo (session/demo.*).
set -euo pipefail
cd "$(dirname "$0")/.."
layers=(base platform store server game app settings session cli gui program)
rank() {
  local i
  for i in "${!layers[@]}"; do [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }; done
  echo -1
}
bad=0
check() {  # FILE OWN_RANK ALLOWED_EXTRA...
  local file=$1 own=$2
  shift 2
  local folder
  while read -r folder; do
    local r
    r=$(rank "$folder")
    if [[ $file == src/gui/* && $folder == cli ]]; then
      echo "$file includes cli/: the windows do not build on the command line" >&2
      bad=1
    elif [ "$r" -lt 0 ]; then
      [[ " $* " == *" $folder "* ]] && continue
      echo "$file includes $folder/, which it may not" >&2
      bad=1
    elif [ "$r" -gt "$own" ]; then
      echo "$file includes $folder/, a layer above its own" >&2
      bad=1
    fi
  done < <(sed -n 's/^#include "\([a-z_]*\)\/.*/\1/p' "$file" | sort -u)
}
for layer in "${layers[@]}"; do
  while IFS= read -r -d '' file; do
    extra=()
    # The demo's own simulated server, for the session that both the command line and the window run.
    case "$file" in src/session/demo.*) extra=(sim) ;; esac
    check "$file" "$(rank "$layer")" "${extra[@]}"
  done < <(find "src/$layer" -name '*.cpp' -print0 -o -name '*.h' -print0)
done
while IFS= read -r -d '' file; do
  check "$file" "$(rank base)" sim
done < <(find sim -name '*.cpp' -print0 -o -name '*.h' -print0)
[ "$bad" -eq 0 ] || exit 1
echo "Includes: every layer includes only its own and those below"
