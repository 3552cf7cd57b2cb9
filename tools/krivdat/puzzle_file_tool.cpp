// SPDX-License-Identifier: GPL-3.0-or-later
#include "puzzle_file_tool.h"

#include "base/file_io.h"
#include "base/letters.h"
#include "base/translation.h"
#include "puzzle/answer_rules.h"
#include "puzzle/clue.h"
#include "puzzle/codec.h"
#include "puzzle/line_list.h"

#include <sched.h>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <thread>
#include <utility>

namespace kriv::krivdat {
namespace {

constexpr char CtrlZ = 26;
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// An answer of a list, as a place in the list's text: a list of millions
// must not cost a string each.
struct ListAnswer {
  std::uint32_t line;
  std::uint32_t offset;
  std::uint8_t length;  // an answer that passed the rules has at most 40 characters

  [[nodiscard]] std::string_view In(const ListFile& list) const { return {list.text.data() + offset, length}; }
};

constexpr bool IsUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }

// A signature letter as the tool names it: 'w' (lower case).
std::string LetterWithItsCase(char letter) {
  return Format(IsUpperLetter(letter) ? Tr("'%1' (upper case)") : Tr("'%1' (lower case)"), {std::string(1, letter)});
}

std::string At(const std::string& name, std::size_t line) { return name + ":" + std::to_string(line); }

// The length of the UTF-8 sequence of two to four bytes at text[i], or 0
// when none starts there.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

bool HoldsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (Utf8SequenceAt(text, i) != 0) return true;
  }
  return false;
}

// True when every byte over 127 belongs to a UTF-8 sequence and there is one.
bool IsUtf8Text(std::string_view text) {
  bool any = false;
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = Utf8SequenceAt(text, i);
    if (length == 0) return false;
    any = true;
    i += length;
  }
  return any;
}

std::optional<std::string> SectionFault(PuzzleType t, std::string_view answer) {
  const std::size_t length = WordTypeLength(t);
  if (length == 0) return std::nullopt;
  const bool word = answer.size() == length && std::all_of(answer.begin(), answer.end(), IsLetter);
  if (word) return std::nullopt;
  return Format(Tr("not a single word of %1 letters, as the %2 section needs"),
                {std::to_string(length), Tr(TypeName(t))});
}

std::optional<std::string> EntryFault(PuzzleType t, std::string_view answer) {
  if (PassesAnswerAndBoardRules(answer)) return SectionFault(t, answer);
  if (auto fault = AnswerFault(answer)) {
    // An accented letter saved by an editor is the usual cause, so say so.
    if (HoldsUtf8(answer))
      return Format(Tr("%1; it is UTF-8 text, and the game shows each of its bytes as a character"), {*fault});
    return fault;
  }
  if (auto fault = BoardFault(answer)) return fault;
  return SectionFault(t, answer);
}

// Calls visit(number, line) for the lines of a list, numbered from 1 and
// split where the game splits its file: at CR LF, a lone LF or a lone CR. A
// line end at the very end adds no empty line.
template <class Visit>
void ForEachListLine(std::string_view text, Visit&& visit) {
  std::size_t start = 0;
  std::size_t number = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    visit(++number, text.substr(start, end - start));
    start = end + 1;
    if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++start;  // CR LF is one line end
  }
}

// Texts told apart as the game tells letters, without regard to case, in an
// open-addressed table of numbers: a tree of upper-cased copies grew faster
// than its input and took ten times its size.
class CaselessSet {
 public:
  explicit CaselessSet(std::size_t most) : slots_(std::bit_ceil(std::max<std::size_t>(16, most + most / 2)), Empty) {}

  // The number of the text equal to text(number) held so far, or number
  // itself when there is none, which is then held.
  template <class TextOf>
  std::uint32_t Add(std::uint32_t number, TextOf&& textOf) {
    const std::string_view text = textOf(number);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = Hash(text) & mask;; slot = (slot + 1) & mask) {
      if (slots_[slot] == Empty) {
        slots_[slot] = number;
        return number;
      }
      if (EqualIgnoringCase(textOf(slots_[slot]), text)) return slots_[slot];
    }
  }

 private:
  static constexpr std::uint32_t Empty = UINT32_MAX;

  static std::size_t Hash(std::string_view text) {
    std::uint64_t hash = 0xCBF29CE484222325u;  // FNV-1a
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(UpperLetter(c))) * 0x100000001B3u;
    return static_cast<std::size_t>(hash ^ (hash >> 32));
  }

  std::vector<std::uint32_t> slots_;
};

