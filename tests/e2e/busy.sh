#!/usr/bin/env bash
# A busy or stopped program never holds the desktop: another client times its own key
# events while the program is stopped when a hot key comes, reads a large settings file
# written from outside, saves one, or renders slow custom formats for the overlay (which
# closes on Escape at once all the same, and lets the program quit within a second);
# and hot keys tapped while the program is stopped leave at most one loupe, which closes
# on Escape and leaves no pointer grab behind; a hot keys' helper stopped alone is ended
# within the second and started again. Run under an X server with the build folder as the first
# argument (HELPER_STOP_TRIES sets the number of tries of the stopped helper, 3 by
# default).
set -uo pipefail
source "$(dirname "$0")/common.sh"

# The longest time, in ms, the server held another client's key events while probing
# for the given ms; runs in the background, read with held_for.
start_hold_timer() { "$helpers/e2e_hold_timer" "$1" > "$work/held" & timer=$!; sleep 0.05; }
held_for() { # cause
  wait $timer
  local held
  held=$(cat "$work/held")
  echo "keyboard held ${held} ms: $1"
  check "another client's keys get through within 1 s: $1" "yes" "$([ "$held" -lt 1000 ] && echo yes || echo no)"
}

close_loupe() {
  if [ -n "$(window_id "Vendrel loupe")" ]; then xdotool key Escape; fi
  gone "Vendrel loupe" > /dev/null
}

# Rewrites the settings file from outside, as an editor would: the lines of the given
# file go in before the end of its dictionary.
edit_settings() {
  local edited="$settings.edit"
  head -n -2 "$settings" > "$edited"
  cat "$1" >> "$edited"
  printf '</dict>\n</plist>\n' >> "$edited"
  mv "$edited" "$settings"
}

start_program() {
  XDG_CONFIG_HOME="$work/app" "$vendrel" >> "$work/app.out" 2>> "$work/app.err" & app=$!
  pids+=($app)
}

"$helpers/e2e_color_field" 336699 & pids+=($!)
timeout 5 xdotool search --sync --onlyvisible --name "^color field\$" > /dev/null 2>&1
"$helpers/e2e_tray_host" > /dev/null & pids+=($!)
mkdir -p "$work/app"
settings="$work/app/vendrel/settings.plist"
start_program
window_id "Vendrel – Welcome" > /dev/null
xdotool key Escape
gone "Vendrel – Welcome" > /dev/null
# One pick, so that the overlay has a colour to render the formats for.
xdotool mousemove 400 300 key super+alt+c
window_id "Vendrel loupe" > /dev/null
sleep 0.3
xdotool key Return
sleep 0.5
check "a pick copies the colour" "336699" "$(xclip -selection clipboard -o 2>/dev/null)"

# Stopped (SIGSTOP, a debugger) for 5 s when the hot key comes.
start_hold_timer 1000
kill -STOP "$app"
xdotool key super+alt+c
sleep 5
kill -CONT "$app"
held_for "the program stopped for 5 s at the pick hot key"
close_loupe

# The pick hot key tapped four times while the program is stopped, three times over.
closed=0
for _ in 1 2 3; do
  kill -STOP "$app"
  for _ in 1 2 3 4; do xdotool key super+alt+c; sleep 0.1; done
  kill -CONT "$app"
  sleep 1
  xdotool key Escape
  [ "$(gone "Vendrel loupe")" == gone ] && "$helpers/e2e_grab_probe" pointer && closed=$((closed + 1))
  close_loupe
done
check "after taps queued while stopped, Escape leaves no loupe and no pointer grab" "3" "$closed"

# The same taps while a 10 MB outside edit of the settings is read in.
{
  echo "<key>padding10</key>"
  echo "<array>"
  yes "<dict><key>k</key><integer>1</integer></dict>" | head -n 220000
  echo "</array>"
} > "$work/padding"
edit_settings "$work/padding"
sleep 0.15
for _ in 1 2 3 4; do xdotool key super+alt+c; sleep 0.05; done
sleep 2
xdotool key Escape
check "after taps queued during a read, Escape leaves no loupe and no pointer grab" "closed" \
  "$([ "$(gone "Vendrel loupe")" == gone ] && "$helpers/e2e_grab_probe" pointer && echo closed)"
close_loupe

