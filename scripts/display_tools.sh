# shellcheck shell=bash
# Sourced by the scripts that drive the program under a virtual X server.

# Returns when every named tool is installed and a virtual X server starts. Otherwise it ends the
# script: under CI (the variable CI set) with a failure, since a check that cannot run there must
# not pass; elsewhere with a note and success. need_display_tools NAME WHAT_IS_SKIPPED TOOL...
need_display_tools() {
  local name=$1 skipped=$2 tool
  shift 2
  for tool in "$@"; do
    command -v "$tool" >/dev/null ||
      display_tools_missing "$name" "$tool is missing (scripts/setup.sh installs it)" "$skipped"
  done
  xvfb-run -a true 2>/dev/null ||
    display_tools_missing "$name" "no X server could be started" "$skipped"
}

display_tools_missing() {
  if [ -n "${CI:-}" ]; then
    echo "$1: $2; CI cannot do without it." >&2
    exit 1
  fi
  echo "$1: $2; $3."
  exit 0
}
