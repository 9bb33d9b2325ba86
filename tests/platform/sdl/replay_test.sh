#!/usr/bin/env bash
# A window session recorded with --record and played back headless gives the very trace the
# window wrote while it was played: under Xvfb, xdotool clicks, drags, a held mouse taken away by
# a focus loss, Escape; then the exit popup opened over the bath and the window resized; then a
# whole bath, from the tap to the cheer, played into the window and replayed to its end.
# Usage: replay_test.sh NURSERY OUTDIR [bath]. Exit 77 (skipped) where Xvfb, xdotool or python3 is missing.
set -u
nursery=$1
out=$2
part=${3:-sessions}
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

rm -rf "$out"
mkdir -p "$out/run"
chmod 700 "$out/run"
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; wait 2>/dev/null; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$out/display" 2>"$out/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [[ -s "$out/display" ]] && break; sleep 0.1; done
[[ -s "$out/display" ]] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$out/display")"
export SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$out/run"
export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

seen() {  # waits up to $3 s (default 10) for a line of a file
  for _ in $(seq $((${3:-10} * 10))); do grep -q "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done
  return 1
}
count() {  # waits up to 10 s until a line shows up $3 times
  for _ in $(seq 100); do (($(grep -c "$2" "$1" 2>/dev/null) >= $3)) && return 0; sleep 0.1; done
  return 1
}
window() { timeout 15 xdotool search --sync --onlyvisible --name '^nursery$' 2>/dev/null | head -n1; }
# The window's pixel for a design point (768 x 1024, y up): the frame is stretched over the window.
at() { eval "$(xdotool getwindowgeometry --shell "$wid")"; echo "$(($1 * WIDTH / 768)) $(((1024 - $2) * HEIGHT / 1024))"; }
finish() {  # waits (up to $2 s, default 10) for the game to end by itself, or closes it
  local game=$1
  for _ in $(seq $((${2:-10} * 10))); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game" 2>/dev/null && kill -TERM "$game"
  wait "$game"
}
# Replays NAME.script headless and compares the trace with the window's NAME.jsonl.
replay() {
  local name=$1
  "$nursery" --no-config --headless --script "$out/$name.script" --trace "$out/$name.replay.jsonl" \
    >"$out/$name.replay.log" 2>&1 || fail "$name: the replay failed: $(cat "$out/$name.replay.log")"
  diff "$out/$name.jsonl" "$out/$name.replay.jsonl" >"$out/$name.diff" ||
    fail "$name: the replay's trace differs from the window's:
$(head -n 20 "$out/$name.diff")"
  echo "$name: $(wc -l <"$out/$name.jsonl") trace lines, identical"
}
play() {  # starts the window game recording NAME, options after the name
  local name=$1 frame=$2
  shift 2
  "$nursery" --no-config --windowed --frame "$frame" --data-dir "$out/data-$name" --trace "$out/$name.jsonl" \
    --record "$out/$name.script" "$@" >"$out/$name.log" 2>&1 &
  game=$!
  pids+=($game)
  wid=$(window)
  [[ -n "$wid" ]] || fail "$name: no window appeared"
}

