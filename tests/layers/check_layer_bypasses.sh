#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the layer check on a small tree of its own: clean, it passes; with one
# include that climbs a layer, however the include spells its path, it fails
# and names the file and the layer reached.
#   check_layer_bypasses.sh CMAKE CHECK_LAYERS
cmake=$1 check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/src

fresh() {
  rm -rf "$tree" "$work/outside.h"
  mkdir -p "$tree/base" "$tree/ui" "$tree/puzzle" "$tree/stats" "$tree/play/deep" "$tree/app"
  printf '%s\n' '# A tree of layers.' '#   base < ui, puzzle < stats < play < app' '#   play uses base, puzzle' \
    > "$tree/CMakeLists.txt"
  for header in base/b.h ui/u.h puzzle/p.h stats/s.h app/w.h; do echo "#pragma once" > "$tree/$header"; done
  printf '%s\n' '#include "base/b.h"' '#include <vector>' '#include <sys/stat.h>' '#include "../puzzle/p.h"' \
    '// #include "app/w.h"' > "$tree/play/r.h"
  printf '%s\n' '#include "r.h"' '#  include  "puzzle/p.h"' > "$tree/play/r.cpp"
  echo '#include "../r.h"' > "$tree/play/deep/x.h"
  echo '#pragma once' > "$work/outside.h"
}

run() {
  "$cmake" -DSOURCE_DIR="$tree" -P "$check" 2>&1
}

status=0
fresh
if ! out=$(run); then
  echo "the clean tree fails:"
  echo "$out"
  status=1
fi

# Each case: the file, the line added to it, and what the check must say.
while IFS='|' read -r file line expected; do
  fresh
  case "$file" in
    link) ln -s ../app/w.h "$tree/play/w.h"; file=play/r.cpp ;;
    folder) mkdir "$tree/extra"; file=play/r.cpp ;;
  esac
  printf '%s\n' "$line" >> "$tree/$file"
  if out=$(run); then
    echo "not refused: $file: $line"
    status=1
  else
    case "$out" in
      *"$expected"*) ;;
      *) echo "refused without \"$expected\": $file: $line"; echo "$out"; status=1 ;;
    esac
  fi
done <<'TABLE'
play/r.cpp|#include "app/w.h"|play/r.cpp includes app/ (as app/w.h), which is not below play/
play/r.cpp|#include <app/w.h>|play/r.cpp includes app/ (as app/w.h), which is not below play/
play/r.cpp|#include "../app/w.h"|play/r.cpp includes app/ (as ../app/w.h), which is not below play/
play/r.cpp|#include "base/../app/w.h"|play/r.cpp includes app/ (as base/../app/w.h), which is not below play/
play/r.cpp|#include "../../src/app/w.h"|includes app/ (as ../../src/app/w.h), which is not below play/
play/r.cpp|  #  include<app/w.h>|play/r.cpp includes app/ (as app/w.h), which is not below play/
play/r.cpp|#include_next <app/w.h>|play/r.cpp includes app/ (as app/w.h), which is not below play/
play/r.hpp|#include "app/w.h"|play/r.hpp includes app/
play/r.inc|#include "app/w.h"|play/r.inc includes app/
play/deep/x.h|#include "../../app/w.h"|play/deep/x.h includes app/ (as ../../app/w.h), which is not below play/
link|#include "w.h"|play/r.cpp includes app/ (as w.h), which is not below play/
ui/u.h|#include "puzzle/p.h"|ui/u.h includes puzzle/ (as puzzle/p.h), which is not below ui/
puzzle/p.h|#include <ui/u.h>|puzzle/p.h includes ui/ (as ui/u.h), which is not below puzzle/
base/b.h|#include "../stats/s.h"|base/b.h includes stats/ (as ../stats/s.h), which is not below base/
play/r.h|#include "stats/s.h"|play/r.h includes stats/ (as stats/s.h), which play/ does not use
play/r.h|#include "../stats/s.h"|play/r.h includes stats/ (as ../stats/s.h), which play/ does not use
play/r.cpp|#include "../../outside.h"|play/r.cpp includes ../../outside.h, which lies outside src/
play/r.cpp|#include APP_HEADER|play/r.cpp: "#include APP_HEADER" names no file this check can follow
folder|#include "r.h"|extra/ is in no layer of the order
TABLE
exit "$status"
