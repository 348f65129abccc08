#!/usr/bin/env bash
# Fails when a source includes a header of a folder above its own: the folders only look down.
set -euo pipefail
cd "$(dirname "$0")/.."

# The folders each folder of src/ may include from (its own always).
declare -A allowed=(
  [platform]=""
  [store]="platform"
  [tools]="platform store"
  [exports]="platform store tools"
  [support]="platform store"
  [app]="platform store tools exports support"
)

status=0
while IFS= read -r file; do
  from=${file#src/}
  from=${from%%/*}
  [ -n "${allowed[$from]+set}" ] || { echo "$file: folder '$from' has no line in the layer table"; status=1; continue; }
  while IFS= read -r to; do
    [ "$to" = "$from" ] && continue
    [ -d "src/$to" ] || continue
    case " ${allowed[$from]} " in
      *" $to "*) ;;
      *) echo "$file includes src/$to, which $from may not use"; status=1 ;;
    esac
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]\([A-Za-z_]*\)\/.*/\1/p' "$file")
done < <(git ls-files 'src/*/*.cpp' 'src/*/*.h')
exit $status