std::vector<ListAnswer> ReadList(PuzzleType t, const ListFile& list, std::vector<Fault>& faults) {
  std::vector<ListAnswer> answers;
  std::string_view text = list.text;
  if (text.starts_with(ByteOrderMark)) {
    faults.push_back({At(list.name, 1), Tr("starts with a UTF-8 byte-order mark; save the list as plain ASCII")});
    text.remove_prefix(ByteOrderMark.size());
  }
  const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  answers.reserve(lines);
  CaselessSet seen(lines);
  const auto answerText = [&](std::uint32_t k) { return answers[k].In(list); };
  ForEachListLine(text, [&](std::size_t lineNumber, std::string_view line) {
    if (line.find_first_not_of(" \t") == std::string_view::npos || line.front() == '#') return;
    if (auto fault = EntryFault(t, line)) {
      // TRANSLATORS: a line of a list in quotes, and what is wrong with it.
      faults.push_back({At(list.name, lineNumber), Format(Tr("\"%1\": %2"), {Printable(line), *fault})});
      return;
    }
    const auto offset = static_cast<std::uint32_t>(line.data() - list.text.data());
    answers.push_back({static_cast<std::uint32_t>(lineNumber), offset, static_cast<std::uint8_t>(line.size())});
    const auto index = static_cast<std::uint32_t>(answers.size() - 1);
    const std::uint32_t first = seen.Add(index, answerText);
    if (first != index) {
      faults.push_back({At(list.name, lineNumber), Format(Tr("\"%1\" repeats line %2 (letter case ignored)"),
                                                          {line, std::to_string(answers[first].line)})});
      answers.pop_back();
    }
  });
  return answers;
}

// A player shown one answer's letters cannot tell which of two sections it
// came from, so an answer in two lists is worth a second look.
void WarnOfSharedAnswers(const std::array<ListFile, TypeCount>& lists,
                         const std::array<std::vector<ListAnswer>, TypeCount>& answers, std::vector<Fault>& warnings) {
  // Every answer numbered across the lists, list after list.
  std::array<std::uint32_t, TypeCount + 1> before{};
  for (std::size_t i = 0; i < answers.size(); ++i)
    before[i + 1] = before[i] + static_cast<std::uint32_t>(answers[i].size());
  const auto listOf = [&](std::uint32_t k) {
    return static_cast<std::size_t>(std::upper_bound(before.begin(), before.end(), k) - before.begin() - 1);
  };
  const auto answerOf = [&](std::uint32_t k) -> const ListAnswer& { return answers[listOf(k)][k - before[listOf(k)]]; };
  CaselessSet firstSeen(before.back());
  const auto answerText = [&](std::uint32_t k) { return answerOf(k).In(lists[listOf(k)]); };
  for (std::uint32_t k = 0; k < before.back(); ++k) {
    const std::uint32_t first = firstSeen.Add(k, answerText);
    const std::size_t i = listOf(k);
    if (first == k || listOf(first) == i) continue;
    warnings.push_back({At(lists[i].name, answerOf(k).line),
                        Format(Tr("\"%1\" is also in %2"),
                               {std::string(answerText(k)), At(lists[listOf(first)].name, answerOf(first).line)})});
  }
}

std::string SignatureNeed(int section, std::size_t slot) {
  const char letter = SignatureLetter(section, slot);
  return Format(Tr("%1 for entry %2 of %3"), {LetterWithItsCase(letter), std::to_string(SignatureEntries[slot]),
                                              SectionHeading(PuzzleTypeFrom(section))});
}

