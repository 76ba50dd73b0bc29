#!/bin/sh
# Keeps docs/ARCHITECTURE.md true: every source file of the folders it covers has its line there
# ("- `path` — ..."), in the folders' order, and every file it names exists.
# Usage: road_map.sh SOURCE_DIR
set -u
set -f  # paths such as tests/e2e/*.sh are words here, never patterns
root=${1:?usage: road_map.sh SOURCE_DIR}
map="$root/docs/ARCHITECTURE.md"
folders="model tiles generator assembly pictures commands cli python editor gui bench"
[ -f "$map" ] || { echo "missing $map"; exit 1; }
fail=0

# The files the road map covers: *.cpp, *.h, *.in and *.py under the folders above.
listed=$(sed -n 's/^- `\([^`]*\)`.*/\1/p' "$map")
for folder in $folders; do
  [ -d "$root/$folder" ] || continue
  for path in $(cd "$root" && find "$folder" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.in' -o -name '*.py' \) | sort); do
    if ! printf '%s\n' "$listed" | grep -qxF "$path"; then
      echo "docs/ARCHITECTURE.md has no line for $path"
      fail=1
    fi
  done
done

# Every file named in backquotes (a path with an extension, outside the build tree) exists.
for path in $(grep -o '`[^` ]*/[^` ]*\.[A-Za-z0-9]*`' "$map" | tr -d '`' | sort -u); do
  case "$path" in build/* | /* | "~"* | *"*"*) continue ;; esac
  if [ ! -e "$root/$path" ]; then
    echo "docs/ARCHITECTURE.md names $path, which does not exist"
    fail=1
  fi
done

# The lines of the covered folders come in the folders' order, each folder's lines together.
rank() {
  n=0
  for folder in $folders; do
    if [ "$folder" = "$1" ]; then echo $n; return; fi
    n=$((n + 1))
  done
  echo -1
}
last=-1
last_folder=
for path in $listed; do
  folder=${path%%/*}
  r=$(rank "$folder")
  [ "$r" -ge 0 ] || continue
  if [ "$r" -lt "$last" ]; then
    echo "docs/ARCHITECTURE.md lists $path after $last_folder/: folders go in layer order"
    fail=1
  fi
  last=$r
  last_folder=$folder
done

[ $fail -eq 0 ] && echo "docs/ARCHITECTURE.md covers every source file"
exit $fail
