#!/usr/bin/env bash
# The platform's include rule: each engine folder includes only the folders below it.
#   core     -> core, services/{log,clock,random}
#   services -> services, core/{counted,queue}
#   media    -> core, services, media
#   nodes    -> core, services, media, nodes
#   view, widgets -> core, services, media, nodes, view, widgets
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
exit $status
