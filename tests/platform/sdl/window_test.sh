#!/usr/bin/env bash
# The desktop game in a real X window (Xvfb): the first screen shows, a click on the play button
# reaches the game, hiding the window pauses it, a second game is refused, Escape on the first
# screen ends it (in kiosk mode only when held), and a screenshot read back from the window shows
# the game with the simulated top banner over it.
# Usage: window_test.sh DRIVER OUTDIR. Exit 77 (skipped) where Xvfb, xdotool or python3 is missing.
set -u
driver=$1
out=$2
for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

rm -rf "$out"
mkdir -p "$out/run" "$out/shots"
chmod 700 "$out/run"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; wait 2>/dev/null; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- trace:"; tail -n 40 "$out"/trace*.jsonl 2>/dev/null; exit 1; }

# A display number nobody uses: Xvfb picks it and tells us.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$out/display" 2>"$out/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [[ -s "$out/display" ]] && break; sleep 0.1; done
[[ -s "$out/display" ]] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$out/display")"
export SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$out/run"
# Xvfb has no GPU: SDL's own software renderer, rather than an OpenGL emulation whose driver
# libraries come and go (and which sanitizer builds cannot see into).
export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
export LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
common=(--windowed --frame 600x800 --data-dir "$out/data")
# ---- no display: one line and exit 1, never a game drawn nowhere ----
(unset DISPLAY WAYLAND_DISPLAY; exec "$driver" "${common[@]}" >"$out/nodisplay.log" 2>&1)
rc=$?
[[ $rc -eq 1 ]] || fail "without a display the game exited $rc: $(cat "$out/nodisplay.log")"
grep -q "nursery: no display" "$out/nodisplay.log" || fail "without a display: $(cat "$out/nodisplay.log")"


seen() {  # waits up to 5 s for a line of the trace
  for _ in $(seq 50); do grep -q "$2" "$1" && return 0; sleep 0.1; done
  return 1
}
window() {  # waits for the game's window and prints its id
  timeout 15 xdotool search --sync --onlyvisible --name '^nursery$' 2>/dev/null | head -n1
}

# ---- run 1: the first screen, a click, a second instance, the screenshot ----
"$driver" "${common[@]}" --stand-in-ads --trace "$out/trace1.jsonl" --screenshots "$out/shots" --screenshot-every 2.5 \
  >"$out/run1.log" 2>&1 &
game=$!
pids+=($game)
wid=$(window)
[[ -n "$wid" ]] || fail "no window appeared"
# Resized to landscape: exact fit stretches the portrait frame over it, and clicks follow.
xdotool windowsize "$wid" 900 560
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$wid")"
echo "window $wid: ${WIDTH}x${HEIGHT}"
[[ $WIDTH -eq 900 && $HEIGHT -eq 560 ]] || fail "the window could not be resized"
sleep 3  # the first screen's input gate opens after 1 s, the banner loads after 2 s
if grep -q '"scene":"ZUB_Main_Screen"' "$out/trace1.jsonl"; then
  seen "$out/trace1.jsonl" '"ev":"input","on":true' || fail "the title screen's input never opened"
fi

# The play button of the title screen (and the demo scene) sits at (630, 529) in the 768 x 1024
# design space; the frame is stretched over the window.
px=$((630 * WIDTH / 768))
py=$(((1024 - 529) * HEIGHT / 1024))
xdotool mousemove --window "$wid" "$px" "$py" click 1
seen "$out/trace1.jsonl" '"file":"button_press.mp3"' || fail "the click did not reach the game"
# With the game, play leads to the activity chooser; the demo scene only echoes the tap.
if grep -q '"scene":"ZUB_Main_Screen"' "$out/trace1.jsonl"; then
  seen "$out/trace1.jsonl" '"op":"replace","scene":"ZUB_Level_Screen"' || fail "play did not open the chooser"
fi

# Out of sight (unmapped, as a minimised window is) the game stops and its sound pauses; back in
# sight it carries on from where it was, without the time it was away.
xdotool windowunmap "$wid"
seen "$out/trace1.jsonl" '"op":"background"' || fail "hiding the window did not send the game to the background"
sleep 2
xdotool windowmap --sync "$wid"
xdotool windowfocus --sync "$wid"  # there is no window manager to give the focus back
seen "$out/trace1.jsonl" '"op":"foreground"' || fail "showing the window did not bring the game back"
python3 - "$out/trace1.jsonl" <<'PY' || fail "the game's clock ran on in the background"
import json, sys
events = [json.loads(l) for l in open(sys.argv[1])]
t = {e["op"]: e["t"] for e in events if e.get("ev") == "engine" and e.get("op") in ("background", "foreground")}
print("game time at background", t["background"], "at foreground", t["foreground"])
assert t["foreground"] - t["background"] < 0.1, t
assert any(e.get("op") == "musicPause" for e in events), "music not paused"
PY

"$driver" "${common[@]}" >"$out/second.log" 2>&1
second=$?
[[ $second -eq 3 ]] || fail "a second game started alongside the first (exit $second)"
grep -q "another game is already running (pid $game;" "$out/second.log" || fail "the refusal does not name the running game: $(cat "$out/second.log")"
# A lock file that cannot be made is not "another game": exit 2 with the path and the reason.
mkdir -p "$out/badrun/nursery.lock"
XDG_RUNTIME_DIR="$out/badrun" "$driver" "${common[@]}" >"$out/badlock.log" 2>&1
rc=$?
[[ $rc -eq 2 ]] && grep -q "cannot make the lock file $out/badrun/nursery.lock: Is a directory" "$out/badlock.log" \
  || fail "an unusable lock file (exit $rc): $(cat "$out/badlock.log")"

