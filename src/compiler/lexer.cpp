#include "compiler/lexer.h"

#include <bit>
#include <cstdlib>
#include <limits>

#include "compiler/char_classes.h"
#include "compiler/messages.h"
#include "language/keyword_table.h"

namespace zepbc::compiler {

namespace token = language::token;
using language::Token;
using language::TokenCode;
using language::VariableType;

namespace {

constexpr std::uint8_t kLf = 0x0A;
constexpr std::uint8_t kCr = 0x0D;
constexpr std::uint8_t kFf = 0xFF;

constexpr std::uint8_t Upper(std::uint8_t byte) {
  return (byte >= 'a' && byte <= 'z') ? static_cast<std::uint8_t>(byte - 'a' + 'A') : byte;
}

bool AtFileEnd(const std::uint8_t* p) { return p[0] == kFf && p[1] == kFf; }

// The scalar variable code of a type; arrays are 4 codes higher.
constexpr TokenCode kVariableCode[] = {token::kIntegerVariable, token::kLongVariable,
                                       token::kRealVariable, token::kStringVariable};

}  // namespace

void LexemeTape::AddName(std::string_view name, NameEnd end) {
  Push({Kind::kName, end, 0, static_cast<std::int32_t>(names_.size()), {}});
  names_.append(name);
  names_.push_back('\0');
}

std::string_view LexemeTape::NameOf(const Lexeme& lexeme) const {
  return std::string_view(names_.data() + lexeme.value);  // up to its NUL
}

void Lexer::StartPass(LexerSource source) {
  source_ = source;
  if (source_ == LexerSource::kReadAndKeep) tape_.Clear();
  replayAt_ = 0;
  cursor_ = reader_.Line();
  lineStart_ = true;
  stringCount_ = 0;
}

std::int32_t Lexer::ColumnAt(const std::uint8_t* at) const {
  return static_cast<std::int32_t>(at - reader_.Line()) + 1;
}

std::optional<ColumnRange> Lexer::TokenColumns() const {
  if (tokenFirst_ == 0) return std::nullopt;
  return ColumnRange{tokenFirst_, tokenEnd_ != 0 ? tokenEnd_ : ColumnAt(cursor_)};
}

// A line's end stands where its text ends: on the CR of a CR LF pair, else on the LF (or
// the end of the file).
void Lexer::MarkLineEndColumns() {
  const std::uint8_t* end = cursor_;
  if (end > reader_.Line() && end[-1] == kCr) --end;
  tokenFirst_ = tokenEnd_ = ColumnAt(end);
}

Token Lexer::Finish(TokenCode code, std::int32_t value) {
  if (tokenFirst_ != 0 && tokenEnd_ == 0) {
    // An operator's lookahead skips blanks that are not part of it; the token's first byte
    // stays its own.
    const std::uint8_t* const line = reader_.Line();
    const std::uint8_t* const pastFirst = line + tokenFirst_;
    const std::uint8_t* end = cursor_;
    while (end > pastFirst && ClassOf(end[-1]) == kBlank) --end;
    tokenEnd_ = static_cast<std::int32_t>(end - line) + 1;
  }
  lastCode_ = code;
  lastValue_ = value;
  return {code, value};
}

void Lexer::SkipToLineEnd() {
  if (source_ == LexerSource::kReplay) {
    for (; replayAt_ < tape_.size(); ++replayAt_) {
      const LexemeTape::Lexeme& next = tape_[replayAt_];
      if (next.kind == LexemeTape::Kind::kFixed && language::IsLineEnd(next.code)) break;
    }
    return;
  }
  while (*cursor_ != kLf && !AtFileEnd(cursor_)) ++cursor_;
}

Token Lexer::NextToken() {
  if (source_ == LexerSource::kReplay) return ReplayToken();
  replayKind_ = LexemeTape::Kind::kFixed;
  const Token next = ReadToken();
  if (source_ == LexerSource::kReadAndKeep) {
    const LexemeTape::Columns columns{static_cast<std::int16_t>(tokenFirst_), static_cast<std::int16_t>(tokenEnd_)};
    // Names are on the tape already, with their text.
    if (replayKind_ == LexemeTape::Kind::kName) {
      tape_.SetLastColumns(columns);
    } else {
      tape_.Add(replayKind_, next, columns);
    }
  }
  return next;
}

Token Lexer::ReplayToken() {
  using Kind = LexemeTape::Kind;
  if (replayAt_ == tape_.size()) return Finish(token::kEndOfFile, 0);
  const LexemeTape::Lexeme& lexeme = tape_[replayAt_++];
  // Known before the token is decided: a pass-2 error reported meanwhile names them.
  tokenFirst_ = lexeme.columns.first;
  tokenEnd_ = lexeme.columns.end;
  switch (lexeme.kind) {
    case Kind::kFixed:
      return Finish(lexeme.code, lexeme.value);
    case Kind::kExtendedKeyword:
      state_.extendedCode = true;
      return Finish(lexeme.code, lexeme.value);
    case Kind::kName:
      return NameToken(lexeme.nameEnd, tape_.NameOf(lexeme));
    case Kind::kNumber:
      return IntegerToken(lexeme.value);
    case Kind::kMinus:
      return MinusToken();
    case Kind::kString:
      return StringToken({});
  }
  return Finish(token::kInvalid, 0);
}

Token Lexer::ReadToken() {
  lastValue_ = 0;
  tokenFirst_ = tokenEnd_ = 0;
  if (lineStart_) {
    lineStart_ = false;
    // The reader kept only the terminator of an overlong line.
    if (reader_.LineTooLong()) diagnostics_.ReportLexError(message::kLineTooLong);
  }
  std::uint8_t byte = *cursor_++;
  while (ClassOf(byte) == kBlank) byte = *cursor_++;
  // An overlong line holds only its terminator: nothing of it has a column.
  if (!reader_.LineTooLong()) tokenFirst_ = ColumnAt(cursor_ - 1);
  switch (ClassOf(byte)) {
    case kLineFeedClass:
      --cursor_;
      return LineFeed();
    case kFileEndClass:
      --cursor_;  // every later read yields the end of the file again
      if (tokenFirst_ != 0) MarkLineEndColumns();
      return Finish(token::kEndOfFile, 0);
    case kLetter:
      return Word(byte);
    case kDigit:
      return Number(byte);
    case kOperatorChar:
      return Operator(byte);
    case kPunctuation:
      return Punctuation(byte);
    default:
      while (ClassOf(*cursor_) == kInvalid) ++cursor_;
      return Finish(token::kInvalid, 0);
  }
}

// Called with the cursor on the line feed.
Token Lexer::LineFeed() {
  if (!reader_.LineTooLong()) MarkLineEndColumns();
  reader_.NextLine();
  cursor_ = reader_.Line();
  lineStart_ = true;
  return Finish(token::kEndOfLine, 0);
}

Token Lexer::Word(std::uint8_t first) {
  // Read, upper-cased and hashed in one go: the keyword table and the symbol tables share
  // the hash.
  std::uint32_t hash = language::NameHashStep(language::kNameHashSeed, Upper(first));
  wordText_[0] = static_cast<char>(Upper(first));
  std::size_t length = 1;
  for (; IsIdentifierChar(*cursor_); ++cursor_, ++length) {
    const std::uint8_t upper = Upper(*cursor_);
    wordText_[length] = static_cast<char>(upper);
    hash = language::NameHashStep(hash, upper);
  }
  word_ = language::HashedName(std::string_view(wordText_.data(), length), hash);
  if (const language::KeywordRow* row = language::FindKeyword(word_, state_.target)) {
    if (row->dollar == language::kDollar && *cursor_ == '$') ++cursor_;
    if (row->set == language::kExtended) {
      state_.extendedCode = true;
      replayKind_ = LexemeTape::Kind::kExtendedKeyword;
    }
    return Keyword(row->code);
  }
  return Name();
}

Token Lexer::Keyword(TokenCode code) {
  if (code != token::kRem) return Finish(code, 0);
  while (*cursor_ != kLf && *cursor_ != kFf) ++cursor_;
  if (*cursor_ == kFf) return Finish(token::kEndOfFile, 0);
  return LineFeed();
}

bool Lexer::LabelRuleApplies() const {
  const TokenCode previous = state_.currentToken;
  return previous == token::kGoto || previous == token::kGosub || previous == token::kReturn ||
         state_.labelListMode;
}

Token Lexer::Name() {
  using NameEnd = LexemeTape::NameEnd;
  NameEnd end = NameEnd::kNone;
  switch (*cursor_) {
    case '%':
      end = NameEnd::kInteger;
      break;
    case '&':
      end = NameEnd::kLong;
      break;
    case '!':
      end = NameEnd::kReal;
      break;
    case '$':
      end = NameEnd::kString;
      break;
    case ':':
      end = NameEnd::kColon;  // taken with the name whatever the name turns out to be
      break;
    default:
      break;
  }
  if (end != NameEnd::kNone) ++cursor_;
  replayKind_ = LexemeTape::Kind::kName;
  if (source_ == LexerSource::kReadAndKeep) tape_.AddName(word_.text, end);
  return NameToken(end, word_);
}

// What a name is depends on the token before it and on the pass, so a replayed name is
// decided here again.
Token Lexer::NameToken(LexemeTape::NameEnd end, language::HashedName name) {
  using NameEnd = LexemeTape::NameEnd;
  switch (end) {
    case NameEnd::kInteger:
      return Variable(VariableType::kInteger, name);
    case NameEnd::kLong:
      return Variable(VariableType::kLong, name);
    case NameEnd::kReal:
      return Variable(VariableType::kReal, name);
    case NameEnd::kString:
      return Variable(VariableType::kString, name);
    case NameEnd::kColon:
    case NameEnd::kNone:
      break;
  }
  if (LabelRuleApplies()) return LabelReference(name);
  if (end == NameEnd::kColon) return LabelDefinition(name);
  if (state_.currentToken == token::kSub) return LabelDefinition(name);
  return Variable(VariableType::kInteger, name);
}

Token Lexer::Variable(VariableType type, language::HashedName name) {
  language::VariableTable& table = tables_.Variables(type);
  const TokenCode scalar = kVariableCode[static_cast<int>(type)];
  if (const auto found = table.Find(name)) {
    const language::VariableRecord* record = table.Record(*found);
    const bool isArray = record != nullptr && record->dims > 0;
    if (isArray) state_.dimsOfLastArray = record->dims;
    if (state_.InPass2()) table.AssignSlot(*found);
    return Finish(isArray ? scalar + 4 : scalar, *found);
  }
  const std::int32_t index = table.Add(name, state_.dimInProgress ? 1 : 0);
  if (state_.InPass1() && !table.StorageFits()) {
    // Arrays declared earlier leave this variable no slot its type's numbers reach.
    diagnostics_.ReportLexError(message::kArrayTooLarge);
    SkipToLineEnd();
  }
  return Finish(scalar, index);
}

Token Lexer::LabelReference(language::HashedName name) {
  std::int32_t line = state_.parsingLine;
  if (state_.InPass2()) {
    if (const auto found = tables_.labels.Find(name)) {
      line = *found;
    } else {
      diagnostics_.ReportPass2Error(message::kLabelMissing);
    }
  }
  return Finish(token::kLabel, line);
}

Token Lexer::LabelDefinition(language::HashedName name) {
  const auto found = tables_.labels.Find(name);
  if (state_.InPass2()) return Finish(token::kLabel, found.value_or(state_.parsingLine));
  if (found) {
    diagnostics_.ReportLexError(message::kLabelDuplicated);
    SkipToLineEnd();
    return Finish(token::kLabel, *found);
  }
  tables_.labels.Define(name, state_.parsingLine);
  return Finish(token::kLabel, state_.parsingLine);
}

Token Lexer::Number(std::uint8_t first) {
  const std::uint8_t* start = cursor_ - 1;
  std::int64_t value = first - '0';
  bool tooLarge = false;
  while (ClassOf(*cursor_) == kDigit) {
    value = value * 10 + (*cursor_++ - '0');
    if (value > std::numeric_limits<std::int32_t>::max()) {
      tooLarge = true;
      value = std::numeric_limits<std::int32_t>::max();
    }
  }
  if (*cursor_ == '.') {
    ++cursor_;
    while (ClassOf(*cursor_) == kDigit) ++cursor_;
    // Only a real needs its text: strtod wants it NUL-terminated.
    text_.assign(reinterpret_cast<const char*>(start), static_cast<std::size_t>(cursor_ - start));
    const auto single = static_cast<float>(std::strtod(text_.c_str(), nullptr));
    return Finish(token::kRealConstant, static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(single)));
  }
  const auto number = static_cast<std::int32_t>(value);
  if (tooLarge) {
    // A silent wrap would compile a different number.
    diagnostics_.ReportLexError(message::kNumberTooLarge);
    SkipToLineEnd();
  }
  replayKind_ = LexemeTape::Kind::kNumber;
  return IntegerToken(number);
}

