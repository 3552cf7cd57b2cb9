# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the staged-install checks: the layouts a build may install, one
# a row: the programs' folder and the shared data's, inside the prefix.
#   bin    share/kriv          a plain cmake --install
#   games  share/games/kriv    Debian's games (the package)
kriv_layouts="bin share/kriv
games share/games/kriv"

# kriv_layout_of_build BUILD_DIR: sets $bindir and $datadir to the row the
# build was configured for; fails when it is none of them.
kriv_layout_of_build() {
  local cache=$1/CMakeCache.txt data
  # An empty data folder is the data root's, as GNUInstallDirs has it.
  data=$(sed -n 's/^CMAKE_INSTALL_DATADIR:[A-Z]*=//p' "$cache")
  [ -n "$data" ] || data=$(sed -n 's/^CMAKE_INSTALL_DATAROOTDIR:[A-Z]*=//p' "$cache")
  kriv_layout_row "$(sed -n 's/^CMAKE_INSTALL_BINDIR:[A-Z]*=//p' "$cache")" "$data/kriv"
}

# kriv_layout_of_prefix PREFIX: the row whose programs lie under PREFIX.
kriv_layout_of_prefix() {
  local row
  while read -r row; do
    [ -x "$1/${row%% *}/kriv" ] && { kriv_layout_row "${row%% *}" "${row#* }"; return; }
  done <<< "$kriv_layouts"
  echo "no layout of the table has a kriv under $1" >&2
  return 1
}

kriv_layout_row() {
  grep -qxF "$1 $2" <<< "$kriv_layouts" || { echo "the layout '$1 $2' is no row of the table" >&2; return 1; }
  bindir=$1
  datadir=$2
}
