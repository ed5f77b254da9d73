/*
 * Carries out the built-in functions and statements of a program running in the simulator. The
 * table kBuiltins ties a call code to a handler; FindBuiltin looks the row up, and the handler
 * gets the simulated Devices and the call's arguments as a CallArgs. A handler answers with a
 * Value when it is a function and with nullopt when it is a statement. Arguments are checked as
 * they are read: CallArgs and the handlers stop the call by throwing a RuntimeError through Fail.
 * What must outlast a call, such as the clock offset, the print precision, the waiting keys, the
 * screen and the files, lives in Devices.
 */
#include "simulator/builtins.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "compiler/builtins/builtins.h"
#include "simulator/messages.h"

namespace zepbc::simulator {

namespace {

// Being noreturn, it can end a branch of a function that returns a value, and the code after a
// failed check can rely on that check.
[[noreturn]] void Fail(std::string_view message) { throw RuntimeError{std::string(message)}; }

// WholeValue gives nothing for a number no whole-number type of the simulator can hold; that case
// becomes "Overflow" here, so handlers can pass 64-bit counts without checking them first.
Value Number(std::int64_t value) {
  std::optional<Value> whole = WholeValue(value);
  if (!whole) Fail(messages::kOverflow);
  return *whole;
}

// For texts whose length a handler does not control, such as records and scans. Handlers that only
// shorten an argument return their string directly, since it cannot become longer than what came
// in.
Value Text(std::string text) {
  if (text.size() > kMaxStringLength) Fail(messages::kStringTooLong);
  return text;
}

// A count of characters or a position from a program: negative counts are refused, as a
// terminal could not give them any meaning.
std::size_t Count(const CallArgs& args, std::size_t index) {
  // Whole rounds first, so -0.4 becomes 0 and is accepted while -0.5 becomes -1 and is refused.
  const std::int32_t count = args.Whole(index);
  // This must come before the cast: as a size_t, -1 would be a huge count, and LEFT or RIGHT would
  // then return the whole text.
  if (count < 0) Fail(messages::kIllegalArgument);
  return static_cast<std::size_t>(count);
}

std::string ArgList(const CallArgs& args) {
  std::string list;
  for (std::size_t i = 0; i < args.size(); ++i) list += (i ? ", " : "") + FormatValue(args.at(i));
  return list;
}

// Log entries look like a call, for example BEEP(440, 2), with empty parentheses when there are no
// arguments. Once the log holds kMaxDeviceLogEntries the call still succeeds but leaves no entry,
// so a program beeping in a loop cannot grow the log without bound.
std::optional<Value> Record(Devices& devices, std::string_view name, const CallArgs& args) {
  if (devices.deviceLog.size() >= kMaxDeviceLogEntries) return std::nullopt;
  devices.deviceLog.push_back(std::string(name) + "(" + ArgList(args) + ")");
  return std::nullopt;
}

// --- Computed: numbers -------------------------------------------------------------------

// Of the argument's type: the smallest integer (and the smallest long) has no positive
// counterpart in its type, so its absolute value is "Overflow" like any result beyond it.
std::optional<Value> Abs(Devices&, const CallArgs& args) {
  const Value& value = args.at(0);
  if (IsReal(value)) return std::fabs(std::get<float>(value));
  // Called for its check alone: a text gives "Type mismatch" here, before AsDouble is asked for
  // its number.
  args.Number(0);
  // Worked out in 64 bits, where the magnitude of the smallest long, 2147483648, still fits and
  // can be compared with the limit.
  const std::int64_t magnitude = std::llabs(static_cast<long long>(AsDouble(value)));
  if (std::holds_alternative<std::int16_t>(value)) {
    // For an integer of -32768 the magnitude is 32768, one above INT16_MAX, so it overflows
    // instead of turning into a long.
    if (magnitude > INT16_MAX) Fail(messages::kOverflow);
    return static_cast<std::int16_t>(magnitude);
  }
  if (magnitude > INT32_MAX) Fail(messages::kOverflow);
  return static_cast<std::int32_t>(magnitude);
}

std::optional<Value> Sgn(Devices&, const CallArgs& args) {
  const double value = args.Number(0);
  return static_cast<std::int16_t>(value > 0 ? 1 : value < 0 ? -1 : 0);
}

// INT: the largest whole number not above the value; whole numbers stay as they are.
std::optional<Value> Int(Devices&, const CallArgs& args) {
  const Value& value = args.at(0);
  // The result is dropped; the call refuses a text, which would otherwise be returned unchanged by
  // the next line.
  args.Number(0);
  if (!IsReal(value)) return value;
  // Rounds down and not towards zero: 2.5 gives 2, but -2.5 gives -3. The result stays a real.
  return std::floor(std::get<float>(value));
}

std::optional<Value> Val(Devices&, const CallArgs& args) { return NumberFromText(std::string(args.Text(0))); }
std::optional<Value> ValR(Devices&, const CallArgs& args) {
  // Parses as Val does and then narrows to a single, so the result is a real even for a text such
  // as "12".
  return static_cast<float>(AsDouble(NumberFromText(std::string(args.Text(0)))));
}

// The setting stays in Devices until it is set again, and both Str and Print format reals with it.
// A value outside 0 to 15 is moved to the nearer end and is no error, so -3 acts as 0 and 20 as
// 15.
std::optional<Value> SetPrecision(Devices& devices, const CallArgs& args) {
  devices.realDecimals = std::clamp(args.Whole(0), 0, 15);
  return std::nullopt;
}

// --- Computed: strings -------------------------------------------------------------------

std::optional<Value> Len(Devices&, const CallArgs& args) { return Number(static_cast<std::int64_t>(args.Text(0).size())); }

std::optional<Value> Asc(Devices&, const CallArgs& args) {
  const std::string_view text = args.Text(0);
  if (text.empty()) Fail(messages::kIllegalArgument);
  // Goes through unsigned char so that bytes from 128 up give 128 to 255 where char is signed, and
  // so that Chr can turn the code back into the same byte.
  return static_cast<std::int16_t>(static_cast<unsigned char>(text[0]));
}

std::optional<Value> Chr(Devices&, const CallArgs& args) {
  const std::int32_t code = args.Whole(0);
  if (code < 0 || code > 255) Fail(messages::kIllegalArgument);
  return std::string(1, static_cast<char>(code));
}

std::optional<Value> Left(Devices&, const CallArgs& args) {
  const std::string_view text = args.Text(0);
  // A count larger than the text gives the whole text, and a count of 0 gives "".
  return std::string(text.substr(0, std::min(Count(args, 1), text.size())));
}

std::optional<Value> Right(Devices&, const CallArgs& args) {
  const std::string_view text = args.Text(0);
  // The limit keeps the subtraction below from wrapping round when more bytes are asked for than
  // there are. For "HELLO" and 3 the copy starts at offset 5 - 3 = 2 and gives "LLO".
  const std::size_t count = std::min(Count(args, 1), text.size());
  return std::string(text.substr(text.size() - count));
}

// MID(S, start [, length]): start counts from 1; a start beyond the text gives "".
std::optional<Value> Mid(Devices&, const CallArgs& args) {
  const std::string_view text = args.Text(0);
  const std::size_t start = Count(args, 1);
  // Count lets 0 through, but positions start at 1, and start - 1 below would wrap round for 0.
  if (start < 1) Fail(messages::kIllegalArgument);
  // Has to precede substr, which throws an out_of_range exception for an offset past the end. The
  // length is not looked at in this case, so even a negative one raises no error here.
  if (start > text.size()) return std::string();
  // Without a length npos stands for the rest of the text. With "HELLO", 2 and 3, substr(1, 3)
  // gives "ELL"; a length reaching past the end is cut by substr.
  const std::size_t length = args.size() > 2 ? Count(args, 2) : std::string::npos;
  return std::string(text.substr(start - 1, length));
}

// INSTR(start, S, T): the position of T in S from `start` on, 0 when it is not there.
std::optional<Value> Instr(Devices&, const CallArgs& args) {
  const std::size_t start = Count(args, 0);
  const std::string_view text = args.Text(1), wanted = args.Text(2);
  if (start < 1) Fail(messages::kIllegalArgument);
  // A start one past the last byte is still searched, because an empty wanted text is found there:
  // in "ABC" from 4 the answer is 4. Beyond that it is 0.
  if (start > text.size() + 1) return std::int16_t{0};
  const std::size_t found = text.find(wanted, start - 1);
  // The offset counts from 0 and the answer from 1. Looking for "C" in "ABCABC" from 4 starts at
  // offset 3, finds offset 5 and gives 6, a position in the whole text and not one relative to the
  // start.
  return static_cast<std::int16_t>(found == std::string::npos ? 0 : found + 1);
}

// Maps byte by byte, so the length stays the same. The cast to unsigned char is needed because
// toupper and tolower are undefined for negative values other than EOF, which bytes from 128 up
// would be where char is signed.
std::string Mapped(std::string_view from, int (*map)(int)) {
  std::string text(from);
  for (char& c : text) c = static_cast<char>(map(static_cast<unsigned char>(c)));
  return text;
}
std::optional<Value> UCase(Devices&, const CallArgs& args) { return Mapped(args.Text(0), ::toupper); }
std::optional<Value> LCase(Devices&, const CallArgs& args) { return Mapped(args.Text(0), ::tolower); }

std::optional<Value> TrimLeft(Devices&, const CallArgs& args) {
  std::string text(args.Text(0));
  // For a text of blanks alone find_first_not_of gives npos; limited to the size, it erases the
  // whole text. Tabs and other white space are kept.
  return text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
}
std::optional<Value> TrimRight(Devices&, const CallArgs& args) {
  std::string text(args.Text(0));
  // For an empty text or one of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0,
  // so everything is erased. For "AB  " it gives 1, and erasing starts at 2.
  return text.erase(text.find_last_not_of(' ') + 1);
}

// STRING(N, x): N times the first byte of the string x, or the byte whose code is x.
std::optional<Value> String(Devices&, const CallArgs& args) {
  const std::size_t count = Count(args, 0);
  // Checked before the string is built, so that a huge count fails without the memory being
  // claimed first.
  if (count > kMaxStringLength) Fail(messages::kStringTooLong);
  char fill = ' ';
  // The type of the second argument picks the meaning: "AB" fills with "A", and 65 fills with the
  // same byte by its code.
  if (IsString(args.at(1))) {
    const std::string_view text = args.Text(1);
    if (text.empty()) Fail(messages::kIllegalArgument);
    fill = text[0];
  } else {
    const std::int32_t code = args.Whole(1);
    if (code < 0 || code > 255) Fail(messages::kIllegalArgument);
    fill = static_cast<char>(code);
  }
  return std::string(count, fill);
}

std::optional<Value> Str(Devices& devices, const CallArgs& args) {
  // Checks the type only. FormatValue also takes strings, so without this a text argument would
  // come back as it is.
  args.Number(0);
  return FormatValue(args.at(0), devices.realDecimals);
}

std::string InBase(const CallArgs& args, const char* format) {
  // Negative numbers are shown as their 32-bit two's complement, as whole-number registers hold them.
  char buffer[16];
  // Whole widens to 32 bits first, so an integer of -1 prints as FFFFFFFF and not FFFF. The
  // longest result is octal 37777777777, 11 digits, which fits the buffer with its end mark.
  std::snprintf(buffer, sizeof buffer, format, static_cast<std::uint32_t>(args.Whole(0)));
  return buffer;
}
std::optional<Value> Hex(Devices&, const CallArgs& args) { return InBase(args, "%X"); }
std::optional<Value> Oct(Devices&, const CallArgs& args) { return InBase(args, "%o"); }

// --- Computed: date, time, timers ------------------------------------------------------

std::string TwoDigits(int value) {
  char buffer[8];
  // The remainder keeps the output to two digits for the clock fields passed in, so 7 gives "07"
  // and 59 gives "59".
  std::snprintf(buffer, sizeof buffer, "%02d", value % 100);
  return buffer;
}

std::optional<Value> Date(Devices& devices, const CallArgs&) {
  // The clock is read once and year, month and day are taken from that reading, so a call made
  // around midnight cannot mix two dates. Time does the same for its three fields.
  const CalendarTime time = ToCalendar(devices.Now());
  return std::to_string(time.year) + "/" + TwoDigits(time.month) + "/" + TwoDigits(time.day);
}

std::optional<Value> Time(Devices& devices, const CallArgs&) {
  const CalendarTime time = ToCalendar(devices.Now());
  return TwoDigits(time.hour) + ":" + TwoDigits(time.minute) + ":" + TwoDigits(time.second);
}

std::optional<Value> DayOfWeek(Devices& devices, const CallArgs&) {
  const int weekday = ToCalendar(devices.Now()).weekday;
  return static_cast<std::int16_t>(weekday == 0 ? 7 : weekday);  // Monday 1 .. Sunday 7
}

// Seconds since midnight.
std::optional<Value> Timer(Devices& devices, const CallArgs&) {
  const CalendarTime time = ToCalendar(devices.Now());
  // The last second of the day is 23 * 3600 + 59 * 60 + 59 = 86399, beyond 16 bits, so the result
  // goes through Number instead of a cast to an integer.
  return Number(time.hour * 3600 + time.minute * 60 + time.second);
}

// Collects the runs of digits in a text as numbers, whatever stands between them: "2024/03/15" and
// "2024-03-15" both give 2024, 3, 15. Signs are separators too, so no group is negative. SetDate
// and SetTime judge the number of groups and their ranges.
std::vector<int> DigitGroups(std::string_view text) {
  std::vector<int> groups;
  std::string digits;
  // The added blank ends a run of digits that reaches the end of the text; without it the last
  // group would be lost.
  for (const char c : std::string(text) + ' ') {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digits += c;
    } else if (!digits.empty()) {
      // Six digits at most keep atoi within the range of an int. A longer run is cut, not split:
      // "20240315" is the single group 202403, which SetDate then refuses for want of three
      // groups.
      groups.push_back(std::atoi(digits.substr(0, 6).c_str()));
      digits.clear();
    }
  }
  return groups;
}

// DATE = "YYYY/MM/DD" and TIME = "HH:MM:SS" move the simulated clock; text that is no date
// or time is "Illegal function call".
std::optional<Value> SetDate(Devices& devices, const CallArgs& args) {
  const std::vector<int> parts = DigitGroups(args.Text(0));
  // The size is tested first, so that the subscripts after it are reached only when there are
  // three groups.
  if (parts.size() != 3 || parts[1] < 1 || parts[1] > 12 || parts[2] < 1 || parts[2] > 31) {
    Fail(messages::kIllegalArgument);
  }
  // This one reading serves both for the calendar fields and for the difference below; a second
  // reading could add the time passed in between to the offset.
  const std::int64_t now = devices.Now();
  CalendarTime time = ToCalendar(now);
  time.year = parts[0];
  time.month = parts[1];
  time.day = parts[2];
  // Only the date fields were replaced, so the time of day carries over. The difference is added
  // to the offset, which keeps earlier shifts in effect.
  devices.clockOffsetSeconds += FromCalendar(time) - now;
  return std::nullopt;
}

std::optional<Value> SetTime(Devices& devices, const CallArgs& args) {
  const std::vector<int> parts = DigitGroups(args.Text(0));
  // Seconds may be left out, hence two or three groups, and parts[2] is looked at only when it
  // exists.
  if (parts.size() < 2 || parts.size() > 3 || parts[0] > 23 || parts[1] > 59 || (parts.size() == 3 && parts[2] > 59)) {
    Fail(messages::kIllegalArgument);
  }
  const std::int64_t now = devices.Now();
  CalendarTime time = ToCalendar(now);
  time.hour = parts[0];
  time.minute = parts[1];
  time.second = parts.size() == 3 ? parts[2] : 0;
  // The date is kept and the clock moves within that day: with the clock at 10:00:00, "10:05" adds
  // 300 seconds and "09:00" adds -3600.
  devices.clockOffsetSeconds += FromCalendar(time) - now;
  return std::nullopt;
}

// WAIT(N): N milliseconds (the unit on a terminal is not known); at most a minute per call.
constexpr std::int32_t kMaxWaitMilliseconds = 60'000;
std::optional<Value> Wait(Devices& devices, const CallArgs& args) {
  // A negative time waits 0 milliseconds and is no error. Waiting goes through the clock in
  // Devices, so a clock that merely counts the time can stand in for a real delay.
  devices.clock->Wait(std::chrono::milliseconds(std::clamp(args.Whole(0), 0, kMaxWaitMilliseconds)));
  return std::nullopt;
}

// --- Simulated devices: screen and keypad ----------------------------------------------

std::optional<Value> Print(Devices& devices, const CallArgs& args) {
  // Formatted once, so that transcript and screen get the same text. No line end is added here.
  const std::string text = FormatValue(args.at(0), devices.realDecimals);
  devices.transcript += text;
  devices.screen.Write(text);
  return std::nullopt;
}

std::optional<Value> Locate(Devices& devices, const CallArgs& args) {
  // The order is row, then column, and the numbers are handed on as they are; this handler refuses
  // none for being off the screen.
  devices.screen.Locate(args.Whole(0), args.Whole(1));
  return std::nullopt;
}

std::optional<Value> Cls(Devices& devices, const CallArgs&) {
  devices.screen.Clear();
  return std::nullopt;
}

std::optional<Value> CursorX(Devices& devices, const CallArgs&) { return static_cast<std::int16_t>(devices.screen.column()); }
std::optional<Value> CursorY(Devices& devices, const CallArgs&) { return static_cast<std::int16_t>(devices.screen.row()); }

std::optional<Value> Inkey(Devices& devices, const CallArgs&) { return devices.input.TakeKey(); }

std::optional<Value> ClearKeys(Devices& devices, const CallArgs&) {
  devices.input.ClearKeys();
  return std::nullopt;
}

std::optional<Value> PutKey(Devices& devices, const CallArgs& args) {
  const std::int32_t code = args.Whole(0);
  // Has to come before the cast, which would turn 256 into the byte 0 and -1 into 255.
  if (code < 0 || code > 255) Fail(messages::kIllegalArgument);
  // The key joins the input that Inkey takes from and ClearKeys empties. It is passed as a
  // one-byte string built with a count, so that code 0 is kept as a byte and does not end the
  // text.
  devices.input.AddKeys(std::string(1, static_cast<char>(code)));
  return std::nullopt;
}

// --- Simulated devices: recorded ----------------------------------------------------------

std::optional<Value> Beep(Devices& d, const CallArgs& a) { return Record(d, "BEEP", a); }
std::optional<Value> StopBeep(Devices& d, const CallArgs& a) { return Record(d, "STOP BEEP", a); }
std::optional<Value> Vol(Devices& d, const CallArgs& a) { return Record(d, "VOL", a); }
std::optional<Value> Backlit(Devices& d, const CallArgs& a) { return Record(d, "BACKLIT", a); }
std::optional<Value> BacklightDuration(Devices& d, const CallArgs& a) { return Record(d, "BACK_LIGHT_DURATION", a); }
std::optional<Value> Cursor(Devices& d, const CallArgs& a) { return Record(d, "CURSOR", a); }
std::optional<Value> EnableReader(Devices& d, const CallArgs& a) { return Record(d, "ENABLE READER", a); }
std::optional<Value> DisableReader(Devices& d, const CallArgs& a) { return Record(d, "DISABLE READER", a); }

// GET_READER_DATA(N): reader 1 is the barcode reader, any other the RFID reader; "" when
// nothing was read.
std::optional<Value> ReaderData(Devices& devices, const CallArgs& args) {
  // A read is taken from the input, so the next call gets the next one. Reader numbers other than
  // 1, 0 and negative ones included, go to the RFID input.
  const std::optional<std::string> read =
      args.Whole(0) == 1 ? devices.input.TakeScan() : devices.input.TakeRfid();
  return Text(read.value_or(std::string()));
}

// --- Simulated devices: transaction and DBF files --------------------------------------

constexpr int kDefaultTransactionFile = 1;

// The forms without Ex work on kDefaultTransactionFile. The Ex forms take the file number as their
// first argument, which moves the others up by one place. A record has to be a string: Text does
// not convert a number but raises "Type mismatch".
std::optional<Value> SaveTransaction(Devices& d, const CallArgs& a) {
  d.files.SaveTransaction(kDefaultTransactionFile, a.Text(0));
  return std::nullopt;
}
std::optional<Value> SaveTransactionEx(Devices& d, const CallArgs& a) {
  d.files.SaveTransaction(a.Whole(0), a.Text(1));
  return std::nullopt;
}
std::optional<Value> TransactionCount(Devices& d, const CallArgs&) {
  return Number(d.files.TransactionCount(kDefaultTransactionFile));
}
std::optional<Value> TransactionCountEx(Devices& d, const CallArgs& a) { return Number(d.files.TransactionCount(a.Whole(0))); }
std::optional<Value> TransactionData(Devices& d, const CallArgs& a) {
  return Text(d.files.TransactionData(kDefaultTransactionFile, a.Whole(0)));
}
std::optional<Value> TransactionDataEx(Devices& d, const CallArgs& a) {
  return Text(d.files.TransactionData(a.Whole(0), a.Whole(1)));
}
std::optional<Value> DeleteTransaction(Devices& d, const CallArgs& a) {
  d.files.DeleteTransaction(kDefaultTransactionFile, a.Whole(0));
  return std::nullopt;
}
std::optional<Value> DeleteTransactionEx(Devices& d, const CallArgs& a) {
  d.files.DeleteTransaction(a.Whole(0), a.Whole(1));
  return std::nullopt;
}
std::optional<Value> UpdateTransaction(Devices& d, const CallArgs& a) {
  d.files.UpdateTransaction(kDefaultTransactionFile, a.Whole(0), a.Text(1));
  return std::nullopt;
}
// Arguments are the file, the record number and the new text; the form without the file number
// above reads the last two from places 0 and 1.
std::optional<Value> UpdateTransactionEx(Devices& d, const CallArgs& a) {
  d.files.UpdateTransaction(a.Whole(0), a.Whole(1), a.Text(2));
  return std::nullopt;
}
std::optional<Value> EmptyTransaction(Devices& d, const CallArgs&) {
  d.files.EmptyTransactions(kDefaultTransactionFile);
  return std::nullopt;
}
std::optional<Value> EmptyTransactionEx(Devices& d, const CallArgs& a) {
  d.files.EmptyTransactions(a.Whole(0));
  return std::nullopt;
}

std::optional<Value> AddRecord(Devices& d, const CallArgs& a) {
  d.files.AddRecord(a.Whole(0), a.Text(1));
  return std::nullopt;
}
// FIND_RECORD(F, K, S): 1 when a record with key K equal to S was found (it becomes the
// current record), else 0.
std::optional<Value> FindRecord(Devices& d, const CallArgs& a) {
  // The answer is 1 for true, unlike the comparison operators on cells, which give -1.
  return static_cast<std::int16_t>(d.files.FindRecord(a.Whole(0), a.Whole(1), a.Text(2)) ? 1 : 0);
}
// The optional key argument of the record built-ins chooses an index; records are kept in
// the order they were added, so the simulator moves by record number whatever the key.
std::optional<Value> GetRecord(Devices& d, const CallArgs& a) { return Text(d.files.CurrentRecord(a.Whole(0))); }
std::optional<Value> GetRecordNumber(Devices& d, const CallArgs& a) { return Number(d.files.CurrentRecordNumber(a.Whole(0))); }
std::optional<Value> RecordCount(Devices& d, const CallArgs& a) { return Number(d.files.RecordCount(a.Whole(0))); }
std::optional<Value> DeleteRecord(Devices& d, const CallArgs& a) {
  d.files.DeleteRecord(a.Whole(0));
  return std::nullopt;
}
std::optional<Value> UpdateRecord(Devices& d, const CallArgs& a) {
  // The text is the last argument whether or not the optional key is given: place 1 in (F, S) and
  // place 2 in (F, K, S). A fixed place would read the key in the longer form.
  d.files.UpdateRecord(a.Whole(0), a.Text(a.size() - 1));
  return std::nullopt;
}
std::optional<Value> MoveTo(Devices& d, const CallArgs& a) {
  // Reads the record number from the last place for the same reason: (2, 10) and (2, 1, 10) both
  // move file 2 to record 10.
  d.files.MoveTo(a.Whole(0), a.Whole(a.size() - 1));
  return std::nullopt;
}
std::optional<Value> MoveToNext(Devices& d, const CallArgs& a) {
  d.files.MoveBy(a.Whole(0), 1);
  return std::nullopt;
}
std::optional<Value> MoveToPrevious(Devices& d, const CallArgs& a) {
  d.files.MoveBy(a.Whole(0), -1);
  return std::nullopt;
}
std::optional<Value> EmptyFile(Devices& d, const CallArgs& a) {
  d.files.EmptyFile(a.Whole(0));
  return std::nullopt;
}
// The handlers for files do not raise an error from the outcome of a file call themselves; a
// program learns of it by asking here afterwards.
std::optional<Value> FileError(Devices& d, const CallArgs&) { return static_cast<std::int16_t>(d.files.LastError()); }

constexpr BuiltinGroup kComputed = BuiltinGroup::kComputed;
constexpr BuiltinGroup kDevice = BuiltinGroup::kDevice;

// A new built-in needs a handler above and a row here; a code without a row counts as not
// performed. Codes must be unique, as FindBuiltin stops at the first match. The rows are grouped
// by subject and not sorted by code, so a binary search would not work on them.
constexpr BuiltinRow kBuiltins[] = {
    {128, kComputed, Abs, "the absolute value, of the argument's type"},
    {129, kComputed, Asc, "the code of the first byte; \"\" is an error"},
    {135, kComputed, Instr, "the 1-based position of the second string in the first from the start, 0 when absent"},
    {136, kComputed, Int, "reals: the largest whole number not above; whole numbers unchanged"},
    {139, kComputed, Len, "the number of bytes"},
    {146, kComputed, Sgn, "-1, 0 or 1"},
    {154, kComputed, Val, "the number at the start of the text; 0 when there is none"},
    {289, kComputed, ValR, "as VAL, always a real"},
    {130, kComputed, Chr, "the byte with the code 0..255"},
    {132, kComputed, Hex, "upper-case hexadecimal, negative numbers as 32-bit two's complement"},
    {142, kComputed, Oct, "octal, negative numbers as 32-bit two's complement"},
    {137, kComputed, LCase, "ASCII letters to lower case"},
    {153, kComputed, UCase, "ASCII letters to upper case"},
    {138, kComputed, Left, "the first N bytes"},
    {145, kComputed, Right, "the last N bytes"},
    {141, kComputed, Mid, "from the 1-based start, N bytes or the rest"},
    {147, kComputed, String, "N copies of the first byte of the string, or of the byte with the code"},
    {148, kComputed, Str, "the number as PRINT shows it"},
    {239, kComputed, TrimLeft, "without leading blanks"},
    {240, kComputed, TrimRight, "without trailing blanks"},
    {246, kComputed, SetPrecision, "reals print with N digits after the point (0..15)"},
    {131, kComputed, Date, "the PC clock's date as YYYY/MM/DD"},
    {152, kComputed, Time, "the PC clock's time as HH:MM:SS"},
    {149, kComputed, SetDate, "sets the simulated date (YYYY/MM/DD); the PC clock is not changed"},
    {150, kComputed, SetTime, "sets the simulated time (HH:MM[:SS]); the PC clock is not changed"},
    {266, kComputed, DayOfWeek, "1 Monday .. 7 Sunday"},
    {151, kComputed, Timer, "seconds since midnight"},
    {243, kComputed, Wait, "waits N milliseconds (at most 60 s a call); the tests' clock only counts them"},
    {143, kDevice, Print, "writes the value at the cursor and into the transcript"},
    {140, kDevice, Locate, "moves the cursor to row, column (clamped to the screen)"},
    {213, kDevice, Cls, "clears the screen; the cursor goes to 1, 1"},
    {214, kDevice, CursorX, "the cursor's column"},
    {215, kDevice, CursorY, "the cursor's row"},
    {133, kDevice, Inkey, "the next key, \"\" when none waits; a typed line gives its bytes, then CR"},
    {210, kDevice, ClearKeys, "drops the keys waiting"},
    {355, kDevice, PutKey, "puts the key with the code into the keypad's buffer"},
    {155, kDevice, Beep, "recorded, not sounded"},
    {156, kDevice, StopBeep, "recorded"},
    {157, kDevice, Vol, "recorded"},
    {211, kDevice, Backlit, "recorded"},
    {293, kDevice, BacklightDuration, "recorded"},
    {252, kDevice, Cursor, "recorded"},
    {200, kDevice, EnableReader, "recorded; the reader is always ready"},
    {201, kDevice, DisableReader, "recorded"},
    {202, kDevice, ReaderData, "reader 1: the next scan: input, any other reader: the next rfid: input; \"\" when none"},
    {233, kDevice, SaveTransaction, "appends a record to transaction file 1"},
    {273, kDevice, SaveTransactionEx, "appends a record to transaction file F"},
    {234, kDevice, TransactionCount, "the records of transaction file 1"},
    {277, kDevice, TransactionCountEx, "the records of transaction file F"},
    {255, kDevice, TransactionData, "record N of transaction file 1, \"\" beyond"},
    {274, kDevice, TransactionDataEx, "record N of transaction file F"},
    {256, kDevice, DeleteTransaction, "deletes record N of transaction file 1"},
    {276, kDevice, DeleteTransactionEx, "deletes record N of transaction file F"},
    {288, kDevice, UpdateTransaction, "replaces record N of transaction file 1"},
    {272, kDevice, UpdateTransactionEx, "replaces record N of transaction file F"},
    {232, kDevice, EmptyTransaction, "empties transaction file 1"},
    {275, kDevice, EmptyTransactionEx, "empties transaction file F"},
    {221, kDevice, AddRecord, "appends a record (cut or filled with blanks to the record length); it becomes current"},
    {224, kDevice, FindRecord, "1 and the record becomes current when key K equals the text, else 0"},
    {222, kDevice, GetRecord, "the current record"},
    {225, kDevice, GetRecordNumber, "the current record's number, 0 for none"},
    {231, kDevice, RecordCount, "the number of records"},
    {223, kDevice, DeleteRecord, "deletes the current record"},
    {271, kDevice, UpdateRecord, "replaces the current record"},
    {228, kDevice, MoveTo, "record N becomes current"},
    {229, kDevice, MoveToNext, "the next record becomes current"},
    {227, kDevice, MoveToPrevious, "the previous record becomes current"},
    {230, kDevice, EmptyFile, "deletes every record"},
    {226, kDevice, FileError, "the last file call's error: 0 none, 1 no such file, 2 no such record, 3 not found, 4 not written, 5 full (65,535 records)"},
};

}  // namespace

