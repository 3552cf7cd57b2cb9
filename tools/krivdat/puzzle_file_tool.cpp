#include "puzzle_file_tool.h"

#include "base/file_io.h"
#include "base/letters.h"
#include "puzzle/answer_rules.h"
#include "puzzle/clue.h"
#include "puzzle/codec.h"
#include "puzzle/line_list.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

namespace kriv::krivdat {
namespace {

struct ListAnswer {
  std::size_t line;
  std::string text;
};

std::string At(const std::string& name, std::size_t line) { return name + ":" + std::to_string(line); }

std::optional<std::string> SectionFault(PuzzleType t, std::string_view answer) {
  const std::size_t length = WordTypeLength(t);
  if (length == 0) return std::nullopt;
  const bool word = answer.size() == length && std::all_of(answer.begin(), answer.end(), IsLetter);
  if (word) return std::nullopt;
  return "not a single word of " + std::to_string(length) + " letters, as the " + std::string(TypeName(t)) +
         " section needs";
}

std::optional<std::string> EntryFault(PuzzleType t, std::string_view answer) {
  if (auto fault = AnswerFault(answer)) return fault;
  if (auto fault = BoardFault(answer)) return fault;
  return SectionFault(t, answer);
}

std::vector<ListAnswer> ReadList(PuzzleType t, const ListFile& list, std::vector<Fault>& faults) {
  std::vector<ListAnswer> answers;
  std::size_t lineNumber = 0;
  std::size_t start = 0;
  while (start < list.text.size()) {
    std::size_t end = list.text.find('\n', start);
    if (end == std::string::npos) end = list.text.size();
    std::string_view line(list.text.data() + start, end - start);
    start = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos || line.front() == '#') continue;
    if (auto fault = EntryFault(t, line)) {
      faults.push_back({At(list.name, lineNumber), "\"" + Printable(line) + "\": " + *fault});
    } else {
      answers.push_back({lineNumber, std::string(line)});
    }
  }
  return answers;
}

// Moves answers whose first characters are the signature letters onto the
// checked places, keeping the rest in list order.
bool PlaceSignature(int section, const ListFile& list, std::vector<ListAnswer>& answers, std::vector<Fault>& faults) {
  const auto needed = static_cast<std::size_t>(SignatureEntries.back());
  if (answers.size() < needed) {
    faults.push_back({list.name, std::to_string(answers.size()) + " answers; the signature needs at least " +
                                     std::to_string(needed)});
    return false;
  }
  std::array<std::size_t, 2> chosen{};
  for (std::size_t k = 0; k < SignatureEntries.size(); ++k) {
    const char letter = SignatureLetter(section, k);
    const auto place = static_cast<std::size_t>(SignatureEntries[k] - 1);
    const auto usable = [&](std::size_t i) { return answers[i].text.front() == letter && (k == 0 || i != chosen[0]); };
    std::optional<std::size_t> pick;
    if (usable(place)) {
      pick = place;
    } else {
      for (std::size_t i = 0; i < answers.size() && !pick; ++i) {
        if (usable(i)) pick = i;
      }
    }
    if (!pick) {
      faults.push_back({list.name, std::string("no answer left that starts with '") + letter +
                                       "', which the file's signature needs"});
      return false;
    }
    chosen[k] = *pick;
  }

  std::vector<ListAnswer> rest;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    if (i != chosen[0] && i != chosen[1]) rest.push_back(answers[i]);
  }
  std::vector<ListAnswer> placed;
  std::size_t next = 0;
  for (std::size_t slot = 0; slot < answers.size(); ++slot) {
    if (slot == static_cast<std::size_t>(SignatureEntries[0] - 1)) {
      placed.push_back(answers[chosen[0]]);
    } else if (slot == static_cast<std::size_t>(SignatureEntries[1] - 1)) {
      placed.push_back(answers[chosen[1]]);
    } else {
      placed.push_back(rest[next++]);
    }
  }
  answers = std::move(placed);
  return true;
}

bool IsHeading(std::string_view line) {
  const std::string upper = UpperText(line);
  return std::any_of(PuzzleTypes.begin(), PuzzleTypes.end(),
                     [&](PuzzleType t) { return UpperText(SectionHeading(t)) == upper; });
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
      const std::string where = "entry " + std::to_string(SignatureEntries[k]) + " of " +
                                std::string(SectionHeading(t)) + " must start with '" + letter + "'";
      if (line >= lines.Count()) {
        faults.push_back({name, "signature: the file ends before " + where});
        continue;
      }
      const std::string decoded = DecodeEntry(lines.Get(line));
      if (decoded.empty() || decoded.front() != letter) {
        faults.push_back({At(name, static_cast<std::size_t>(line) + 1), "signature: " + where});
      }
    }
  }
}

