/*
 * Turns a decoded ObjectProgram into text: the header figures first, then one table row per
 * parsing line, then the elements in code order under a heading for their line.
 * FormatObjectProgram drives it all. Each element goes through RawBytes for its hex column and
 * DescribeElement for its meaning, which in turn asks CallName about built-in calls. The program
 * is indexed without further checks, so it must have the table sizes and element offsets that
 * ReadObjectProgram establishes.
 */
#include "codegen/object_listing.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <map>

#include "codegen/elements.h"
#include "language/keyword_table.h"

namespace zepbc::codegen {

namespace {

std::string N(std::size_t number) { return std::to_string(number); }

// Right-aligned in `width` columns.
std::string Column(const std::string& text, std::size_t width) {
  // Text that fills or exceeds the column comes back whole, never cut. The test also keeps the
  // unsigned subtraction from wrapping round. "42" in 6 columns gets four spaces in front.
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Built-in codes that are no keyword of their own: the assignments DATE = and TIME =, the
// forms of the statements chosen by the word after them, and ON with a selector.
struct CallNameRow {
  int code;
  const char* name;
};
constexpr CallNameRow kCompoundCalls[] = {
    {149, "DATE ="},           {150, "TIME ="},
    {156, "STOP BEEP"},        {158, "ON ERROR"},
    {159, "OFF ERROR"},        {160, "ON COM"},
    {161, "OFF COM"},          {162, "ON KEY"},
    {163, "OFF KEY"},          {164, "ON READER"},
    {165, "OFF READER"},       {166, "ON TIMER"},
    {167, "OFF TIMER"},        {168, "ON HOUR_SHARP"},
    {169, "OFF HOUR_SHARP"},   {170, "ON MINUTE_SHARP"},
    {171, "OFF MINUTE_SHARP"}, {172, "ON DIGIN"},  // also ON POWER_ON, with no argument
    {173, "OFF DIGIN"},        {175, "ON ENQUIRY"},
    {176, "OFF ENQUIRY"},      {177, "ON NET"},
    {178, "OFF NET"},          {179, "OFF ALL"},
    {180, "ON ... GOSUB"},     {181, "ON ... GOTO"},
    {192, "START NET"},        {193, "STOP NET"},
    {200, "ENABLE READER"},    {201, "DISABLE READER"},
    {203, "ENABLE KBD"},       {204, "DISABLE KBD"},
    {205, "ENABLE PSEUDO_KBD"}, {206, "DISABLE PSEUDO_KBD"},
    {235, "ENABLE DOWNLOAD"},  {236, "DISABLE DOWNLOAD"},
    {250, "ON ESC"},           {251, "OFF ESC"},
    {294, "ON TCPIP"},         {295, "OFF TCPIP"},
    {297, "START TCPIP"},      {298, "STOP TCPIP"},
    {353, "ON TOUCHSCREEN"},   {354, "OFF TOUCHSCREEN"},
};

}  // namespace

std::string CallName(int code) {
  // The compound forms are searched first, so a row here wins over whatever keyword KeywordName
  // might give for the same code.
  for (const CallNameRow& row : kCompoundCalls) {
    if (row.code == code) return row.name;
  }
  // An empty name is how a code without a keyword shows itself here.
  const std::string_view name = language::KeywordName(code);
  return name.empty() ? "?" : std::string(name);
}

namespace {

std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  // Read as unsigned char so that a byte from 0x80 up reaches the %02X below as a small positive
  // number: 0xE9 becomes \xE9. A negative char would be widened to eight hex digits.
  for (unsigned char c : text) {
    if (c == '\r') {
      quoted += "\\r";
    } else if (c == '\n') {
      quoted += "\\n";
    } else if (c == '"' || c == '\\') {
      // The backslash is escaped as well as the quote, so a real backslash in the text cannot be
      // mistaken for the start of an escape.
      quoted += '\\';
      quoted += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      // An escape takes four characters and the terminator, so it fits.
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", c);
      quoted += escape;
    } else {
      quoted += static_cast<char>(c);
    }
  }
  return quoted + "\"";
}

// The element's bytes, at most six of them.
std::string RawBytes(const DecodedElement& element, const std::vector<std::uint8_t>& code) {
  std::string text;
  // Six bytes make 17 characters, and the " .." mark of a longer element brings that to 20, the
  // width FormatObjectProgram pads this column to. Changing the limit means changing that width
  // too.
  const std::size_t shown = std::min<std::size_t>(element.size, 6);
  for (std::size_t i = 0; i < shown; ++i) {
    char pair[4];
    std::snprintf(pair, sizeof pair, "%02X", code[element.offset + i]);
    if (i > 0) text += ' ';
    text += pair;
  }
  if (shown < element.size) text += " ..";
  return text;
}

std::string RealText(std::uint32_t bits) {
  char text[32];
  // The operand holds the bits of a float, not a number to convert: 0x3F800000 prints as 1. %g
  // keeps six significant digits, so the listing may round the constant.
  std::snprintf(text, sizeof text, "%g", static_cast<double>(std::bit_cast<float>(bits)));
  return text;
}

}  // namespace

std::string DescribeElement(const DecodedElement& element) {
  const auto tagChar = std::string(1, static_cast<char>(element.tag));
  switch (element.kind) {
    case ElementKind::kLineEnd:
      return "LineEnd";
    case ElementKind::kVarRef:
      return "VarRef " + tagChar + " slot " + N(element.operand);
    case ElementKind::kArrayRef: {
      std::string text = "ArrayRef " + tagChar + " slot " + N(element.operand) + " (" + N(element.lower1) + " TO " +
                         N(element.upper1);
      // The second pair of bounds is decoded for two dimensions only; with one dimension those
      // fields are still 0 and would mislead.
      if (element.dims == 2) text += ", " + N(element.lower2) + " TO " + N(element.upper2);
      return text + ")";
    }
    case ElementKind::kIntConst:
      return "IntConst " + N(element.operand);
    case ElementKind::kLongConst:
      return "LongConst " + N(element.operand);
    case ElementKind::kRealConst:
      return "RealConst " + RealText(element.operand);
    case ElementKind::kStrConst:
      return "StrConst " + Quoted(element.text);
    case ElementKind::kJump:
      return "Jump line " + N(element.operand);
    case ElementKind::kJumpIfFalse:
      return "JumpIfFalse line " + N(element.operand);
    case ElementKind::kCallSub:
      return "CallSub line " + N(element.operand);
    case ElementKind::kBuiltinCall:
      // The number is printed next to the name so that a call listed as "?" can still be
      // identified.
      return "Call " + CallName(static_cast<int>(element.operand)) + " (" + N(element.operand) + ") args " +
             N(element.argByte);
    case ElementKind::kOperator: {
      // The row is tested before each use, so a tag without an operator row prints "?" and no
      // arity.
      const std::optional<OperatorRow> row = FindOperator(element.tag);
      std::string text = "Operator " + std::string(row ? row->source : "?");
      if (row && row->operands == 1) text += " (unary)";
      return text;
    }
  }
  // Reached only when kind holds a value outside the enumeration, since each enumerator returns
  // above.
  return "?";
}

std::string FormatObjectProgram(const ObjectProgram& program) {
  std::string out;
  out += "intSlots " + N(program.slots.intSlots) + ", longSlots " + N(program.slots.longSlots) + ", realSlots " +
         N(program.slots.realSlots) + ", stringSlots " + N(program.slots.stringSlots) + "\n";
  out += "lineBlocks " + N(static_cast<std::size_t>(program.lineBlocks)) + " (" +
         N(program.layout.lineStartEntries) + " line starts, " + N(program.layout.sourceLineEntries) +
         " source lines), codeBlocks " + N(static_cast<std::size_t>(program.codeBlocks)) + "\n";
  // Widened before multiplying. The fill is an unsigned difference, so it relies on codeLength not
  // exceeding the code area, which the reader's element size checks ensure.
  const std::size_t codeArea = static_cast<std::size_t>(program.codeBlocks) * kCodeBlockBytes;
  out += "header " + N(program.layout.codeOffset) + " bytes, code " + N(program.codeLength) + " bytes, fill " +
         N(codeArea - program.codeLength) + " bytes\n";
  const auto lastLine = static_cast<std::size_t>(program.lastParsingLine);
  out += "parsing lines " + N(lastLine) + "\n\n";

  out += "  line   start  source\n";
  for (std::size_t line = 1; line <= lastLine; ++line) {
    out += Column(N(line), 6) + Column(N(program.lineStarts[line]), 8) + Column(N(program.sourceLines[line]), 8) + "\n";
  }

  // Elements by parsing line: a new line begins at each recorded start and with each THEN part.
  struct LineHead {
    std::size_t line;
    bool thenPart;
  };
  std::map<std::size_t, LineHead> lineAt;
  for (std::size_t line = lastLine; line >= 1; --line) {
    if (line == 1 || program.lineStarts[line] != 0) lineAt[program.lineStarts[line]] = {line, false};
  }
  for (const ThenPartLine& then : program.thenParts) {
    lineAt.emplace(then.offset, LineHead{static_cast<std::size_t>(then.line), true});
  }
  for (const DecodedElement& element : program.elements) {
    // A heading is printed only on an exact match, so a start that falls inside an element gets
    // none.
    const auto starts = lineAt.find(element.offset);
    if (starts != lineAt.end()) {
      const auto [line, thenPart] = starts->second;
      const std::uint16_t source = program.sourceLines[line];
      out += "\nparsing line " + N(line) + " (" + (thenPart ? "THEN part, " : "") +
             (source != 0 ? "source line " + N(source) : "no line end") + ")\n";
    }
    std::string raw = RawBytes(element, program.code);
    // Pads short elements but never shortens one, because resize would otherwise cut the text.
    raw.resize(std::max<std::size_t>(raw.size(), 20), ' ');
    out += Column(N(element.offset), 8) + "  " + raw + "  " + DescribeElement(element) + "\n";
  }
  return out;
}

}  // namespace zepbc::codegen
