// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/catalogue_check.h"

#include "base/translation.h"

#include <cstdint>
#include <cstring>

namespace kriv {
namespace {

// The longest rule of gettext's own table of languages is under 120 characters.
constexpr std::size_t LongestPluralRule = 256;

// A plural rule read as gettext's grammar reads it: the ternary lowest,
// then ||, &&, == and !=, the comparisons, + and -, *, / and %, and !; the
// numbers wrap as gettext's unsigned long does. A divisor must be a
// constant other than zero.
class PluralRule {
 public:
  // Holds a view only, so the text must outlive the parser. One object reads one rule, since the
  // position and the flags are not reset.
  explicit PluralRule(std::string_view text) : text_(text) {}

  enum class Verdict { Safe, Unreadable, DividesByZero };
  // Reading and evaluating happen in one pass: Next keeps one token of lookahead, and each grammar
  // level consumes its part and returns a Value. The rule must be used up: "n 2" leaves a number
  // after the ternary and is Unreadable.
  Verdict Read() {
    Next();
    static_cast<void>(Ternary());
    // Tested first, because a refused divisor also clears ok_ and would otherwise be reported as
    // Unreadable.
    if (dividesByZero_) return Verdict::DividesByZero;
    return ok_ && token_ == Token::End ? Verdict::Safe : Verdict::Unreadable;
  }

 private:
  enum class Token { End, Number, N, Not, Op, Question, Colon, Open, Close, Bad };
  enum class Op {
    Or,
    And,
    Equal,
    NotEqual,
    Less,
    Greater,
    LessOrEqual,
    GreaterOrEqual,
    Plus,
    Minus,
    Times,
    Divide,
    Remainder
  };
  // What is known of a subexpression. The number means something only while constant is true; for
  // anything that depends on n it is a placeholder, which Combine must not accept as a divisor.
  struct Value {
    bool constant = true;
    unsigned long number = 0;
  };

  // Moves to the next token, leaving its kind in token_, and the operator in op_ or the digits'
  // value in number_. Both are overwritten by later calls, so a caller that needs them must copy
  // them before it moves on.
  void Next() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
    if (at_ >= text_.size()) {
      token_ = Token::End;
      return;
    }
    const char c = text_[at_++];
    // Consumes the next character only if it matches, so in "n<2" the 2 is left for the next
    // token, while "<=" is taken whole.
    const auto followedBy = [this](char next) {
      if (at_ < text_.size() && text_[at_] == next) {
        ++at_;
        return true;
      }
      return false;
    };
    token_ = Token::Op;
    switch (c) {
      case ';':
      case '\n':
      case '\0':
        token_ = Token::End;
        break;
      case 'n':
        token_ = Token::N;
        break;
      case '?':
        token_ = Token::Question;
        break;
      case ':':
        token_ = Token::Colon;
        break;
      case '(':
        token_ = Token::Open;
        break;
      case ')':
        token_ = Token::Close;
        break;
      case '=':
        op_ = Op::Equal;
        // A single "=" is no operator here, and neither is a single "&" or "|". The op_ set just
        // before does no harm, since At looks at token_ first.
        if (!followedBy('=')) token_ = Token::Bad;
        break;
      case '!':
        if (followedBy('=')) {
          op_ = Op::NotEqual;
        } else {
          token_ = Token::Not;
        }
        break;
      case '&':
        op_ = Op::And;
        if (!followedBy('&')) token_ = Token::Bad;
        break;
      case '|':
        op_ = Op::Or;
        if (!followedBy('|')) token_ = Token::Bad;
        break;
      case '<':
        op_ = followedBy('=') ? Op::LessOrEqual : Op::Less;
        break;
      case '>':
        op_ = followedBy('=') ? Op::GreaterOrEqual : Op::Greater;
        break;
      case '+':
        op_ = Op::Plus;
        break;
      case '-':
        op_ = Op::Minus;
        break;
      case '*':
        op_ = Op::Times;
        break;
      case '/':
        op_ = Op::Divide;
        break;
      case '%':
        op_ = Op::Remainder;
        break;
      default:
        if (c >= '0' && c <= '9') {
          token_ = Token::Number;
          number_ = static_cast<unsigned long>(c - '0');
          while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
            // Builds the value digit by digit: "10" gives 1, then 1 * 10 + 0 = 10. The arithmetic
            // is unsigned, so a longer number wraps rather than overflowing.
            number_ = number_ * 10 + static_cast<unsigned long>(text_[at_++] - '0');
          }
        } else {
          token_ = Token::Bad;
        }
        break;
    }
  }

