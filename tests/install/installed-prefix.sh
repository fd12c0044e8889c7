#!/usr/bin/env bash
# Installs the build as a package does (DESTDIR, under /usr) and checks what a
# distribution needs of it: the manual page, the metainfo, the desktop entry, the
# helpers under libexec. Then installs it into a fresh prefix and runs the installed
# program under strace: whole (with a build tree's note put beside it), without its
# hot-key helper, and without its share/ folder. The installed program must touch
# nothing of the source or build tree, never look for the note, and without share/ it
# must say that its resources are missing and end with status 1.
# Usage (on an X server): installed-prefix.sh build-folder source-folder
# Without the tools it checks with, it is skipped (status 77).
set -uo pipefail

for tool in strace man appstreamcli desktop-file-validate; do
  if ! command -v "$tool" > /dev/null; then
    echo "installed-prefix: $tool is not installed: skipped" >&2
    exit 77
  fi
done

build=$(cd "${1:?build folder}" && pwd)
source_dir=$(cd "${2:?source folder}" && pwd)
work=$(mktemp -d)
prefix="$work/prefix"
app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
unset VENDREL_RESOURCES
# The leak checker of a sanitized build cannot run under strace.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# A search path of the system's own, whatever the caller's names.
export PATH=/usr/local/bin:/usr/bin:/bin
export HOME="$work/home" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME"
# Relative paths resolve outside the trees.
cd "$work"

source "$source_dir/tests/check.sh"

# Prints "none", or the first trace line that names the source or the build tree.
tree_touched() {
  grep -F -e "$source_dir/" -e "$build/" "$1" | head -1 | grep . || echo none
}

# Runs the program until it has looked for its hot-key helper, then ends it with SIGTERM;
# the trace goes to $work/$1.trace, standard error to $work/$1.err.
run_until_helper() {
  local name=$1
  strace -f -qq -e trace=file,process -o "$work/$name.trace" -- "$prefix/bin/vendrel" \
    > /dev/null 2> "$work/$name.err" &
  local tracer=$!
  for _ in $(seq 100); do
    grep -q vendrel-hotkeys "$work/$name.trace" 2> /dev/null && break
    sleep 0.1
  done
  sleep 1
  app=$(pgrep -P "$tracer")
  kill -TERM "$app"
  wait "$tracer"
  status=$?
  app=
}

libexec=$(sed -n 's/^CMAKE_INSTALL_LIBEXECDIR:PATH=//p' "$build/CMakeCache.txt")

usr="$work/package/usr"
DESTDIR="$work/package" cmake --install "$build" --prefix /usr > /dev/null || { echo "FAIL package install"; exit 1; }
check "the manual page renders without warnings" "" \
  "$(man --warnings -l "$usr/share/man/man1/vendrel.1" 2>&1 > /dev/null)"
check "vendrel-app's manual page is vendrel's" ".so man1/vendrel.1" "$(cat "$usr/share/man/man1/vendrel-app.1")"
check "the manual page names the helpers' folder" 2 \
  "$(man -l "$usr/share/man/man1/vendrel.1" 2> /dev/null | grep -c "/usr/$libexec/vendrel/vendrel-")"
metainfo=("$usr"/share/metainfo/*.metainfo.xml)
check "the metainfo validates" valid \
  "$(appstreamcli validate --pedantic --no-net "${metainfo[@]}" > "$work/appstream" 2>&1 && echo valid || cat "$work/appstream")"
entry=("$usr"/share/applications/*.desktop)
check "desktop-file-validate has nothing to say of the desktop entry" "" "$(desktop-file-validate "${entry[@]}" 2>&1)"
check "the metainfo's id names the desktop entry" \
  "$(basename "${entry[0]}" .desktop) $(basename "${entry[0]}")" \
  "$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "${metainfo[0]}") $(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "${metainfo[0]}")"
check "the hot keys' helper is under libexec/vendrel" yes \
  "$([ -x "$usr/$libexec/vendrel/vendrel-hotkeys" ] && echo yes)"
check "every other program is in bin" "" \
  "$(cd "$usr" && find . -type f -perm -u+x -not -path ./bin/\* -not -path "./$libexec/vendrel/*")"

cmake --install "$build" --prefix "$prefix" --strip > /dev/null || { echo "FAIL install"; exit 1; }

# Source file names, which a sanitized build keeps for its reports, decide nothing.
for binary in "$prefix"/bin/* "$prefix/$libexec"/vendrel/*; do
  check "$(basename "$binary") names no tree" "" \
    "$(strings -a "$binary" | grep -F -e "$source_dir" -e "$build" | grep -Ev '\.(cpp|h)(:[0-9]+)*$' | head -1)"
done

check "the licence is installed" "MIT License" "$(head -1 "$prefix/share/doc/vendrel/LICENSE")"

# A note such as the build writes beside its programs: an installed program never reads one.
printf 'resources=%s\nvendrel-hotkeys=%s\n' "$source_dir/resources" "$build/platform/vendrel-hotkeys" \
  > "$prefix/bin/vendrel-build-tree"
run_until_helper whole
check "whole prefix: never looks for the build tree's note" 0 "$(grep -c vendrel-build-tree "$work/whole.trace")"
check "whole prefix: ends on SIGTERM" 0 "$status"
check "whole prefix: runs its own helper" 1 \
  "$(grep -c "execve(\"$prefix/[^\"]*/vendrel-hotkeys\"" "$work/whole.trace")"
check "whole prefix: touches no tree" none "$(tree_touched "$work/whole.trace")"

mv "$prefix/$libexec/vendrel/vendrel-hotkeys" "$work/"
run_until_helper no-helper
check "without its helper: ends on SIGTERM" 0 "$status"
check "without its helper: touches no tree" none "$(tree_touched "$work/no-helper.trace")"

rm -rf "$prefix/share"
for program in "vendrel cli --help" "vendrel-app"; do
  read -ra command <<< "$program"
  # A program that starts all the same is ended (status 124) rather than waited for.
  strace -f -qq -e trace=file,process -o "$work/no-share.trace" -- timeout 10 \
    "$prefix/bin/${command[0]}" "${command[@]:1}" > /dev/null 2> "$work/no-share.err"
  check "without share/, $program: status" 1 "$?"
  check "without share/, $program: says so" \
    "vendrel: the resources are missing: no folder $prefix/share/vendrel/resources" "$(cat "$work/no-share.err")"
  check "without share/, $program: touches no tree" none "$(tree_touched "$work/no-share.trace")"
done

[ "$failures" -eq 0 ]
