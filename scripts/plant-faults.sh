#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Plants realistic faults in the code one at a time and runs the whole suite
# against each, to find the rules no test guards. Each fault is one line of a
# table: the file, the text to find there (exactly once), what to put in its
# place, and what a player or caller would see, separated by tabs; a line
# that starts with # is a remark. \t and \n stand for a tab and a line end.
#   scripts/plant-faults.sh TABLE [WORKERS]
# Each worker is a checkout of HEAD of its own under build-faults/, with its
# own build; the results go to build-faults/results.tsv and a summary to
# standard output. A fault the compiler refuses is no test's miss, and is
# counted apart. The tests run as scripts/test.sh runs them, stopping at the
# first failure.
set -euo pipefail
cd "$(dirname "$0")/.."
table=$(realpath "$1")
workers=${2:-3}
root=$PWD/build-faults
mkdir -p "$root"
results=$root/results.tsv
: > "$results"

# The faults, one a line, remarks and empty lines left out.
count=$(python3 -c '
import sys
print(sum(1 for line in open(sys.argv[1], encoding="utf-8") if line.strip() and not line.startswith("#")))' "$table")
echo "plant-faults: $count faults, $workers workers"

prepare() {  # WORKER
  local dir=$root/w$1
  if [ ! -d "$dir" ]; then
    git worktree add --detach -q "$dir" HEAD
  else
    git -C "$dir" checkout -q --detach "$(git rev-parse HEAD)"
    git -C "$dir" checkout -q -- .
  fi
  (cd "$dir" && cmake --preset default > "$root/w$1.configure.log" 2>&1 &&
    cmake --build --preset default > "$root/w$1.build.log" 2>&1) || {
    echo "plant-faults: worker $1 does not build; see $root/w$1.build.log" >&2
    return 1
  }
}

# Puts fault INDEX of the table in place in DIR and prints its file and what
# it does, a tab between; fails when its text is not there exactly once.
plant() {  # DIR INDEX
  python3 - "$1" "$table" "$2" << 'PY'
import sys
folder, table, index = sys.argv[1], sys.argv[2], int(sys.argv[3])
lines = [line.rstrip("\n") for line in open(table, encoding="utf-8") if line.strip() and not line.startswith("#")]
name, find, replace, what = (lines[index].split("\t") + ["", "", "", ""])[:4]
unescape = lambda text: text.replace("\\t", "\t").replace("\\n", "\n")
print(f"{name}\t{what}")
path = f"{folder}/{name}"
text = open(path, encoding="utf-8").read()
if text.count(unescape(find)) != 1:
    sys.exit(1)
open(path, "w", encoding="utf-8").write(text.replace(unescape(find), unescape(replace)))
PY
}

work() {  # WORKER
  local worker=$1 dir=$root/w$1 i
  for ((i = worker; i < count; i += workers)); do
    local verdict described
    if ! described=$(plant "$dir" "$i"); then
      verdict="not-planted"
    elif ! (cd "$dir" && cmake --build --preset default > "$root/w$worker.fault.log" 2>&1); then
      verdict="refused-by-compiler"
    elif (cd "$dir" && ctest --preset default --stop-on-failure > "$root/w$worker.fault.log" 2>&1); then
      verdict="missed"
    else
      verdict="caught"
      local by
      by=$(grep -m 1 -oE 'Test +#[0-9]+: [^ ]+ \.+\*+(Failed|Exception|Timeout)' "$root/w$worker.fault.log" |
        sed -E 's/Test +#[0-9]+: ([^ ]+).*/\1/' || true)
      verdict="caught	${by:-?}"
    fi
    git -C "$dir" checkout -q -- .
    printf '%s\t%s\n' "$verdict" "$described" >> "$results"
    echo "plant-faults: $verdict: ${described//$'\t'/: }"
  done
  # Back to the code as it is, built, for the next run.
  (cd "$dir" && cmake --build --preset default > /dev/null 2>&1) || true
}

for ((w = 0; w < workers; ++w)); do prepare "$w" & done
wait
for ((w = 0; w < workers; ++w)); do work "$w" & done
wait

caught=$(grep -c '^caught' "$results" || true)
missed=$(grep -c '^missed' "$results" || true)
refused=$(grep -c '^refused-by-compiler' "$results" || true)
unplanted=$(grep -c '^not-planted' "$results" || true)
total=$((caught + missed))
echo "plant-faults: $caught of $total caught ($((total > 0 ? 100 * caught / total : 0))%);" \
  "$refused refused by the compiler, $unplanted not planted (text not found once)"
grep '^missed' "$results" | cut -f 2- | sed 's/^/  missed: /' || true
