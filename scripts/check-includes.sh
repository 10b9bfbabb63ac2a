#!/usr/bin/env bash
# The include rule: code includes only what lies below it, and its own layer.
#
# Inside the platform, each engine folder includes only the folders below it:
#   core     -> core, services/{log,clock,random}
#   services -> services, core/{counted,queue}
#   media    -> core, services, media
#   nodes    -> core, services, media, nodes
#   view, widgets -> core, services, media, nodes, view, widgets
#
# Over Classes/, host/ and tools/, the layers from the lowest up: a file includes headers of its own
# layer and of the layers listed before it, never of a later one. Each layer names the folders (and,
# where a folder holds parts of two layers, the files: a path ending in ".") that belong to it; a
# path belongs to the layer of its longest matching entry.
layers=$(
  cat <<'EOF'
# The headless engine, JNI helpers and skeletal runtime: below everything.
platform   platform/engine/ platform/skeleton/
# The data writers: they write the platform's formats and use nothing of the game.
tools      tools/
# The maker's framework: UI, editor data, effects, animation and services. Its folders use one
# another, so they are one layer; what it needs of the game it declares and the game supplies.
framework  Classes/orvCore/
# The settings-key table: the key, type and default of every stored value, the configuration's too.
keys       Classes/player/keys/
# The game's use of the platform: SDK bridge and calls, configuration, HTTP and resource loading.
glue       Classes/app/sdk/ Classes/app/SdkCalls. Classes/app/config/ Classes/app/net/Http.
glue       Classes/app/net/FormEncoding. Classes/app/resources/
# The player's data, the meta-game systems and their data readers; they tell analytics of changes
# through UserManager's hooks and show their achievement toast through AchievementToastForm.
player     Classes/player/
# Level files, the level catalogue and the record of the level to play, which reads the player.
levels     Classes/gameplay/level/
# Ad rules, analytics and level statistics: about the player and the level, used by play and forms.
services   Classes/app/ads/ Classes/app/analytics/ Classes/app/net/DcUtil. Classes/app/net/LevelInfo.
# The play: play layer, board, bubbles, shooter and turn states; it sees its HUD as GameLayerHud.
play       Classes/gameplay/
# The cheat panel: it changes player data and levels; the scenes and the map call its hooks.
devpanel   Classes/devpanel/
# The screens: level flow, menus and feature forms, over everything below.
forms      Classes/forms/
# Start-up, the scenes, the game's class table and the purchase handler: they know every form.
launch     Classes/app/GameApplication. Classes/app/scenes/ Classes/app/purchases/
# The orbvolley program.
host       host/
EOF
)

set -euo pipefail
cd "$(dirname "$0")/.."
status=0
check() {
  local folder=$1 allowed=$2
  [ -d "platform/engine/$folder" ] || return 0
  while IFS= read -r line; do
    file=${line%%:*}
    inc=$(echo "$line" | sed -E 's/.*#include[[:space:]]*"engine\/([^"]+)".*/\1/')
    if ! echo "$inc" | grep -Eq "^($allowed)"; then
      echo "include rule: $file includes engine/$inc"
      status=1
    fi
  done < <(grep -rnE '#include[[:space:]]*"engine/' "platform/engine/$folder" || true)
}
check core 'core/|services/(log|clock|random)'
check services 'services/|core/(counted|queue)'
check media 'core/|services/|media/'
check nodes 'core/|services/|media/|nodes/'
check view 'core/|services/|media/|nodes/|view/|widgets/'
check widgets 'core/|services/|media/|nodes/|view/|widgets/'

# An include "p" of file d/f is d/p when that exists, else the first of Classes/p, platform/p,
# tools/p and host/p that exists (a generated header by its .in), else, for a bare name, the one
# file of that name in d/f's own tree; one found nowhere is an error.
sources=(Classes host tools)
awk '
  function layerOf(path,    i, best, bestLength) {
    best = ""
    bestLength = 0
    for (i = 1; i <= entries; i++) {
      if (index(path, entryPath[i]) == 1 && length(entryPath[i]) > bestLength) {
        best = entryLayer[i]
        bestLength = length(entryPath[i])
      }
    }
    return best
  }
  function dirOf(path) { return sub(/\/[^\/]*$/, "", path) ? path : "." }
  function known(path) { return (path in present) || ((path ".in") in present) }
  function topOf(path) { sub(/\/.*/, "", path); return path }
  function resolve(file, inc,    roots, n, i, only) {
    if (known(dirOf(file) "/" inc)) return dirOf(file) "/" inc
    n = split("Classes platform tools host", roots, " ")
    for (i = 1; i <= n; i++) if (known(roots[i] "/" inc)) return roots[i] "/" inc
    # A bare name from another folder of the same tree, found through the include path of that folder.
    only = topOf(file) "|" inc
    if (inc !~ /\// && (only in single) && single[only] != "") return single[only]
    return ""
  }
  FILENAME == ARGV[1] {
    if ($0 ~ /^#/ || NF < 2) next
    if (!($1 in rank)) rank[$1] = ++layerCount
    for (i = 2; i <= NF; i++) { entries++; entryLayer[entries] = $1; entryPath[entries] = $i }
    next
  }
  FILENAME == ARGV[2] {
    present[$0] = 1
    base = $0; sub(/.*\//, "", base)
    key = topOf($0) "|" base
    if (key in single) single[key] = ""
    else single[key] = $0
    if ($0 ~ /^(Classes|host|tools)\/.*\.(h|cpp|c|in)$/ && layerOf($0) == "") {
      print "include rule: " $0 " belongs to no layer"
      failed = 1
    }
    next
  }
  {
    file = $0; sub(/:.*/, "", file)
    line = $0; sub(/^[^:]*:/, "", line); number = line; sub(/:.*/, "", number)
    inc = line; sub(/^[^"]*"/, "", inc); sub(/".*/, "", inc)
    from = layerOf(file)
    if (from == "") next
    target = resolve(file, inc)
    to = target == "" ? "" : layerOf(target)
    if (to == "") {
      print "include rule: " file ":" number " includes \"" inc "\", which belongs to no layer"
      failed = 1
    } else if (rank[to] > rank[from]) {
      print "include rule: " file ":" number " (" from ") includes \"" inc "\" (" to "), a layer above it"
      failed = 1
    }
  }
  END { exit failed }
' <(printf '%s\n' "$layers") \
  <(find Classes host tools platform -type f) \
  <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "${sources[@]}" \
      --include='*.h' --include='*.cpp' --include='*.c' --include='*.in' || true) || status=1
exit $status
