#!/usr/bin/env bash
# Installs the build to a temporary prefix, moves the whole folder elsewhere and plays a headless race
# from there: the binary finds its content (and the font in it) next to itself, wherever it lies.
# Usage: InstallTest.sh <build dir>
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cmake --install "$build" --prefix "$tmp/first" >/dev/null
mv "$tmp/first" "$tmp/moved"
test -f "$tmp/moved/share/boomrush/content/fonts/default.ttf" || { echo "FAIL: no font in the installed content"; exit 1; }

mkdir "$tmp/elsewhere" && cd "$tmp/elsewhere"
race() {
  env -u BOOMRUSH_CONTENT SDL_AUDIODRIVER=dummy "$tmp/moved/bin/boomrush" --headless --seed 1 --fixed-dt 0.02 \
    --autoplay --until-results --summary --data-dir "$tmp/data-$1" 2>"$tmp/stderr-$1"
}
summary=$(race first) || { echo "FAIL: the moved install did not run"; cat "$tmp/stderr-first"; exit 1; }
for want in '"finished":true' '"errors":0' '"scene":"RunnerLevelEditor"'; do
  grep -qF "$want" <<<"$summary" || { echo "FAIL: summary lacks $want"; head -c 600 <<<"$summary"; exit 1; }
done

# Without the installed content the same binary has nothing to play: it used that folder, not the build's.
mv "$tmp/moved/share/boomrush/content" "$tmp/moved/share/boomrush/away"
if summary=$(race second) && grep -qF '"errors":0' <<<"$summary"; then
  echo "FAIL: the binary ran without its installed content (it must be reading another folder)"
  exit 1
fi
grep -qF "content folder not found" "$tmp/stderr-second" || { echo "FAIL: no reason given"; cat "$tmp/stderr-second"; exit 1; }
echo "ok: installed, moved and raced from $tmp/moved"
