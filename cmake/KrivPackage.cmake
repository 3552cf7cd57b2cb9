# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: cpack -G DEB on a Release build. Its dependencies are
# read from the libraries the programs really link (dpkg-shlibdeps).
set(CPACK_PACKAGE_NAME kriv)
set(CPACK_PACKAGE_VENDOR "The Kriv developers")
set(CPACK_PACKAGE_CONTACT "The Kriv developers <kriv@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "word-puzzle game: rebuild scrambled words and phrases")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/COPYING)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
# The summary above is its first line; CPack indents the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Kriv shows the letters of a hidden word or phrase, scrambled word by word,
on a grid of 50 letter buttons; the player rebuilds the answer by clicking
or typing the letters. Puzzles are 5, 6 and 7 letter words, sayings and
cliches, song titles and film titles, played Standard, De-Vowel, Wild Card
or Hangman. Statistics of starts, wins and points are kept for each player.

The package also holds krivdat, which writes and checks puzzle files, so a
player can play puzzles of their own.")
include(CPack)
