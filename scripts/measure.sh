#!/usr/bin/env bash
# Measures, under Xvfb and pinned to two processors, what a user feels of the program
# beside gpick (when it is installed): hot key to picker, cold start to loupe, memory
# when idle, during and after the welcome tour, CPU a pick, and `vendrel cli --help`.
# Medians of several runs; ratios are vendrel / gpick. Not a test: the numbers depend on
# the machine and its load.
# Fails, naming the figure, when one cannot be measured.
# Usage: bash scripts/measure.sh [build folder]; builds what it needs.
# Environment: MEASURE_CPUS (default 2,3), MEASURE_RUNS (20), MEASURE_PICKS (200),
# MEASURE_DISPLAY (the display number to start with), VENDREL (the program to measure,
# default the build's).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cpus=${MEASURE_CPUS:-2,3}

if [ -z "${MEASURE_UNDER_XVFB:-}" ]; then
  cmake --build "$build" --target vendrel e2e_map_timer e2e_tray_host > /dev/null
  MEASURE_UNDER_XVFB=1 exec taskset -c "$cpus" xvfb-run ${MEASURE_DISPLAY:+-n "$MEASURE_DISPLAY"} -a -s "-screen 0 1280x1024x24" bash "$0" "$build"
fi

vendrel=${VENDREL:-$build/app/vendrel}
export VENDREL_RESOURCES="$PWD/resources" QT_QPA_PLATFORM=xcb
unset DBUS_SESSION_BUS_ADDRESS
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
runs=${MEASURE_RUNS:-20}
picks=${MEASURE_PICKS:-200}
loupe="Vendrel loupe"
tour="Vendrel – Welcome"

# Every figure is measured or the script fails: a blank is no figure.
trap 'echo "measure.sh: a command failed on line $LINENO; nothing to report" >&2' ERR
measured() { # figure, value: a positive number
  if ! awk -v v="$2" 'BEGIN {exit !(v ~ /^[0-9]+(\.[0-9]+)?$/ && v > 0)}'; then
    echo "measure.sh: could not measure the $1 (got \"$2\")" >&2
    exit 1
  fi
}