if [[ $part == sessions ]]; then
  # ---- clicks, a drag, a held mouse taken away by the focus going elsewhere, Escape ----
  play clicks 600x800
  seen "$out/clicks.jsonl" '"ev":"input","on":true' || fail "the title's input never opened"
  sleep 0.3
  # A drag over the title's empty sky, then a held button taken away by the focus going to the
  # desktop (the root window): the touch is cancelled and the game goes to the background.
  xdotool mousemove --window "$wid" $(at 150 700) mousedown 1 mousemove --window "$wid" $(at 300 690) \
    mousemove --window "$wid" $(at 450 720) mouseup 1
  sleep 0.3
  xdotool mousemove --window "$wid" $(at 60 680) mousedown 1 mousemove --window "$wid" $(at 80 690)
  sleep 0.2
  xdotool windowfocus --sync "$(xdotool search --maxdepth 0 --name '' 2>/dev/null | head -n1)" 2>/dev/null ||
    xdotool windowunmap --sync "$wid"
  seen "$out/clicks.jsonl" '"op":"background"' || fail "losing the focus did not pause the game"
  xdotool mouseup 1
  sleep 0.5
  xdotool windowmap --sync "$wid" windowfocus --sync "$wid"
  seen "$out/clicks.jsonl" '"op":"foreground"' || fail "the game did not come back"
  sleep 0.3
  xdotool mousemove --window "$wid" $(at 630 529) click 1  # play: to the chooser
  seen "$out/clicks.jsonl" '"scene":"ZUB_Level_Screen"' || fail "play did not open the chooser"
  # The screens' keys open on game time; a slow (sanitizer) build keeps game time behind.
  seen "$out/clicks.jsonl" '"keys","on":true,"scene":"ZUB_Level_Screen"' || fail "the chooser's keys never opened"
  xdotool key Escape  # the chooser: back to the title
  seen "$out/clicks.jsonl" '"op":"replace","scene":"ZUB_Main_Screen"' || fail "Escape did not leave the chooser"
  count "$out/clicks.jsonl" '"keys","on":true,"scene":"ZUB_Main_Screen"' 2 || fail "the title's keys never opened again"
  xdotool key Escape  # the title: the game ends
  finish "$game"
  grep -q '"ev":"exit"' "$out/clicks.jsonl" || fail "Escape on the title did not end the game"
  grep -q '^cancel ' "$out/clicks.script" || fail "the taken-away touch is not in the recording"
  grep -q '^background' "$out/clicks.script" || fail "the focus loss is not in the recording"
  replay clicks 600x800

  # ---- the exit popup over the bath, and a resize while it is up ----
  play popup 600x800 --start 1
  seen "$out/popup.jsonl" '"keys","on":true,"scene":"Bath_View"' || fail "the bath's keys never opened"
  sleep 0.5
  xdotool key Escape  # the back key in an activity: the exit question
  seen "$out/popup.jsonl" '"op":"pause"' || fail "Escape did not open the exit popup"
  sleep 1
  xdotool windowsize --sync "$wid" 900 560
  seen "$out/popup.script" '# resize 900x560' || fail "the resize is not in the recording"
  sleep 1
  # "no" closes the popup; the back key opens it again and "yes" leaves for the chooser, all
  # through the stretched window.
  xdotool mousemove --window "$wid" $(at 636 80) click 1
  seen "$out/popup.jsonl" '"op":"resume"' || fail "no did not close the exit popup"
  sleep 1
  xdotool key Escape
  sleep 1.5
  xdotool mousemove --window "$wid" $(at 132 80) click 1
  seen "$out/popup.jsonl" '"scene":"ZUB_Level_Screen"' || fail "yes did not leave the bath"
  sleep 0.5
  finish "$game" 0
  replay popup

  # ---- a crash: the message says where the recording is, and the recording plays to the crash ----
  play crash 600x800
  seen "$out/crash.jsonl" '"ev":"input","on":true' || fail "the title's input never opened (crash)"
  xdotool mousemove --window "$wid" $(at 150 700) click 1
  sleep 0.5
  kill -SEGV "$game"
  wait "$game"
  rc=$?
  [[ $rc -eq 1 ]] || fail "a crash ended the game with exit $rc"
  grep -q "this session is recorded in $out/crash.script" "$out/crash.log" || fail "the crash does not say where the recording is: $(cat "$out/crash.log")"
  grep -q '^down ' "$out/crash.script" || fail "the recording lost the touch before the crash"
  "$nursery" --no-config --headless --script "$out/crash.script" >"$out/crash.replay.log" 2>&1 ||
    fail "the crashed session's recording does not play: $(cat "$out/crash.replay.log")"
else
  # ---- a whole bath: the steps of the bath's own autoplay, played by xdotool into the window ----
  grep -v -e '^expect-scene ZUB' -e '^tap @ZUB_LS_1.png' -e '^screenshot' "$here/../../../game/activities/bath/autoplay.script" \
    >"$out/steps.script"
  "$nursery" --no-config --headless --start 1 --frame 300x400 --script "$out/steps.script" --trace "$out/steps.jsonl" \
    >"$out/steps.log" 2>&1 || fail "the bath's steps do not play headless: $(cat "$out/steps.log")"
  # A small frame in a small window: the whole bath in real time costs little to draw.
  play bath 300x400 --start 1
  xdotool windowsize --sync "$wid" 300 400
  sleep 0.2
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  python3 - "$out/steps.jsonl" "$WIDTH" "$HEIGHT" "$wid" >"$out/bath.xdo" <<'PY'
import json, sys
events = [json.loads(l) for l in open(sys.argv[1])]
w, h, wid = int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
now = 0.0
for e in events:
    if e.get("ev") != "touch":
        continue
    if e["t"] > now:
        print(f"sleep {e['t'] - now:.3f}")
        now = e["t"]
    x, y = round(e["x"] * w / 768), round((1024 - e["y"]) * h / 1024)
    print(f"mousemove --window {wid} {x} {y}")
    if e["op"] == "down":
        print("mousedown 1")
    elif e["op"] == "up":
        print("mouseup 1")
PY
  xdotool "$out/bath.xdo"
  seen "$out/bath.jsonl" '"file":"cheer.mp3"' 10 || fail "the bath in the window did not reach its end"
  sleep 1
  kill -TERM "$game"
  wait "$game"
  replay bath
  grep -q '"file":"cheer.mp3"' "$out/bath.replay.jsonl" || fail "the replay did not reach the bath's end"
fi
echo "1 passed, 0 failed"
