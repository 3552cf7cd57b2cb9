# Sourced by the build scripts: installs Debian packages that are missing.
# As root it calls apt-get itself, otherwise it goes through sudo.

kriv_missing_packages() {
  local pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || echo "$pkg"
  done
}

kriv_need_packages() {
  local missing
  missing=$(kriv_missing_packages "$@")
  [ -z "$missing" ] && return 0
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "kriv: these Debian packages are missing and there is no sudo to install them:" $missing >&2
      return 1
    fi
    sudo="sudo"
  fi
  echo "kriv: installing" $missing >&2
  # shellcheck disable=SC2086
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q >&2 &&
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing >&2
}

# What the game, its tools, tests and benchmarks build with.
KRIV_BUILD_PACKAGES=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-svg-dev libqt6svg6 libxcb1-dev fonts-dejavu-core fonts-liberation2
  xvfb xdotool x11-utils)
# The sanitizer build uses clang and its runtime.
KRIV_SANITIZER_PACKAGES=(clang libclang-rt-14-dev)
# The format check.
KRIV_FORMAT_PACKAGES=(clang-format)