  bool At(std::initializer_list<Op> ops) const {
    if (token_ != Token::Op) return false;
    for (const Op op : ops) {
      if (op == op_) return true;
    }
    return false;
  }

  // Stops the parse from any depth: the Bad token matches no operator and no closing sign, and ok_
  // stays false, so the callers unwind without reading on.
  Value Fail() {
    ok_ = false;
    token_ = Token::Bad;
    return {};
  }

  // Comparisons and logical operators give 1 or 0, as in C, so their results can go on into sums:
  // (3 > 2) + 1 is 2.
  static unsigned long Apply(Op op, unsigned long a, unsigned long b) {
    switch (op) {
      case Op::Or:
        return (a != 0 || b != 0) ? 1 : 0;
      case Op::And:
        return (a != 0 && b != 0) ? 1 : 0;
      case Op::Equal:
        return a == b ? 1 : 0;
      case Op::NotEqual:
        return a != b ? 1 : 0;
      case Op::Less:
        return a < b ? 1 : 0;
      case Op::Greater:
        return a > b ? 1 : 0;
      case Op::LessOrEqual:
        return a <= b ? 1 : 0;
      case Op::GreaterOrEqual:
        return a >= b ? 1 : 0;
      case Op::Plus:
        return a + b;
      case Op::Minus:
        return a - b;
      case Op::Times:
        return a * b;
      case Op::Divide:
        // Combine turns a zero divisor away before it gets here; the test keeps this function
        // defined for every pair of numbers.
        return b == 0 ? 0 : a / b;
      case Op::Remainder:
        return b == 0 ? 0 : a % b;
    }
    return 0;
  }

  Value Combine(Op op, Value left, Value right) {
    // The divisor must be constant as well as other than zero: "n%10" passes, "n/(2-2)" is refused
    // for its value and "5%n" because n may be 0. The left side may be anything.
    if ((op == Op::Divide || op == Op::Remainder) && (!right.constant || right.number == 0)) {
      dividesByZero_ = true;
      return Fail();
    }
    // One side that depends on n makes the whole result depend on it, even where the value could
    // not vary, as in "n*0".
    return {left.constant && right.constant, Apply(op, left.number, right.number)};
  }

  // One level of left-associative operators, with `operand` reading the next tighter level.
  // "10-4-3" becomes (10-4)-3 = 3; in "7-2*3" the right operand comes back as 6, giving 1.
  template <typename Operand>
  Value Binary(std::initializer_list<Op> ops, Operand operand) {
    Value left = (this->*operand)();
    while (ok_ && At(ops)) {
      // Copied before Next, which replaces op_ when the right operand holds operators of its own.
      const Op op = op_;
      Next();
      left = Combine(op, left, (this->*operand)());
    }
    return left;
  }

