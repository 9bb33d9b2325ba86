#!/usr/bin/env bash
# Makes the placeholder pack's sounds from the manifest: synthetic effects and loops (sox), spoken
# praise voices (espeak-ng) and a gentle looped tune, encoded as MP3 (sox's mp3 format or lame).
# A missing tool never fails the build: that sound becomes a short silent but valid MP3.
# Usage: make_sounds.sh MANIFEST OUTDIR
set -euo pipefail

manifest=$1
out=$2
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

have() { command -v "$1" >/dev/null 2>&1; }
encoder=none
if have sox && sox -n -r 22050 -c 1 -t mp3 "$work/probe.mp3" trim 0 0.05 >/dev/null 2>&1; then
  encoder=sox
elif have lame; then
  encoder=lame
fi
wav_tools=no
have sox && wav_tools=yes
voice_tool=no
have espeak-ng && voice_tool=yes
missing=()
[[ $wav_tools == no ]] && missing+=(sox)
[[ $voice_tool == no ]] && missing+=(espeak-ng)
[[ $encoder == none ]] && missing+=("an mp3 encoder (libsox-fmt-mp3 or lame)")
if ((${#missing[@]})); then
  echo "make_sounds.sh: missing ${missing[*]}: those sounds are silent placeholders" >&2
fi
export out work encoder wav_tools voice_tool

# About a second of MPEG-1 layer III silence: 38 frames of 32 kbit/s mono at 44.1 kHz, each a
# 4-byte header and 100 zero bytes (zero side info: no audio data, which decoders play as silence).
silent_mp3() {
  local f=$1 i
  : >"$f"
  for ((i = 0; i < 38; i++)); do
    printf '\xff\xfb\x10\xc0' >>"$f"
    head -c 100 /dev/zero >>"$f"
  done
}

# One synthetic recipe as sox effects after "sox -n -r 22050 -c 1 OUT.wav".
recipe() {
  case $1 in
    click)     echo "synth 0.04 square 1500 fade 0 0.04 0.03 gain -10" ;;
    beep)      echo "synth 0.15 sine 1200 fade 0.005 0.15 0.05 gain -8" ;;
    pop)       echo "synth 0.12 sine 300:900 fade 0 0.12 0.08 gain -4" ;;
    whoosh)    echo "synth 0.4 pinknoise band 1500 1000 fade 0.1 0.4 0.25 gain -4" ;;
    chime)     echo "synth 0.7 pluck 1047 fade 0 0.7 0.5 gain -3" ;;
    drop)      echo "synth 0.15 sine 1200:400 fade 0 0.15 0.1 gain -4" ;;
    pour)      echo "synth 0.8 brownnoise band 800 400 tremolo 12 60 fade 0.05 0.8 0.2 gain -2" ;;
    rub)       echo "synth 0.6 pinknoise band 3000 1500 tremolo 8 80 fade 0.05 0.6 0.15 gain -6" ;;
    snip)      echo "synth 0.06 whitenoise highpass 3000 fade 0 0.06 0.05 gain -6" ;;
    thud)      echo "synth 0.25 sine 120:50 fade 0 0.25 0.2" ;;
    buzz)      echo "synth 0.4 square 150 fade 0 0.4 0.1 gain -12" ;;
    gulp)      echo "synth 0.2 sine 500:200 fade 0 0.2 0.1 repeat 1 gain -4" ;;
    shake)     echo "synth 0.6 whitenoise band 4000 2000 tremolo 10 100 gain -8" ;;
    tick)      echo "synth 0.03 square 2000 gain -10 pad 0 0.47 repeat 3" ;;
    hum)       echo "synth 1.5 sawtooth 110 lowpass 600 gain -10" ;;
    heartbeat) echo "synth 0.1 sine 60 pad 0 0.15 repeat 1 pad 0 0.5 gain -2" ;;
    fizz)      echo "synth 1.5 whitenoise highpass 5000 tremolo 20 50 gain -14" ;;
    water)     echo "synth 1.5 brownnoise highpass 200 tremolo 6 30 gain -3" ;;
    crackle)   echo "synth 1.0 whitenoise tremolo 30 100 gain -10" ;;
    sand)      echo "synth 1.0 pinknoise highpass 2000 gain -10" ;;
    hiss)      echo "synth 1.0 whitenoise band 5000 2000 gain -10" ;;
    *)         return 1 ;;
  esac
}

# A gentle tune of plucked notes, played through three times (about 20 s); the game loops it.
make_tune() {
  local wav=$1 dir=$work/tune.$$ i=0 n
  mkdir -p "$dir"
  for n in C4 E4 G4 E4 F4 A4 G4 E4 D4 F4 E4 C4 D4 G3 C4 C4; do
    sox -n -r 22050 -c 1 "$dir/$(printf %02d $i).wav" synth 0.42 pluck "$n" fade 0 0.42 0.3 gain -6
    i=$((i + 1))
  done
  sox "$dir"/*.wav "$wav" repeat 2
}

encode() {  # wav -> mp3; false when there is no encoder
  case $encoder in
    sox)  sox "$1" -t mp3 -C 64 "$2" ;;
    lame) lame --quiet -b 64 "$1" "$2" ;;
    *)    return 1 ;;
  esac
}

make_one() {
  local kind=$1 detail=$2 name=$3
  local key wav target=$out/$name
  key=$(printf %s "$name" | md5sum | cut -c1-12)
  wav=$work/$key.wav
  mkdir -p "$(dirname "$target")"
  local made=no
  case $kind in
    voice)
      if [[ $voice_tool == yes ]] && espeak-ng -v en+f3 -s 140 -p 65 -w "$work/$key.raw.wav" "$detail" 2>/dev/null; then
        if [[ $wav_tools == yes ]]; then
          sox "$work/$key.raw.wav" -r 22050 -c 1 "$wav" norm -3 2>/dev/null && made=yes
        else
          mv "$work/$key.raw.wav" "$wav" && made=yes
        fi
      fi ;;
    music)
      [[ $wav_tools == yes ]] && make_tune "$wav" 2>/dev/null && made=yes ;;
    click|loop)
      local effects
      if [[ $wav_tools == yes ]] && effects=$(recipe "$detail"); then
        # shellcheck disable=SC2086
        sox -n -r 22050 -c 1 "$wav" $effects 2>/dev/null && made=yes
      elif [[ $wav_tools == yes ]]; then
        echo "make_sounds.sh: $name: unknown recipe '$detail', silent" >&2
      fi ;;
  esac
  if [[ $made == yes ]] && encode "$wav" "$target.tmp" 2>/dev/null; then
    mv "$target.tmp" "$target"
  else
    rm -f "$target.tmp"
    silent_mp3 "$target"
  fi
}
export -f make_one recipe make_tune encode silent_mp3

# kind, detail, name as NUL-separated triples for xargs (names may hold spaces).
awk -F'\t' '!/^#/ && $1 != "name" && ($2 == "click" || $2 == "voice" || $2 == "loop" || $2 == "music") {
  print $2 "\t" $8 "\t" $1 }' "$manifest" |
  while IFS=$'\t' read -r kind detail name; do printf '%s\0%s\0%s\0' "$kind" "$detail" "$name"; done |
  xargs -0 -n 3 -P "$(nproc 2>/dev/null || echo 4)" bash -c 'make_one "$@"' _
count=$(awk -F'\t' '!/^#/ && ($2 == "click" || $2 == "voice" || $2 == "loop" || $2 == "music")' "$manifest" | wc -l)
echo "make_sounds.sh: $count sounds into $out (encoder: $encoder)"
