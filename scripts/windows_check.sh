#!/usr/bin/env bash
# Compiles the Windows side of the code with Debian's mingw-w64 cross compiler, syntax only: every
# *_windows.cpp and every other source or header with a Windows branch. Nothing else builds that code
# here, so this is what keeps it compiling. A file that needs libcurl's headers cannot be checked
# (there are none for Windows here) and is named instead. Fails on any compile error.
set -euo pipefail
cd "$(dirname "$0")/.."
compiler=x86_64-w64-mingw32-g++-posix
command -v "$compiler" >/dev/null || {
  echo "$compiler is not installed (scripts/setup.sh installs it)" >&2
  exit 1
}

# The header-only libraries alone: the rest of /usr/include is this system's C library.
headers=$(mktemp -d)
trap 'rm -rf "$headers"' EXIT
ln -s /usr/include/nlohmann "$headers/nlohmann"
ln -s /usr/include/pugixml.hpp /usr/include/pugiconfig.hpp "$headers/"

mapfile -t files < <({
  find src sim -name '*_windows.cpp'
  grep -rl --include='*.cpp' --include='*.h' -e '_WIN32' src sim
} | sort -u)

checked=0
failed=()
for file in "${files[@]}"; do
  if grep -q '#include <curl/' "$file"; then
    echo "not checked: $file (needs libcurl's headers)"
    continue
  fi
  # A header is checked as the one include of a source file, as its users see it.
  if ! echo "#include \"${file#*/}\"" |
    "$compiler" -std=c++20 -fsyntax-only -D_WIN32 -Wall -Wextra -Wpedantic -Wshadow -Wold-style-cast \
      -Woverloaded-virtual -Wnon-virtual-dtor -Werror -I src -I sim -I "$headers" \
      -x c++ -; then
    failed+=("$file")
  fi
  checked=$((checked + 1))
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Does not compile for Windows:" >&2
  printf '  %s\n' "${failed[@]}" >&2
  exit 1
fi
echo "Windows: ${checked} files compile with $compiler"