// Moves answers whose first characters are the signature letters onto the
// checked places, keeping the rest in list order. Reports every letter that
// no answer supplies.
bool PlaceSignature(int section, const ListFile& list, std::vector<ListAnswer>& answers, std::vector<Fault>& faults) {
  bool placeable = true;
  const auto needed = static_cast<std::size_t>(SignatureEntries.back());
  if (answers.size() < needed) {
    faults.push_back({list.name, Format(TrN("%1 answer; the signature needs at least %2",
                                            "%1 answers; the signature needs at least %2", answers.size()),
                                        {std::to_string(answers.size()), std::to_string(needed)})});
    placeable = false;
  }
  std::array<std::optional<std::size_t>, SignatureEntries.size()> chosen{};
  for (std::size_t k = 0; k < SignatureEntries.size(); ++k) {
    const char letter = SignatureLetter(section, k);
    const auto place = static_cast<std::size_t>(SignatureEntries[k] - 1);
    const auto usable = [&](std::size_t i) {
      return answers[i].In(list).front() == letter &&
             std::none_of(chosen.begin(), chosen.begin() + static_cast<std::ptrdiff_t>(k),
                          [&](const auto& c) { return c == i; });
    };
    if (place < answers.size() && usable(place)) {
      chosen[k] = place;
    } else {
      for (std::size_t i = 0; i < answers.size() && !chosen[k]; ++i) {
        if (usable(i)) chosen[k] = i;
      }
    }
    if (chosen[k]) continue;
    std::string message =
        Format(Tr("no answer starts with %1, which the file's signature needs"), {SignatureNeed(section, k)});
    const char other = IsUpperLetter(letter) ? LowerLetter(letter) : UpperLetter(letter);
    if (std::any_of(answers.begin(), answers.end(), [&](const ListAnswer& a) { return a.In(list).front() == other; })) {
      message += Format(Tr("; answers starting with '%1' do not count"), {std::string(1, other)});
    }
    faults.push_back({list.name, message});
    placeable = false;
  }
  if (!placeable) return false;

  // In place, as a list may hold millions: the chosen answers taken out,
  // then put back at their places from the first on.
  std::array<std::pair<std::size_t, ListAnswer>, SignatureEntries.size()> moved{};
  for (std::size_t k = 0; k < SignatureEntries.size(); ++k) {
    moved[k] = {static_cast<std::size_t>(SignatureEntries[k] - 1), answers[*chosen[k]]};
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    if (std::find(chosen.begin(), chosen.end(), i) == chosen.end()) answers[kept++] = answers[i];
  }
  answers.resize(kept);
  std::sort(moved.begin(), moved.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [place, answer] : moved)
    answers.insert(answers.begin() + static_cast<std::ptrdiff_t>(place), answer);
  return true;
}

// The type whose heading the line is, letter case aside, as the game finds
// its headings; None for any other line. Asked of every line of a large
// file, so it compares in place.
PuzzleType HeadingOf(std::string_view line) {
  if (line.empty() || line.front() != '[') return PuzzleType::None;
  for (const PuzzleType t : PuzzleTypes) {
    const std::string_view heading = SectionHeading(t);
    if (EqualIgnoringCase(heading, line)) return t;
  }
  return PuzzleType::None;
}

// The line, counted from 1, on which byte offset lies.
std::size_t LineOf(std::string_view bytes, std::size_t offset) {
  std::size_t line = 1;
  for (std::size_t i = 0; i < offset; ++i) {
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))) ++line;
  }
  return line;
}