Cell CallArgs::CellAt(std::size_t index) const {
  // The single place where an argument's place is checked; at, Text, Number and Whole go through
  // it, so a handler that reads an argument the call lacks ends with "Illegal function call".
  if (index >= cells_.size()) Fail(messages::kIllegalArgument);
  return cells_[index];
}

// Keeps the argument's own type, which Abs and Int rely on to answer in that type. A text is
// copied into the Value, so handlers that just need to look at one use Text instead.
Value CallArgs::at(std::size_t index) const {
  const Cell cell = CellAt(index);
  switch (cell.tag()) {
    case CellTag::kInteger: return static_cast<std::int16_t>(cell.whole());
    case CellTag::kLong: return cell.whole();
    case CellTag::kReal: return cell.real();
    case CellTag::kText:
    case CellTag::kRef: break;
  }
  // A reference cell also ends up here, and Text refuses it with "Type mismatch", since references
  // should have been read before the call.
  return std::string(Text(index));
}

std::string_view CallArgs::Text(std::size_t index) const {
  const Cell cell = CellAt(index);
  // View is meant for text cells alone; for a number its payload would be taken as an index.
  if (cell.tag() != CellTag::kText) Fail(messages::kTypeMismatch);
  return texts_.View(cell);
}

double CallArgs::Number(std::size_t index) const {
  const Cell cell = CellAt(index);
  if (!cell.IsNumber()) Fail(messages::kTypeMismatch);
  // A double holds any 32-bit whole number and any single exactly, so nothing is lost for
  // comparisons such as the one in Sgn.
  return cell.AsDouble();
}