  // Both branches are read and checked whichever the condition picks, so "1 ? 0 : n%0" is refused
  // too. The last branch is itself a ternary, so "n==1 ? 0 : n==2 ? 1 : 2" groups to the right.
  Value Ternary() {
    const Value condition = Or();
    if (!ok_ || token_ != Token::Question) return condition;
    Next();
    const Value then = Ternary();
    if (!ok_ || token_ != Token::Colon) return Fail();
    Next();
    const Value otherwise = Ternary();
    // All three parts must be constant, so a divisor such as (n ? 2 : 3) is refused although
    // neither branch is zero.
    const bool constant = condition.constant && then.constant && otherwise.constant;
    return {constant, condition.number != 0 ? then.number : otherwise.number};
  }
  Value Or() { return Binary({Op::Or}, &PluralRule::And); }
  Value And() { return Binary({Op::And}, &PluralRule::Equality); }
  Value Equality() { return Binary({Op::Equal, Op::NotEqual}, &PluralRule::Comparison); }
  Value Comparison() { return Binary({Op::Less, Op::Greater, Op::LessOrEqual, Op::GreaterOrEqual}, &PluralRule::Sum); }
  Value Sum() { return Binary({Op::Plus, Op::Minus}, &PluralRule::Product); }
  Value Product() { return Binary({Op::Times, Op::Divide, Op::Remainder}, &PluralRule::Unary); }
  // Recurses on itself so that "!!5" works: 5 becomes 0, then 1. Being below Product, "!n%10"
  // reads as (!n)%10.
  Value Unary() {
    if (token_ != Token::Not) return Primary();
    Next();
    const Value operand = Unary();
    return {operand.constant, operand.number == 0 ? 1UL : 0UL};
  }
  Value Primary() {
    switch (token_) {
      case Token::N:
        Next();
        return {false, 0};
      case Token::Number: {
        // Saved before Next, which may read another number into number_.
        const Value value{true, number_};
        Next();
        return value;
      }
      case Token::Open: {
        Next();
        const Value inner = Ternary();
        if (!ok_ || token_ != Token::Close) return Fail();
        Next();
        return inner;
      }
      case Token::End:
      case Token::Not:
      case Token::Op:
      case Token::Question:
      case Token::Colon:
      case Token::Close:
      case Token::Bad:
        break;
    }
    return Fail();
  }

  std::string_view text_;
  std::size_t at_ = 0;
  Token token_ = Token::End;
  Op op_ = Op::Or;
  unsigned long number_ = 0;
  bool ok_ = true;
  bool dividesByZero_ = false;
};

// The 32-bit words of a catalogue, in the byte order its magic number shows.
class MoFile {
 public:
  explicit MoFile(std::string_view bytes) : bytes_(bytes) {}
  static constexpr std::uint32_t Magic = 0x950412de;
  static constexpr std::uint32_t SwappedMagic = 0xde120495;

  // Must succeed before any other word is used: it settles swapped_ and makes sure the seven
  // header words, up to the one at 24, are there. The magic is read while swapped_ is still false,
  // so it shows whether the file's order differs from the machine's.
  bool ReadOrder() {
    if (bytes_.size() < HeaderSize) return false;
    const std::uint32_t magic = Word(0);
    if (magic == SwappedMagic) swapped_ = true;
    return magic == Magic || magic == SwappedMagic;
  }
  // Does no bounds check: the caller must have established that four bytes lie at `at`. The copy
  // through memcpy allows offsets that are not aligned.
  [[nodiscard]] std::uint32_t Word(std::uint64_t at) const {
    std::uint32_t word = 0;
    std::memcpy(&word, bytes_.data() + at, sizeof word);
    return swapped_ ? __builtin_bswap32(word) : word;
  }
  // Whether so many bytes from `at` lie inside the file.
  [[nodiscard]] bool Holds(std::uint64_t at, std::uint64_t length) const {
    // Subtracts instead of adding, so a huge length cannot wrap past the test. With 12 bytes, 3
    // from 10 fails as 3 > 2, and 0 from 12 passes.
    return at <= bytes_.size() && length <= bytes_.size() - at;
  }
  // String `index` of the table at `table`, up to its first NUL, as gettext
  // compares it; nothing when it does not lie whole in the file with its NUL.
  [[nodiscard]] std::optional<std::string_view> String(std::uint64_t table, std::uint64_t index) const {
    // Each table entry is two words, length then offset: with the table at 28, entry 1 has them at
    // 36 and 40. The caller checks the table itself beforehand. Adding 1 to the length cannot
    // wrap, as it is held in 64 bits.
    const std::uint64_t length = Word(table + index * 8);
    const std::uint64_t offset = Word(table + index * 8 + 4);
    if (!Holds(offset, length + 1) || bytes_[offset + length] != '\0') return std::nullopt;
    const std::string_view whole = bytes_.substr(offset, length);
    return whole.substr(0, whole.find('\0'));
  }

  static constexpr std::size_t HeaderSize = 28;