// Faults of the bytes themselves, which the game never reports: it stops at
// a Ctrl-Z, and reads a byte-order mark or UTF-8 as characters of their own.
void CheckBytes(const std::string& name, std::string_view bytes, std::vector<Fault>& faults) {
  if (bytes.starts_with(ByteOrderMark)) {
    faults.push_back(
        {At(name, 1), Tr("starts with a UTF-8 byte-order mark, which the game reads as part of the line")});
  }
  const std::size_t stop = bytes.find(CtrlZ);
  const std::string_view text = bytes.substr(0, stop);
  if (stop != std::string_view::npos && stop + 1 < bytes.size()) {
    faults.push_back(
        {At(name, LineOf(bytes, stop)),
         Format(TrN("a Ctrl-Z ends the text here; the game ignores the %1 byte after it",
                    "a Ctrl-Z ends the text here; the game ignores the %1 bytes after it", bytes.size() - stop - 1),
                {std::to_string(bytes.size() - stop - 1)})});
  }
  const std::size_t from = text.starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0;
  if (IsUtf8Text(text.substr(from))) {
    const auto high = std::find_if(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    faults.push_back({At(name, LineOf(bytes, static_cast<std::size_t>(high - text.begin()))),
                      Tr("UTF-8 text from here on: the file was likely saved as UTF-8 by an editor, and the game, "
                         "which reads single bytes, decodes its entries wrong")});
  }
}

void CheckSignaturePlaces(const std::string& name, const LineList& lines, const TClueClass& clue,
                          std::vector<Fault>& faults) {
  for (int section = 1; section <= SignedSections; ++section) {
    const PuzzleType t = PuzzleTypeFrom(section);
    const LineNumber start = clue.GetSectionStart(t);
    if (start < 0) continue;  // reported as a missing heading
    for (std::size_t k = 0; k < SignatureEntries.size(); ++k) {
      const char letter = SignatureLetter(section, k);
      const LineNumber line = start + SignatureEntries[k];
      const std::string where =
          Format(Tr("entry %1 of %2 must start with '%3'"),
                 {std::to_string(SignatureEntries[k]), SectionHeading(t), std::string(1, letter)});
      if (line >= lines.Count()) {
        faults.push_back({name, Format(Tr("signature: the file ends before %1"), {where})});
        continue;
      }
      const std::string decoded = DecodeEntry(lines.Get(line));
      if (decoded.empty() || decoded.front() != letter) {
        faults.push_back({At(name, static_cast<std::size_t>(line) + 1), Format(Tr("signature: %1"), {where})});
      }
    }
  }
}

// The entries on lines [from, to) of section t, each alone. One buffer for
// every entry, and a place named only for a fault: a million lines must not
// cost a million allocations. A heading where the catalogue found it lies
// here only when the sections are out of order, which is reported apart.
void CheckEntryRange(const std::string& name, const LineList& lines, const TClueClass& clue, PuzzleType t,
                     LineNumber from, LineNumber to, std::vector<Fault>& faults) {
  std::string decoded;
  const std::size_t wordLength = WordTypeLength(t);
  lines.ForEach(from, to, [&](LineNumber i, std::string_view stored) {
    const PuzzleType heading = HeadingOf(stored);
    if (heading == PuzzleType::None && StoredEntryPasses(stored, wordLength)) return;
    const auto where = [&] { return At(name, static_cast<std::size_t>(i) + 1); };
    if (heading != PuzzleType::None) {
      if (clue.GetSectionStart(heading) == i) return;
      faults.push_back(
          {where(), Format(Tr("heading %1 appears again; the game reads it as an entry"), {Printable(stored)})});
      return;
    }
    DecodeEntry(stored, decoded);
    if (auto fault = EntryFault(t, decoded)) {
      faults.push_back({where(), Format(Tr("entry \"%1\": %2"), {Printable(decoded), *fault})});
    }
  });
}

// The lines of one section that hold its entries.
struct EntryLines {
  PuzzleType type;
  LineNumber from;
  LineNumber to;
};

// The cores this process may use, which taskset or a container may limit
// below those of the machine.
unsigned UsableCores() {
  cpu_set_t cores;
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) return static_cast<unsigned>(CPU_COUNT(&cores));
  return std::thread::hardware_concurrency();
}

// Entries are checked each on its own, so each core takes an equal run of
// the lines of every section: a phrase costs several words, and the shares
// come out even. The faults come back a list a section, in line order.
std::vector<std::vector<Fault>> CheckEntries(const std::string& name, const LineList& lines, const TClueClass& clue,
                                             const std::vector<EntryLines>& sections) {
  constexpr LineNumber WorthAThread = 1 << 16;
  LineNumber total = 0;
  for (const EntryLines& section : sections) total += section.to - section.from;
  const auto cores = static_cast<LineNumber>(std::clamp(UsableCores(), 1u, 8u));
  const LineNumber chunks = std::clamp<LineNumber>(total / WorthAThread, 1, cores);
  std::vector<std::vector<std::vector<Fault>>> found(static_cast<std::size_t>(chunks),
                                                     std::vector<std::vector<Fault>>(sections.size()));
  const auto chunk = [&](LineNumber k) {
    for (std::size_t s = 0; s < sections.size(); ++s) {
      const EntryLines& section = sections[s];
      const auto share = [&](LineNumber j) {
        return section.from + static_cast<LineNumber>(std::int64_t{section.to - section.from} * j / chunks);
      };
      CheckEntryRange(name, lines, clue, section.type, share(k), share(k + 1), found[static_cast<std::size_t>(k)][s]);
    }
  };
  {
    std::vector<std::jthread> helpers;
    for (LineNumber k = 1; k < chunks; ++k) helpers.emplace_back(chunk, k);
    chunk(0);
  }
  std::vector<std::vector<Fault>> faults(sections.size());
  for (std::vector<std::vector<Fault>>& some : found) {
    for (std::size_t s = 0; s < sections.size(); ++s) faults[s].insert(faults[s].end(), some[s].begin(), some[s].end());
  }
  return faults;
}