# A 50 MB settings file written from outside just before the pick hot key.
{
  echo "<key>padding</key>"
  echo "<array>"
  yes "<dict><key>k</key><integer>1</integer></dict>" | head -n 1100000
  echo "</array>"
} > "$work/padding"
edit_settings "$work/padding"
# The program reads it in a tenth of a second after the write.
sleep 0.3
start_hold_timer 5000
xdotool key super+alt+c
held_for "a 50 MB settings file read in after the pick hot key"
close_loupe

# The pick hot key while a 50 MB save runs: hiding the overlay saves.
xdotool key shift+super+c
window_id "Vendrel overlay" > /dev/null
sleep 0.5
start_hold_timer 3000
xdotool key Escape
xdotool key super+alt+c
held_for "a 50 MB save at the pick hot key"
close_loupe

# Writes twenty custom formats of the template, "<name> 1" to "<name> 20", to be edited in.
twenty_formats() { # name, template
  {
    echo "<key>customFormats</key>"
    echo "<array>"
    for i in $(seq 20); do
      echo "<dict><key>name</key><string>$1 $i</string><key>exportFormat</key><string>$2</string></dict>"
    done
    echo "</array>"
  } > "$work/formats"
}

# Twenty custom formats whose templates run into the template engine's step limit,
# then the colours-and-formats hot key: the overlay renders every format.
kill -TERM "$app"
wait "$app"
nested="{{#each(colorValues)}}{{/each(colorValues)}}"
for _ in $(seq 9); do nested="{{#each(colorValues)}}$nested{{/each(colorValues)}}"; done
twenty_formats Slow "$nested"
sed -i '/<key>padding/,/<\/array>/d' "$settings"
edit_settings "$work/formats"
start_program
sleep 2
start_hold_timer 3000
xdotool key shift+super+c
held_for "20 slow custom formats rendered for the overlay"
check "the overlay shows" "shown" "$([ -n "$(window_id "Vendrel overlay")" ] && echo shown)"

# The overlay takes Escape within 100 ms, whatever its formats cost to render (they
# render on a thread of their own). The time counts xdotool's start; 300 ms leave room
# for a loaded machine.
closes_on_escape() { # cause
  sleep 0.5
  local ms
  ms=$("$helpers/e2e_map_timer" --unmap "Vendrel overlay" xdotool key Escape)
  echo "Escape to overlay unmapped: ${ms:-more than 10000} ms: $1"
  check "Escape closes the overlay within 300 ms: $1" "yes" \
    "$([ -n "$ms" ] && [ "${ms%.*}" -lt 300 ] && echo yes || echo no)"
}
closes_on_escape "20 slow custom formats"

# Puts the custom formats (and export format) of $work/formats in place of the stored
# ones, starts the program and shows the overlay.
overlay_with_formats() {
  sed -i -e '/<key>customFormats/,/<\/array>/d' -e '/<key>exportFormat<\/key>/,+1d' "$settings"
  edit_settings "$work/formats"
  start_program
  sleep 2
  xdotool key shift+super+c
  window_id "Vendrel overlay" > /dev/null
}

# One custom format of 15.6 MB, the export format, so its row shows.
kill -TERM "$app"
wait "$app"
{
  echo "<key>customFormats</key>"
  echo "<array>"
  printf '<dict><key>name</key><string>Huge</string><key>exportFormat</key><string>{{color}} '
  head -c 15600000 /dev/zero | tr '\0' x
  echo "</string></dict>"
  echo "</array>"
  echo "<key>exportFormat</key>"
  echo "<string>Huge</string>"
} > "$work/formats"
overlay_with_formats
closes_on_escape "a 15.6 MB custom format"

# Quitting while the overlay renders custom formats that ask for the running processes
# at every round of their loops (seconds of work, and tens of seconds each where every
# question scans the processes): the program ends within a second, its settings saved.
kill -TERM "$app"
wait "$app"
scan="{{runningAppVersion(adobe.illustrator)}}"
for _ in $(seq 7); do scan="{{#each(colorValues)}}$scan{{/each(colorValues)}}"; done
twenty_formats Scan "$scan"
overlay_with_formats
sleep 0.5
touch "$work/quit"
quit_start=$(date +%s%N)
kill -TERM "$app"
for _ in $(seq 100); do kill -0 "$app" 2> /dev/null || break; sleep 0.01; done
quit_ms=$((($(date +%s%N) - quit_start) / 1000000))
kill -KILL "$app" 2> /dev/null
wait "$app"
echo "SIGTERM to exit during slow renders: ${quit_ms} ms"
check "the program ends within 1 s of SIGTERM during slow renders" "yes" "$([ "$quit_ms" -lt 1000 ] && echo yes || echo no)"
check "the settings are saved at that quit" "saved" "$([ "$settings" -nt "$work/quit" ] && echo saved)"
start_program
for _ in $(seq 50); do pgrep -x -P "$app" vendrel-hotkeys > /dev/null && break; sleep 0.1; done