void CheckSections(const std::string& name, const LineList& lines, const TClueClass& clue, std::vector<Fault>& faults) {
  for (const PuzzleType t : PuzzleTypes) {
    const LineNumber start = clue.GetSectionStart(t);
    const LineNumber end = clue.SectionEnd(t);
    const std::string heading(SectionHeading(t));
    if (start < 0) {
      faults.push_back({name, "heading " + heading + " missing"});
      continue;
    }
    if (end < 0) continue;  // the next heading is reported missing
    if (end <= start) {
      faults.push_back({At(name, static_cast<std::size_t>(start) + 1),
                        "heading " + heading + " comes after " +
                            std::string(SectionHeading(PuzzleTypeFrom(Number(t) + 1))) + " on line " +
                            std::to_string(end + 1) + "; the sections must be in type order"});
      continue;
    }
    const LineNumber drawable = end - start - 2;
    if (drawable < 2) {
      faults.push_back(
          {At(name, static_cast<std::size_t>(start) + 1), heading + " has " + std::to_string(std::max(drawable, 0)) +
                                                              " entries that can be drawn; at least 2 are needed"});
    }
    for (LineNumber i = start + 1; i <= end - 2; ++i) {
      const std::string_view stored = lines.Get(i);
      const std::string where = At(name, static_cast<std::size_t>(i) + 1);
      if (IsHeading(stored)) {
        faults.push_back({where, "heading " + Printable(stored) + " appears again; the game reads it as an entry"});
        continue;
      }
      const std::string decoded = DecodeEntry(stored);
      if (auto fault = EntryFault(t, decoded)) {
        faults.push_back({where, "entry \"" + Printable(decoded) + "\": " + *fault});
      }
    }
    if (end - 1 > start && !lines.Get(end - 1).empty()) {
      faults.push_back({At(name, static_cast<std::size_t>(end)),
                        "the last line of " + heading + " is never drawn; it should be empty"});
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

BuildResult BuildPuzzleFile(const std::array<ListFile, TypeCount>& lists) {
  BuildResult result;
  std::array<std::vector<ListAnswer>, TypeCount> answers;
  for (std::size_t i = 0; i < PuzzleTypes.size(); ++i) {
    const int section = Number(PuzzleTypes[i]);
    answers[i] = ReadList(PuzzleTypes[i], lists[i], result.faults);
    if (section <= SignedSections) {
      PlaceSignature(section, lists[i], answers[i], result.faults);
    } else if (answers[i].size() < 2) {
      result.faults.push_back(
          {lists[i].name, std::to_string(answers[i].size()) + " answers; every section needs at least 2"});
    }
  }
  if (!result.faults.empty()) return result;

  std::string& out = result.puzzleFile;
  for (std::size_t i = 0; i < PuzzleTypes.size(); ++i) {
    out += SectionHeading(PuzzleTypes[i]);
    out += "\r\n";
    for (const ListAnswer& answer : answers[i]) {
      out += *EncodeEntry(answer.text);  // AnswerFault has made sure it can be stored
      out += "\r\n";
    }
    out += "\r\n";  // the never-drawn last line of the section
  }
  return result;
}

std::vector<Fault> CheckPuzzleFile(const std::string& name, std::string bytes) {
  std::vector<Fault> faults;
  LineList lines;
  try {
    lines.LoadFromText(std::move(bytes));
  } catch (const FileError& e) {
    faults.push_back({name, std::string("the game cannot load it: ") + e.what()});
    return faults;
  }
  for (const LineNumber line : lines.LongLines()) {
    faults.push_back(
        {At(name, static_cast<std::size_t>(line) + 1), "longer than 255 characters; the game drops the rest"});
  }
  IgnoreMessages noMessages;
  TClueClass clue(lines, noMessages);
  clue.BuildCatalogue();
  CheckSections(name, lines, clue, faults);
  if (!clue.CheckSignature()) {
    const std::size_t before = faults.size();
    CheckSignaturePlaces(name, lines, clue, faults);
    if (faults.size() == before) faults.push_back({name, "signature check fails"});
  }
  return faults;
}

std::string DumpPuzzleFile(std::string bytes) {
  LineList lines;
  lines.LoadFromText(std::move(bytes));
  IgnoreMessages noMessages;
  TClueClass clue(lines, noMessages);
  clue.BuildCatalogue();

  std::string out;
  for (const PuzzleType t : PuzzleTypes) {
    const LineNumber start = clue.GetSectionStart(t);
    out += SectionHeading(t);
    if (start < 0) {
      out += " (missing)\n";
      continue;
    }
    out += "\n";
    const LineNumber end = clue.SectionEnd(t) < 0 ? lines.Count() : clue.SectionEnd(t);
    for (LineNumber i = start + 1; i <= end - 2; ++i) {
      char number[16];
      std::snprintf(number, sizeof number, "%7d  ", static_cast<int>(i));
      out += number + Printable(DecodeEntry(lines.Get(i))) + "\n";
    }
  }
  return out;
}

}  // namespace kriv::krivdat