void CheckSections(const std::string& name, const LineList& lines, const TClueClass& clue, std::vector<Fault>& faults) {
  // A section whose heading is missing or out of order has no entries to
  // check, and an empty list of their faults.
  std::vector<EntryLines> sections;
  for (const PuzzleType t : PuzzleTypes) {
    const LineNumber start = clue.GetSectionStart(t);
    const LineNumber end = clue.SectionEnd(t);
    const LineNumber from = start + 1;
    sections.push_back({t, from, start >= 0 && end > start ? std::max(end - 1, from) : from});
  }
  const std::vector<std::vector<Fault>> entryFaults = CheckEntries(name, lines, clue, sections);
  for (const PuzzleType t : PuzzleTypes) {
    const LineNumber start = clue.GetSectionStart(t);
    const LineNumber end = clue.SectionEnd(t);
    const std::string heading(SectionHeading(t));
    if (start < 0) {
      faults.push_back({name, Format(Tr("heading %1 missing"), {heading})});
      continue;
    }
    if (end < 0) continue;  // the next heading is reported missing
    if (end <= start) {
      faults.push_back({At(name, static_cast<std::size_t>(start) + 1),
                        Format(Tr("heading %1 comes after %2 on line %3; the sections must be in type order"),
                               {heading, SectionHeading(PuzzleTypeFrom(Number(t) + 1)), std::to_string(end + 1)})});
      continue;
    }
    const LineNumber drawable = clue.DrawableEntries(t);
    if (drawable < MinDrawableEntries) {
      faults.push_back(
          {At(name, static_cast<std::size_t>(start) + 1),
           Format(
               TrN("%1 has %2 entry that can be drawn; at least %3 are needed",
                   "%1 has %2 entries that can be drawn; at least %3 are needed", static_cast<std::size_t>(drawable)),
               {heading, std::to_string(static_cast<std::size_t>(drawable)), std::to_string(MinDrawableEntries)})});
    }
    const std::vector<Fault>& entries = entryFaults[static_cast<std::size_t>(Number(t) - 1)];
    faults.insert(faults.end(), entries.begin(), entries.end());
    if (end - 1 > start && !lines.Get(end - 1).empty()) {
      faults.push_back({At(name, static_cast<std::size_t>(end)),
                        Format(Tr("the last line of %1 is never drawn; it should be empty"), {heading})});
    }
  }
}

}  // namespace

std::string Printable(std::string_view text) {
  std::string result;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte <= 0x7E && c != '\\') {
      result += c;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      result += escaped;
    }
  }
  return result;
}

std::string AnswerRulesHelp() {
  const auto n = [](auto value) { return std::to_string(value); };
  return Format(
      Tr("An answer has at most %1 characters of printable ASCII and at least one\n"
         "letter; words are split by single blanks, have at most %2 characters, and\n"
         "there are at most %3 of them. The first three lists hold single words of 5,\n"
         "6 and 7 letters. The first four lists need %4 answers or more, the others %5.\n"
         "An answer may stand only once in a list (letter case ignored); one that\n"
         "stands in two lists is reported as a warning.\n"),
      {n(MaxAnswerLength), n(MaxWordLength), n(MaxBoardWords), n(SignatureEntries.back()), n(MinDrawableEntries)});
}

std::string SignatureHelp() {
  std::string help;
  for (int section = 1; section <= SignedSections; ++section) {
    help += "  " + std::string(SectionHeading(PuzzleTypeFrom(section))) + ":";
    for (std::size_t k = 0; k < SignatureEntries.size(); ++k) {
      // TRANSLATORS: between two signature letters, "'w' (lower case) and 'o' (lower case)".
      help += (k == 0 ? std::string(" ") : Tr(" and ")) + LetterWithItsCase(SignatureLetter(section, k));
    }
    help += "\n";
  }
  return help;
}

std::optional<std::string> OutputOverInput(const std::string& output, const std::vector<std::string>& inputs) {
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    std::error_code error;
    // Links are followed, so another name for the same list is caught too.
    if (std::filesystem::equivalent(output, inputs[i], error)) {
      return Format(Tr("-o %1 is list %2 (%3); writing it would replace that list with the encoded file"),
                    {output, std::to_string(i + 1), inputs[i]});
    }
  }
  return std::nullopt;
}