# The hot keys' helper ends with the program, however it ends.
helper=$(pgrep -x -P "$app" vendrel-hotkeys)
kill -KILL "$app"
wait "$app" 2> /dev/null
for _ in $(seq 20); do kill -0 "$helper" 2> /dev/null || break; sleep 0.1; done
check "the hot keys' helper ends with the program" "ended" "$(kill -0 "$helper" 2> /dev/null || echo ended)"

# The helper alone stopped (SIGSTOP) right before the pick hot key: the program ends it
# and takes the hot keys over. A fresh program each time, for a fresh helper.
sed -i '/<key>customFormats/,/<\/array>/d' "$settings"
tries=${HELPER_STOP_TRIES:-3}
let_go=0
taken_over=0
for try in $(seq "$tries"); do
  start_program
  helper=""
  for _ in $(seq 50); do helper=$(pgrep -x -P "$app" vendrel-hotkeys) && break; sleep 0.1; done
  sleep 1
  start_hold_timer 2500
  kill -STOP "$helper"
  xdotool key super+alt+c
  # Let a helper the program left stopped go, or the timer waits for ever.
  sleep 2.5
  kill -CONT "$helper" 2> /dev/null
  wait $timer
  held=$(cat "$work/held")
  echo "keyboard held ${held} ms: the hot keys' helper stopped at the pick hot key (try $try)"
  [ "$held" -lt 1000 ] && let_go=$((let_go + 1))
  # A helper left running opened the loupe when it got to the press.
  if xdotool search --onlyvisible --name "^Vendrel loupe\$" > /dev/null 2>&1; then close_loupe; fi
  xdotool key super+alt+c
  [ -n "$(window_id "Vendrel loupe")" ] && taken_over=$((taken_over + 1))
  close_loupe
  kill -TERM "$app"
  wait "$app"
done
check "another client's keys get through within 1 s with the helper stopped" "$tries" "$let_go"
check "the hot keys open the loupe after a stopped helper" "$tries" "$taken_over"
check "one log line says the helper stopped answering" "$tries" "$(grep -c "hot-key helper .* stopped answering" "$work/app.err")"

# The helper ended for not answering (stopped alone) is started again within 2 s; keys
# typed right after a hot key then wait for its window again, with the program held up
# from before the hot key until after them, as on a loaded machine.
start_program
helper=""
for _ in $(seq 50); do helper=$(pgrep -x -P "$app" vendrel-hotkeys) && break; sleep 0.1; done
sleep 1
stopped_at=$(date +%s%N)
kill -STOP "$helper"
restarted=""
for _ in $(seq 50); do
  restarted=$(pgrep -x -P "$app" vendrel-hotkeys) && [ "$restarted" != "$helper" ] && break
  restarted=""
  sleep 0.05
done
back_ms=$((($(date +%s%N) - stopped_at) / 1000000))
kill -CONT "$helper" 2> /dev/null
echo "a stopped hot keys' helper was ended and is back after ${back_ms} ms"
check "a helper ended for not answering is back within 2 s" "yes" \
  "$([ -n "$restarted" ] && [ "$back_ms" -lt 2000 ] && echo yes || echo no)"
sleep 0.5
early=0
for _ in 1 2 3; do
  echo -n none | xclip -selection clipboard -i
  xdotool mousemove 400 300
  kill -STOP "$app"
  xdotool key super+alt+c
  xdotool key Return
  sleep 0.3
  kill -CONT "$app"
  sleep 0.6
  [ "$(gone "Vendrel loupe")" == gone ] && [[ "$(xclip -selection clipboard -o 2>/dev/null)" == *336699* ]] \
    && early=$((early + 1))
  close_loupe
done
check "Return right after the hot key reaches the loupe after the helper came back" "3" "$early"
kill -TERM "$app"
wait "$app"
if [ $failures -ne 0 ]; then
  echo "$failures busy-program check(s) failed"
  exit 1
fi
echo "all busy-program checks passed"
