# SPDX-License-Identifier: GPL-3.0-or-later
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

# The Debian package's build dependencies, from debian/control in the
# current folder, installed with apt when dpkg-checkbuilddeps finds any missing.
kriv_need_build_depends() {
  dpkg-checkbuilddeps > /dev/null 2>&1 && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "kriv: installing the package's build dependencies" >&2
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q >&2 &&
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -q --no-install-recommends ./ >&2
}

# What the game and its puzzle-file tool build and run with.
KRIV_GAME_PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-svg-dev libqt6svg6 fonts-dejavu-core fonts-liberation2
  libxcb1-dev  # asks the window manager for the frame before the first show
  gettext appstream  # the catalogues, and the rules that translate the metainfo
  qt6-translations-l10n)  # Qt's own texts in the player's language
# What the tests and benchmarks add: the test and benchmark libraries, a
# display to drive, the validators of the installed files, and the tools
# that make and check the Debian package.
KRIV_TEST_PACKAGES=(libgtest-dev libbenchmark-dev xvfb xdotool x11-utils desktop-file-utils appstream appstream-util man-db
  dpkg-dev file
  dbus-daemon at-spi2-core python3-pyatspi  # the screen reader's view of the game
  orca speech-dispatcher  # and the screen reader itself, speaking through a synthesiser that says nothing
  openbox  # a window manager that frames the windows, for placement by the frame
  libgtk-3-bin  # gtk-launch, a desktop's launcher, which starts a copy from the desktop entry
  weston qt6-wayland  # a Wayland compositor with no screen, and Qt's platform for it
  imagemagick  # screenshots of the compositor's output, to find its windows
  qt6-base-private-dev  # the Qt tests switch accessibility on without a screen reader
  python3 wamerican wngerman wfrench  # the check of the puzzle lists, and the dictionaries it looks words up in
  locales)  # the German and French locales the translation tests play in
# The Debian package is built as Debian builds one (scripts/package.sh)...
KRIV_PACKAGE_PACKAGES=(debhelper dpkg-dev)
# ...and checked as Debian checks one (tests/package/check_deb.sh).
KRIV_PACKAGE_CHECK_PACKAGES=(lintian devscripts)  # devscripts holds hardening-check
# The sanitizer build uses clang and its runtime.
KRIV_SANITIZER_PACKAGES=(clang libclang-rt-14-dev)
# The format check.
KRIV_FORMAT_PACKAGES=(clang-format)
# The start-up measurement beside the floor (bench/startup.sh).
KRIV_PERF_PACKAGES=(xvfb xdotool libx11-dev libxdamage-dev libxtst-dev time linux-perf)

# The locales the translation tests run in, made where they are missing.
KRIV_TEST_LOCALES=(de_DE.UTF-8 fr_FR.UTF-8)
kriv_need_locales() {
  local locale sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  for locale in "$@"; do
    # locale -a spells UTF-8 as utf8.
    locale -a 2>/dev/null | grep -qix "${locale%.UTF-8}.utf8" && continue
    echo "kriv: making the locale $locale" >&2
    $sudo localedef -i "${locale%.UTF-8}" -c -f UTF-8 "$locale" >&2 || return 1
  done
}
