// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/translation.h"

#include "base/catalogue_check.h"
#include "base/file_io.h"
#include "base/languages.h"
#include "base/path_display.h"
#include "base/text_kinds.h"

#include <libintl.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <utility>

namespace kriv {
namespace {

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The English as written in the source is puzzle text; the catalogues key
// it, and the player reads it, as display text.
std::string Key(std::string_view english) { return Latin1ToDisplay(english); }

// Bound while the game speaks English: no file lies below it, so gettext
// finds no catalogue whatever the locale names.
constexpr const char* NoCatalogues = "/dev/null";

// "/g/locale/" gives "/g" and "locale".
std::pair<std::string, std::string> ParentAndName(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const std::size_t slash = folder.rfind('/');
  if (slash == std::string::npos) return {".", folder};
  return {slash == 0 ? "/" : folder.substr(0, slash), folder.substr(slash + 1)};
}

}  // namespace

void BindCatalogues(const std::string& folder) {
  ::bindtextdomain(TextDomain, folder.c_str());
  ::bind_textdomain_codeset(TextDomain, "UTF-8");
}

std::vector<std::string> UsePlayersLanguage(const std::string& folder) {
  ReduceLanguageVariables();
  std::setlocale(LC_ALL, "");
  // Until a catalogue passes, even the reasons for passing one over are English.
  BindCatalogues(NoCatalogues);
  std::vector<std::string> passedOver;
  const auto [parent, name] = ParentAndName(folder);
  for (const std::string& language : PreferredLanguages()) {
    const std::string below = name + "/" + language + "/LC_MESSAGES/" + TextDomain + ".mo";
    try {
      const std::string bytes = ReadOutsideText(parent, below, MaxCatalogueBytes);
      if (const auto fault = CatalogueFault(bytes)) {
        passedOver.push_back(PathForDisplay((parent == "/" ? "" : parent) + "/" + below) + ": " + *fault);
        continue;
      }
    } catch (const FileError& error) {
      // A missing catalogue is the usual case: the next language, or English.
      if (error.Code() != ENOENT) passedOver.push_back(PathForDisplay(error.what()));
      continue;
    }
    // gettext reads this name alone, so it opens the file checked and no other.
    ::setenv("LANGUAGE", language.c_str(), 1);
    BindCatalogues(folder);
    return passedOver;
  }
  return passedOver;
}

std::string Tr(std::string_view english) {
  // The empty key would fetch the catalogue's header.
  if (english.empty()) return {};
  const std::string key = Key(english);
  const char* found = ::dgettext(TextDomain, key.c_str());
  return found == key.c_str() ? key : std::string(found);
}

std::string TrC(std::string_view context, std::string_view english) {
  if (english.empty()) return {};
  // gettext keys a context as the context, an EOT byte and the text.
  const std::string key = std::string(context) + '\x04' + Key(english);
  const char* found = ::dgettext(TextDomain, key.c_str());
  return found == key.c_str() ? Key(english) : std::string(found);
}

std::string TrN(std::string_view one, std::string_view many, unsigned long n) {
  const std::string oneKey = Key(one);
  const std::string manyKey = Key(many);
  const char* found = ::dngettext(TextDomain, oneKey.c_str(), manyKey.c_str(), n);
  if (found == oneKey.c_str()) return oneKey;
  if (found == manyKey.c_str()) return manyKey;
  return found;
}

std::string GameLines(std::string text) {
  std::replace(text.begin(), text.end(), '\n', '\r');
  return text;
}

std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args) {
  const auto beyondAscii = [](std::string_view text) { return !IsAscii(text) && IsUtf8(text); };
  const bool utf8 = beyondAscii(pattern) || std::any_of(args.begin(), args.end(), beyondAscii);
  std::string out;
  out.reserve(pattern.size());
  for (std::size_t at = 0; at < pattern.size(); ++at) {
    const char c = pattern[at];
    const bool placeholder = c == '%' && at + 1 < pattern.size() && pattern[at + 1] >= '1' && pattern[at + 1] <= '9';
    const auto index = placeholder ? static_cast<std::size_t>(pattern[at + 1] - '1') : args.size();
    if (index >= args.size()) {
      out += c;
      continue;
    }
    const std::string_view arg = *(args.begin() + index);
    out += utf8 && !IsUtf8(arg) ? Latin1ToDisplay(arg) : std::string(arg);
    ++at;
  }
  return out;
}

std::string CatalogueLanguage() {
  // The header is the translation of the empty text; without a catalogue it is empty.
  const std::string_view header = ::dgettext(TextDomain, "");
  constexpr std::string_view Field = "Language: ";
  for (std::size_t at = 0; at < header.size();) {
    const std::size_t end = std::min(header.find('\n', at), header.size());
    const std::string_view line = header.substr(at, end - at);
    // Qt's translations are found by it, so it must be a plain name.
    if (line.starts_with(Field)) {
      const std::string_view language = line.substr(Field.size());
      return IsLanguageName(language) ? std::string(language) : std::string();
    }
    at = end + 1;
  }
  return {};
}

}  // namespace kriv
