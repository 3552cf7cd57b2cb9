# SPDX-License-Identifier: GPL-3.0-or-later
"""Letters as crosswords write them, A to Z only: the game's letter rule.

German writes Ä, Ö, Ü as AE, OE, UE and ß as SS; French drops its accents
(É as E, Ç as C) and writes Œ as OE. A word's length is counted after that.
"""

import unicodedata

# Taken before the accents go, as each language spells them out.
SPELLED_OUT = {
    "de": {"ä": "ae", "ö": "oe", "ü": "ue", "Ä": "Ae", "Ö": "Oe", "Ü": "Ue", "ß": "ss", "ẞ": "SS"},
    "fr": {"œ": "oe", "Œ": "Oe", "æ": "ae", "Æ": "Ae"},
}
# Typographic marks a title may carry, as the plain ASCII the board shows.
PLAIN = {"\u2019": "'", "\u2018": "'", "\u00ab": "", "\u00bb": "", "\u2013": "-", "\u2014": "-", "\u00a0": " "}


def fold(text, language):
    """The text with its letters as the game's A to Z, its case kept."""
    for table in (SPELLED_OUT.get(language, {}), PLAIN):
        for a, b in table.items():
            text = text.replace(a, b)
    return "".join(c for c in unicodedata.normalize("NFD", text) if not unicodedata.combining(c))