BuildResult BuildPuzzleFile(const std::array<ListFile, TypeCount>& lists) {
  BuildResult result;
  std::array<std::vector<ListAnswer>, TypeCount> answers;
  for (std::size_t i = 0; i < PuzzleTypes.size(); ++i) {
    const int section = Number(PuzzleTypes[i]);
    answers[i] = ReadList(PuzzleTypes[i], lists[i], result.faults);
    if (section <= SignedSections) {
      PlaceSignature(section, lists[i], answers[i], result.faults);
    } else if (answers[i].size() < static_cast<std::size_t>(MinDrawableEntries)) {
      result.faults.push_back(
          {lists[i].name, Format(TrN("%1 answer; every section needs at least %2",
                                     "%1 answers; every section needs at least %2", answers[i].size()),
                                 {std::to_string(answers[i].size()), std::to_string(MinDrawableEntries)})});
    }
  }
  WarnOfSharedAnswers(lists, answers, result.warnings);
  if (!result.faults.empty()) return result;

  std::string& out = result.puzzleFile;
  // Sized at once: a growing string would hold two copies at each step.
  std::size_t size = 0;
  for (std::size_t i = 0; i < PuzzleTypes.size(); ++i) {
    size += SectionHeading(PuzzleTypes[i]).size() + 4;
    for (const ListAnswer& answer : answers[i]) size += answer.length + 2u;
  }
  out.reserve(size);
  for (std::size_t i = 0; i < PuzzleTypes.size(); ++i) {
    out += SectionHeading(PuzzleTypes[i]);
    out += "\r\n";
    for (const ListAnswer& answer : answers[i]) {
      out += *EncodeEntry(answer.In(lists[i]));  // AnswerFault has made sure it can be stored
      out += "\r\n";
    }
    out += "\r\n";                               // the never-drawn last line of the section
    std::vector<ListAnswer>().swap(answers[i]);  // what the file takes, the list gives back
  }
  return result;
}

std::vector<Fault> CheckPuzzleFile(const std::string& name, std::string bytes) {
  std::vector<Fault> faults;
  CheckBytes(name, bytes, faults);
  LineList lines;
  try {
    lines.LoadFromText(std::move(bytes), SectionHeadings);
  } catch (const FileError& e) {
    faults.push_back({name, Format(Tr("the game cannot load it: %1"), {e.what()})});
    return faults;
  }
  for (const LineNumber line : lines.LongLines()) {
    faults.push_back(
        {At(name, static_cast<std::size_t>(line) + 1), Tr("longer than 255 characters; the game drops the rest")});
  }
  IgnoreMessages noMessages;
  TClueClass clue(lines, noMessages);
  clue.BuildCatalogue();
  CheckSections(name, lines, clue, faults);
  if (!clue.CheckSignature()) {
    const std::size_t before = faults.size();
    CheckSignaturePlaces(name, lines, clue, faults);
    if (faults.size() == before) faults.push_back({name, Tr("signature check fails")});
  }
  return faults;
}

std::string DumpPuzzleFile(const std::string& name, std::string bytes) {
  LineList lines;
  try {
    lines.LoadFromText(std::move(bytes), SectionHeadings);
  } catch (const FileError& e) {
    throw FileError(name + ": " + e.what());
  }
  IgnoreMessages noMessages;
  TClueClass clue(lines, noMessages);
  clue.BuildCatalogue();

  std::string out;
  for (const PuzzleType t : PuzzleTypes) {
    const LineNumber start = clue.GetSectionStart(t);
    const LineNumber end = clue.SectionEnd(t);
    out += SectionHeading(t);
    if (start < 0) {
      out += Tr(" (missing)\n");
      continue;
    }
    // The game draws nothing from a section whose next heading is missing
    // or comes first, so neither does the dump.
    if (clue.DrawableEntries(t) <= 0) {
      out += Tr(" (nothing the game can draw)\n");
      continue;
    }
    out += "\n";
    lines.ForEach(start + 1, end - 1, [&](LineNumber i, std::string_view stored) {
      char number[16];
      std::snprintf(number, sizeof number, "%7d  ", static_cast<int>(i));
      out += number + Printable(DecodeEntry(stored)) + "\n";
    });
  }
  return out;
}

}  // namespace kriv::krivdat