median() { sort -n | awk '{v[NR]=$1} END {if (NR) print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

visible() { xdotool search --onlyvisible --name "^$1\$" > /dev/null 2>&1; }
wait_visible() { timeout 5 xdotool search --sync --onlyvisible --name "^$1\$" > /dev/null 2>&1; }
wait_gone() {
  for _ in $(seq 250); do visible "$1" || return 0; sleep 0.02; done
}

rss() { awk '/^VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }
# The process with its children (the tour's movie helper).
tree_rss() {
  cat "/proc/$1/status" $(pgrep -P "$1" | sed 's|.*|/proc/&/status|') 2> /dev/null \
    | awk '/^VmRSS/ {s += $2} END {printf "%.1f", s / 1024}'
}
threads() { awk '/^Threads/ {print $2}' "/proc/$1/status"; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

start() { # config folder, program and arguments; sets $started
  local config=$1; shift
  XDG_CONFIG_HOME="$config" "$@" > /dev/null 2>&1 & started=$!
  pids+=("$started")
}

stop() {
  kill "$1" 2> /dev/null || true
  wait "$1" 2> /dev/null || true
}

map_times() { # window title, program and arguments
  local title=$1; shift
  for _ in $(seq "$runs"); do
    XDG_CONFIG_HOME="$work/cold" "$build/tests/e2e/e2e_map_timer" "$title" "$@" 2> /dev/null || true
  done
}

# Clicks the tour's "Next step" button, at the bottom right of its window.
tour_next() {
  local WINDOW X Y WIDTH HEIGHT SCREEN
  eval "$(xdotool search --onlyvisible --name "^Vendrel – " getwindowgeometry --shell)"
  xdotool mousemove $((X + WIDTH - 53)) $((Y + HEIGHT - 24)) click 1
  sleep 1
}

row() { # figure, vendrel, gpick, unit, goal
  local ratio=-
  if [[ "$2" =~ ^[0-9.]+$ && "$3" =~ ^[0-9.]+$ ]] && [ "$(awk "BEGIN {print ($3 > 0)}")" = 1 ]; then
    ratio=$(awk "BEGIN {printf \"%.2f\", $2 / $3}")
  fi
  printf '%-48s %10s %10s %7s  %s\n' "$1" "$2 $4" "$3${3:+ $4}" "$ratio" "$5"
}

"$build/tests/e2e/e2e_tray_host" > /dev/null & pids+=($!)
has_gpick=$(command -v gpick > /dev/null && echo 1 || true)
xdotool mousemove 400 300

# The first run: the tour on its first step, then on its movie step, then closed.
start "$work/user" "$vendrel"
app=$started
wait_visible "$tour" && sleep 3
tour_rss=$(tree_rss "$app")
measured "memory while the first-run tour shows" "$tour_rss"
tour_next
tour_next
sleep 3
movie_rss=$(tree_rss "$app")
measured "memory on the tour's movie step" "$movie_rss"
xdotool key Escape
# The overlay the program opens once the tour closes is not the tour's: hidden again,
# it is measured against a returning user's after the overlay showed once.
wait_visible "Vendrel overlay" && xdotool key Escape
sleep 3
after_rss=$(tree_rss "$app")
measured "memory after the tour closed" "$after_rss"
after_threads=$(threads "$app")
# One pick, so that the next start is a returning user's with a history.
xdotool mousemove 400 300 key super+alt+c
wait_visible "$loupe" && xdotool click 1
sleep 1
stop "$app"

# A returning user: idle memory, hot key to picker, and CPU a pick.
start "$work/user" "$vendrel"
app=$started
sleep 3
idle_rss=$(rss "$app")
measured "idle memory" "$idle_rss"
idle_threads=$(threads "$app")
hot_key=$(for _ in $(seq "$runs"); do
  XDG_CONFIG_HOME="$work/user" "$build/tests/e2e/e2e_map_timer" "$loupe" xdotool key super+alt+c 2> /dev/null || true
  # The timer ends xdotool as soon as the loupe maps, maybe before it let go of the
  # keys; Escape with Super and Alt still down would leave the loupe open.
  xdotool keyup super alt c
  xdotool key Escape
  wait_gone "$loupe"
  sleep 0.2
done | median)
measured "time from hot key to picker" "$hot_key"
sleep 1
before=$(cpu_ticks "$app")
for _ in $(seq "$picks"); do
  xdotool key super+alt+c
  wait_visible "$loupe" && xdotool click 1
  wait_gone "$loupe"
done
sleep 3
pick_ms=$(awk "BEGIN {printf \"%.1f\", ($(cpu_ticks "$app") - $before) * 1000 / $(getconf CLK_TCK) / $picks}")
measured "CPU a pick" "$pick_ms"
stop "$app"

# A returning user who opened the overlay once, as the program does after the tour.
start "$work/user" "$vendrel"
app=$started
sleep 3
xdotool key shift+super+c
wait_visible "Vendrel overlay" && xdotool key Escape
sleep 3
overlay_rss=$(rss "$app")
measured "idle memory after the overlay showed" "$overlay_rss"
stop "$app"

cold=$(map_times "$loupe" "$vendrel" cli | median)
measured "cold start to loupe" "$cold"
# Timed by the shell's own clock: a `date` on each side would add its own start-up.
help_ms=$(for _ in $(seq "$runs"); do
  s=$EPOCHREALTIME; "$vendrel" cli --help > /dev/null; e=$EPOCHREALTIME
  echo "${s/,/.} ${e/,/.}"
done | awk '{print ($2 - $1) * 1000}' | median | awk '{printf "%.1f", $1}')
measured "time of vendrel cli --help" "$help_ms"
help_mb=$(for _ in $(seq "$runs"); do
  /usr/bin/time -f %M "$vendrel" cli --help 2>&1 > /dev/null | tail -1
done | median | awk '{printf "%.1f", $1 / 1024}')
measured "memory of vendrel cli --help" "$help_mb"

g_hot=- g_cold=- g_idle=- g_pick=-
if [ -n "$has_gpick" ]; then
  g_hot=$(map_times Gpick sh -c 'exec gpick -p > /dev/null' | median)
  measured "gpick's time to picker" "$g_hot"
  g_cold=$(map_times Gpick sh -c 'exec gpick -s -o > /dev/null' | median)
  measured "gpick's cold start" "$g_cold"
  start "$work/gpick" gpick
  sleep 3
  g_idle=$(rss "$started")
  measured "gpick's idle memory" "$g_idle"
  stop "$started"
  g_pick=$(for _ in $(seq "$picks"); do
    XDG_CONFIG_HOME="$work/gpick" /usr/bin/time -f "%U %S" -o "$work/gpick.time" gpick -s -o > /dev/null 2>&1 &
    wait_visible Gpick && xdotool click 1
    wait $! || true
    awk '{print ($1 + $2) * 1000}' "$work/gpick.time"
  done | awk '{s += $1} END {if (NR) printf "%.1f", s / NR}')
  measured "gpick's CPU a pick" "$g_pick"
fi

echo "Load: $(cut -d' ' -f1-3 /proc/loadavg); pinned to processors $cpus; medians of $runs runs, $picks picks"
printf '%-48s %10s %10s %7s  %s\n' figure vendrel gpick ratio goal
row "hot key to picker on screen (gpick -p)" "$hot_key" "$g_hot" ms "keep (23 ms)"
row "cold start to loupe mapped (cli; gpick -s -o)" "$cold" "$g_cold" ms "<= gpick, aim 100 ms"
row "idle memory, returning user ($idle_threads threads)" "$idle_rss" "$g_idle" MB "keep (34 MB)"
row "memory while the first-run tour shows" "$tour_rss" "" MB "<= 45 MB"
row "memory, tour on its movie step (with helper)" "$movie_rss" "" MB ""
row "idle memory after the overlay showed once" "$overlay_rss" "" MB ""
row "memory after the tour closed ($after_threads threads)" "$after_rss" "" MB "within 5 MB of the row above"
row "CPU a pick by hot key and click" "$pick_ms" "$g_pick" ms "<= 30 ms"
row "vendrel cli --help, time" "$help_ms" "" ms "< 15 ms"
row "vendrel cli --help, memory" "$help_mb" "" MB "< 10 MB"
