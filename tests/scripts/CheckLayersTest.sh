#!/usr/bin/env bash
# The layer check passes on the real tree and refuses each kind of break in a small copy of it.
set -euo pipefail
SRC="$(cd "$(dirname "$0")/../.." && pwd)"
"$SRC/scripts/check-layers" "$SRC" >/dev/null

tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
make_tree() {
  rm -rf "$tmp/t"; mkdir -p "$tmp/t/engine/core" "$tmp/t/engine/data" "$tmp/t/engine/physics" "$tmp/t/game/Runner/Lanzador" \
    "$tmp/t/game/Content" "$tmp/t/app"
  # The copy's data module may also include physics, so only the loop check stands between the two.
  sed 's/^set(DEPS_data boomrush_core)/set(DEPS_data boomrush_core boomrush_physics)/' "$SRC/engine/CMakeLists.txt" \
    >"$tmp/t/engine/CMakeLists.txt"
  grep -q '^set(DEPS_data boomrush_core boomrush_physics)' "$tmp/t/engine/CMakeLists.txt" ||
    { echo "DEPS_data not found to edit"; exit 1; }
  echo '#include "engine/core/Object.h"' >"$tmp/t/engine/data/Loader.cpp"
  echo '#include "engine/data/Loader.h"' >"$tmp/t/engine/physics/Body.cpp"
  echo '#include "engine/physics/Body.h"' >"$tmp/t/game/Runner/Runner.cpp"
  # A folder and its subfolders are one: these two include each other and are no loop.
  echo '#include "game/Runner/Lanzador/Cannon.h"' >>"$tmp/t/game/Runner/Runner.cpp"
  echo '#include "game/Runner/Runner.h"' >"$tmp/t/game/Runner/Lanzador/Cannon.cpp"
  echo '#include "game/Runner/Runner.h"' >"$tmp/t/game/Content/Model.cpp"
  echo '#include "game/Runner/Runner.h"' >"$tmp/t/app/App.cpp"
}
make_tree
"$SRC/scripts/check-layers" "$tmp/t" >/dev/null || { echo "a clean tree was refused"; exit 1; }

# file | include added | words the refusal must contain
cases=(
  'engine/core/Object.cpp|game/Runner/Runner.h|the engine includes "game/Runner/Runner.h"'
  'engine/core/Object.cpp|app/App.h|the engine includes "app/App.h"'
  'engine/core/Object.cpp|engine/data/Loader.h|engine module "core" includes "engine/data/Loader.h" but does not declare "data"'
  'engine/data/Loader.cpp|engine/ui/Canvas.h|engine module "data" includes "engine/ui/Canvas.h" but does not declare "ui"'
  'game/Runner/Runner.cpp|app/App.h|the game includes "app/App.h"'
  'game/Runner/Runner.cpp|Runner/Other.h|"Runner/Other.h" is not spelled from the repository root'
  'game/Runner/Lanzador/Cannon.cpp|game/Content/Model.h|include loop between folders game/Content -> game/Runner -> game/Content: game/Content/Model.cpp:1 includes "game/Runner/Runner.h"; game/Runner/Lanzador/Cannon.cpp:2 includes "game/Content/Model.h"'
  'engine/data/Loader.cpp|engine/physics/Body.h|include loop between folders engine/data -> engine/physics -> engine/data: engine/data/Loader.cpp:2 includes "engine/physics/Body.h"; engine/physics/Body.cpp:1 includes "engine/data/Loader.h"'
)
for c in "${cases[@]}"; do
  IFS='|' read -r file inc words <<<"$c"
  make_tree
  echo "#include \"$inc\"" >>"$tmp/t/$file"
  if out=$("$SRC/scripts/check-layers" "$tmp/t" 2>&1); then echo "not refused: $file including $inc"; exit 1; fi
  grep -qF "$file:" <<<"$out" || { echo "refusal does not name $file: $out"; exit 1; }
  grep -qF "$words" <<<"$out" || { echo "refusal does not say '$words': $out"; exit 1; }
done
echo "check-layers refuses every break"
