#!/usr/bin/env bash
# The installed game, away from the tree it was built in: `cmake --install` into a fresh prefix,
# then the installed program plays the title-to-chooser script from another working folder, with
# the source and build trees hidden (a private mount namespace lays empty folders over them), so
# that it can only use what the install put into the prefix.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR OUT_DIR
set -euo pipefail
build=$(realpath "$1") src=$(realpath "$2") out=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

# The prefix must lie outside both trees, since they are hidden while it plays: a temp folder,
# removed on success and kept (with its logs, named in OUT_DIR/where) on failure.
mkdir -p "$out"
work=$(mktemp -d "${TMPDIR:-/tmp}/nursery-install.XXXXXX")
echo "$work" >"$out/where"
trap 'status=$?; if [[ $status -eq 0 ]]; then rm -rf "$work"; else echo "kept: $work" >&2; fi' EXIT
out=$work
mkdir -p "$out/elsewhere"
prefix="$out/prefix"

cmake --install "$build" --prefix "$prefix" >"$out/install.log" || fail "cmake --install failed (see $out/install.log)"

for f in bin/nursery share/applications/org.nursery.Nursery.desktop share/metainfo/org.nursery.Nursery.metainfo.xml \
         share/man/man6/nursery.6.gz share/nursery/fonts/arial.ttf share/nursery/ZUB_MS_BG.png \
         share/nursery/autoplay/tools/autoplay/menus.script share/nursery/autoplay/game/activities/bath/autoplay.script \
         share/doc/nursery/copyright; do
  [[ -e "$prefix/$f" ]] || fail "the install lacks $f"
done
for s in 16 24 32 48 64 128 256 512; do
  [[ -s "$prefix/share/icons/hicolor/${s}x${s}/apps/org.nursery.Nursery.png" ]] || fail "no ${s}x${s} icon"
done
zcat "$prefix/share/man/man6/nursery.6.gz" | grep -q -- '\\-\\-headless' || fail "the manual page does not list --headless"

cp "$src/tests/scenarios/menus_title_to_chooser.script" "$out/title_to_chooser.script"
play=("$prefix/bin/nursery" --headless --script ../title_to_chooser.script --trace trace.jsonl --data-dir data)
cd "$out/elsewhere"
if unshare --mount --propagation private true 2>/dev/null; then
  # Hide both trees; the build tree may lie inside the source tree or beside it.
  hide="mount -t tmpfs none '$src'"
  [[ "$build/" == "$src/"* ]] || hide="$hide && mount -t tmpfs none '$build'"
  unshare --mount --propagation private sh -c "$hide && [ ! -e '$src/CMakeLists.txt' ] && exec \"\$@\"" sh "${play[@]}" \
    >run.log 2>&1 || { cat run.log >&2; fail "the installed game did not play the script with the trees hidden"; }
else
  echo "note: no mount namespace here; playing with the trees in place" >&2
  "${play[@]}" >run.log 2>&1 || { cat run.log >&2; fail "the installed game did not play the script"; }
fi
if grep -q "warning: missing" run.log; then
  cat run.log >&2
  fail "the installed game misses files of its pack"
fi
grep -q '"scene".*ZUB_Level_Screen' trace.jsonl || fail "the trace never reaches the chooser"
echo "installed game played the script from $PWD"