// An integer is a label after GOTO, GOSUB and RETURN and in label lists.
Token Lexer::IntegerToken(std::int32_t number) {
  if (LabelRuleApplies()) {
    std::int32_t target = number;
    if (state_.InPass2()) {
      if (const auto line = tables_.lineLabels.FirstLineWith(number, state_.pass1ParsingLines)) {
        target = *line;
      } else {
        diagnostics_.ReportPass2Error(message::kLineLabelMissing);
      }
    }
    return Finish(token::kLabel, target);
  }
  return Finish(number <= 0x7FFF ? token::kIntegerConstant : token::kLongConstant, number);
}

Token Lexer::Operator(std::uint8_t first) {
  while (ClassOf(*cursor_) == kBlank) ++cursor_;
  switch (first) {
    case '-':
      replayKind_ = LexemeTape::Kind::kMinus;
      return MinusToken();
    case '<':
      if (*cursor_ == '>') return ++cursor_, Finish(token::kNotEqual, 0);
      if (*cursor_ == '=') return ++cursor_, Finish(token::kLessEqual, 0);
      return Finish(token::kLess, 0);
    case '>':
      if (*cursor_ == '<') return ++cursor_, Finish(token::kNotEqual, 0);
      if (*cursor_ == '=') return ++cursor_, Finish(token::kGreaterEqual, 0);
      return Finish(token::kGreater, 0);
    default:
      return Finish(first, 0);  // "*", "+", "/", "=", "\", "^" are their own codes
  }
}