// As AsWhole takes a number: reals rounded halves away from zero, beyond 32 bits "Overflow".
std::int32_t CallArgs::Whole(std::size_t index) const {
  const Cell cell = CellAt(index);
  if (!cell.IsNumber()) Fail(messages::kTypeMismatch);
  if (cell.IsWhole()) return cell.whole();
  const double rounded = RoundHalfAway(cell.real());
  // Written as a negated range test so that NaN, for which both comparisons are false, is
  // "Overflow" too. The test has to precede the cast, which is undefined for values outside the
  // type. Before it, 2.5 has become 3 and -2.5 has become -3.
  if (!(rounded >= INT32_MIN && rounded <= INT32_MAX)) Fail(messages::kOverflow);
  return static_cast<std::int32_t>(rounded);
}

// The table has static storage, so this span and the row pointers from FindBuiltin stay valid for
// the whole run.
std::span<const BuiltinRow> Builtins() { return kBuiltins; }

// Gives null for a code without a row, so the result must be tested before use; NotPerformedResult
// supplies what such a call returns.
const BuiltinRow* FindBuiltin(int code) {
  for (const BuiltinRow& row : kBuiltins) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

std::optional<Value> NotPerformedResult(int code) {
  // The kind of result comes from the compiler's own table, since kBuiltins has no row to ask for
  // these codes. No entry there means a statement, and no value must then be given.
  const std::optional<compiler::builtins::ResultKind> result = compiler::builtins::BuiltinFunctionResult(code);
  if (!result) return std::nullopt;
  if (*result == compiler::builtins::ResultKind::kString) return std::string();
  return std::int16_t{0};
}

}  // namespace zepbc::simulator