 private:
  std::string_view bytes_;
  bool swapped_ = false;
};

// Trial division up to the square root: 9 fails at 3, and 7 passes once 3 * 3 exceeds it. The size
// comes from a 32-bit word, so the loop ends by 65536.
bool IsPrime(std::uint64_t n) {
  if (n < 2) return false;
  for (std::uint64_t d = 2; d * d <= n; ++d) {
    if (n % d == 0) return false;
  }
  return true;
}

}  // namespace

// The cut comes before the length test, so header text after the rule does not count. The explicit
// 3 keeps the NUL among the stop characters. The length limit also bounds how deep nested
// parentheses can make the parser recurse. An empty rule is refused as unreadable.
std::optional<std::string> PluralRuleFault(std::string_view rule) {
  rule = rule.substr(0, rule.find_first_of(std::string_view(";\n\0", 3)));
  if (rule.size() > LongestPluralRule) return Tr("its plural rule is not one the game can check");
  switch (PluralRule(rule).Read()) {
    case PluralRule::Verdict::Safe:
      return std::nullopt;
    case PluralRule::Verdict::Unreadable:
      return Tr("its plural rule is not one the game can check");
    case PluralRule::Verdict::DividesByZero:
      return Tr("its plural rule may divide by zero");
  }
  return Tr("its plural rule is not one the game can check");
}

// Works from the outside in: header, extent of both string tables, each string, hash table, then
// the plural rule. Each step relies on the bounds the one before has proved. A catalogue with no
// strings passes the string checks and has no header.
std::optional<std::string> CatalogueFault(std::string_view bytes) {
  MoFile file(bytes);
  if (!file.ReadOrder()) return Tr("not a gettext catalogue");
  // Revision 0 only: the later one's strings are put together from parts,
  // which the header could hide among.
  if (file.Word(4) != 0) return Tr("not a gettext catalogue");
  // Held in 64 bits, so the products with 8 and 4 below cannot wrap, whatever 32-bit values the
  // file gives.
  const std::uint64_t count = file.Word(8);
  const std::uint64_t originals = file.Word(12);
  const std::uint64_t translations = file.Word(16);
  const std::uint64_t hashSize = file.Word(20);
  const std::uint64_t hashTable = file.Word(24);
  const std::string damaged = Tr("a damaged catalogue");
  if (!file.Holds(originals, count * 8) || !file.Holds(translations, count * 8)) return damaged;
  std::string_view previous;
  std::optional<std::string_view> header;
  for (std::uint64_t i = 0; i < count; ++i) {
    const auto original = file.String(originals, i);
    const auto translation = file.String(translations, i);
    if (!original || !translation) return damaged;
    // gettext looks texts up by halving this table: they must be in order,
    // and none twice, so the header is the first or none at all.
    if (i > 0 && !(previous < *original)) return damaged;
    previous = *original;
    if (i == 0 && original->empty()) header = translation;
  }
  // gettext uses the hash table once it has more than two places; a search
  // ends only at an empty place, which a prime size always reaches.
  if (hashSize > 2) {
    // The extent is tested first, so the entries read below lie inside the file and IsPrime sees
    // no size the file could not hold.
    if (!file.Holds(hashTable, hashSize * 4) || !IsPrime(hashSize)) return damaged;
    bool empty = false;
    for (std::uint64_t i = 0; i < hashSize; ++i) {
      const std::uint32_t entry = file.Word(hashTable + i * 4);
      // Zero marks an empty place and other entries number the strings from 1: with 3 strings, 3
      // is the last one and 4 is refused.
      if (entry > count) return damaged;
      empty = empty || entry == 0;
    }
    if (!empty) return damaged;
  }
  // gettext takes the first "plural=" anywhere in the header.
  if (header) {
    // In "nplurals=2; plural=n != 1;" the first word does not match, because an "s" comes before
    // its "=". The 7 skips "plural=" itself. A header without a rule is accepted.
    if (const std::size_t at = header->find("plural="); at != std::string_view::npos) {
      if (auto fault = PluralRuleFault(header->substr(at + 7))) return fault;
    }
  }
  return std::nullopt;
}

}  // namespace kriv