kill -TERM "$game"  # what the window manager's close does: SDL turns it into a quit
for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game" 2>/dev/null && fail "the game did not end when closed"
wait "$game"
rc=$?
[[ $rc -eq 0 ]] || fail "closing the window ended the game with exit $rc: $(cat "$out/run1.log")"

shot="$out/shots/window-0000.png"
[[ -f "$shot" ]] || fail "no screenshot"
cp "$shot" "$out/title.png"
python3 - "$shot" "$WIDTH" "$HEIGHT" <<'PY' || fail "the screenshot does not show the game under a banner"
import struct, sys, zlib
path, w, h = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
data = open(path, "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n"
pos, idat, width, height = 8, b"", 0, 0
while pos < len(data):
    n, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    if kind == b"IHDR":
        width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
        assert depth == 8 and ctype in (2, 6), (depth, ctype)
        bpp = 4 if ctype == 6 else 3
    elif kind == b"IDAT":
        idat += body
    pos += 12 + n
raw = zlib.decompress(idat)
stride = width * bpp
rows, prev = [], bytearray(stride)
for y in range(height):
    f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - bpp] if i >= bpp else 0
        b, c = prev[i], prev[i - bpp] if i >= bpp else 0
        if f == 1: line[i] = (line[i] + a) & 255
        elif f == 2: line[i] = (line[i] + b) & 255
        elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(line); prev = line
def px(x, y): return tuple(rows[y][x * bpp:x * bpp + 3])
print("screenshot", width, "x", height)
assert (width, height) == (w, h), "the screenshot is the whole window"
# The banner: 8 % of the frame height, stretched with the frame; the simulated ad's yellow.
banner = int(h * 0.08)
top = px(w // 25, banner // 2)  # beside its "advertisement" caption
assert top == (250, 200, 40), f"banner colour at the top: {top}"
below = px(w // 2, banner + max(4, h // 50))
assert below != (250, 200, 40), "the banner is a strip, not the whole window"
# The game under it is a picture, not a flat fill.
colours = {px(x, y) for x in range(0, w, max(1, w // 40)) for y in range(banner + 4, h, max(1, h // 40))}
assert len(colours) > 8, f"only {len(colours)} colours under the banner"
PY

# ---- the same still drawn by damage and drawn whole: the same pixels ----
# The title at 2.5 s of game time (the steps are fixed, so both runs photograph the same moment).
for mode in damage whole; do
  extra=()
  [[ $mode == whole ]] && extra=(--full-redraw)
  "$driver" "${common[@]}" "${extra[@]}" --screenshots "$out/still-$mode" --screenshot-every 2.5 >"$out/still-$mode.log" 2>&1 &
  still=$!
  pids+=($still)
  for _ in $(seq 100); do [[ -f "$out/still-$mode/window-0000.png" ]] && break; sleep 0.1; done
  kill -TERM "$still"; wait "$still" 2>/dev/null
done
[[ -f "$out/still-damage/window-0000.png" && -f "$out/still-whole/window-0000.png" ]] || fail "no stills to compare"
cmp -s "$out/still-damage/window-0000.png" "$out/still-whole/window-0000.png" \
  || fail "the title drawn by damage differs from the title drawn whole"

# ---- run 2: letter keys reach nothing (a phone has only its back key); Escape ends the game ----
"$driver" "${common[@]}" --mute --trace "$out/trace2.jsonl" >"$out/run2.log" 2>&1 &
game=$!
pids+=($game)
wid=$(window)
[[ -n "$wid" ]] || fail "no window appeared (second run)"
sleep 3  # keys work from 2 s on
if grep -q '"scene":"ZUB_Main_Screen"' "$out/trace2.jsonl"; then
  seen "$out/trace2.jsonl" '"ev":"keys","on":true' || fail "the title screen's keys never opened"
fi
xdotool mousemove --window "$wid" 20 200 key a s d space Return
sleep 1
kill -0 "$game" 2>/dev/null || fail "a letter key ended the game"
grep -q '"ev":"exit"' "$out/trace2.jsonl" && fail "a letter key reached the game's end"
xdotool key Escape
for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game" 2>/dev/null && fail "Escape on the first screen did not end the game"
wait "$game"
rc=$?
[[ $rc -eq 0 ]] || fail "the game ended with exit $rc"
grep -q '"ev":"exit"' "$out/trace2.jsonl" || fail "the game's end is not in the trace"
grep -q '"channel":"effects","value":0' "$out/trace2.jsonl" || fail "--mute did not set the effects volume to 0"
# ---- run 3: kiosk mode swallows a toddler's key mashing; Escape held for 2 s is the back key ----
"$driver" --kiosk --data-dir "$out/data" --trace "$out/trace3.jsonl" >"$out/run3.log" 2>&1 &
game=$!
pids+=($game)
wid=$(window)
[[ -n "$wid" ]] || fail "no window appeared (kiosk)"
sleep 3
if grep -q '"scene":"ZUB_Main_Screen"' "$out/trace3.jsonl"; then
  seen "$out/trace3.jsonl" '"ev":"keys","on":true' || fail "the title screen's keys never opened (kiosk)"
fi
xdotool mousemove --window "$wid" 20 200 key a s d Return space BackSpace Escape F1
sleep 1
kill -0 "$game" 2>/dev/null || fail "a short key press got through the kiosk"
xdotool keydown Escape
sleep 2.5
xdotool keyup Escape
for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game" 2>/dev/null && fail "Escape held for 2 s did not reach the game in kiosk mode"
wait "$game"
rc=$?
[[ $rc -eq 0 ]] || fail "the kiosk game ended with exit $rc"
echo "1 passed, 0 failed"