// A minus after an operand is binary, elsewhere unary.
Token Lexer::MinusToken() {
  const bool afterOperand = lastCode_ == token::kCloseParen ||
                            (lastCode_ >= token::kIntegerVariable && lastCode_ <= token::kStringConstant);
  return Finish(afterOperand ? token::kMinus : token::kUnaryMinus, 0);
}

Token Lexer::Punctuation(std::uint8_t first) {
  if (first == '\'') return Comment();
  if (first == '"') return StringConstant();
  return Finish(first, 0);
}

Token Lexer::Comment() {
  while (*cursor_ != kLf && !AtFileEnd(cursor_)) ++cursor_;
  if (*cursor_ != kLf) return Finish(token::kEndOfFile, 0);
  return LineFeed();
}

Token Lexer::StringConstant() {
  const std::uint8_t* end = cursor_;
  // A lone line feed ends the line too: the buffer holds nothing valid behind it. It is
  // tested before the CR LF pair, which would look one byte past a full line buffer.
  while (*end != '"' && *end != kLf && !(end[0] == kCr && end[1] == kLf) && !AtFileEnd(end)) ++end;
  if (*end != '"') {
    cursor_ = end;
    return Finish(token::kInvalid, 0);
  }
  const std::string_view text(reinterpret_cast<const char*>(cursor_),
                              static_cast<std::size_t>(end - cursor_));
  cursor_ = end + 1;
  replayKind_ = LexemeTape::Kind::kString;
  const Token constant = StringToken(text);
  if (text.size() > language::kStringConstantLengthLimit) {
    // Its length is one byte in the object program.
    diagnostics_.ReportLexError(message::kStringTooLong);
    SkipToLineEnd();
  }
  return constant;
}

// Pass 1 stores the text; pass 2 only counts, repeating pass 1's indices.
Token Lexer::StringToken(std::string_view text) {
  std::int32_t index = stringCount_++;
  if (state_.InPass1()) index = tables_.strings.Add(text);
  return Finish(token::kStringConstant, index);
}

}  // namespace zepbc::compiler
