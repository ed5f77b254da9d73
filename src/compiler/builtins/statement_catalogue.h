#pragma once

// The built-in statements: a keyword, a fixed list of arguments, one call element. The
// compiler checks only the shape of each statement, never the values of its arguments. The
// control-flow statements, DIM, assignment, PRINT, INPUT and LOCATE are compiled elsewhere.

#include <cstddef>
#include <string_view>

#include "compiler/builtins/argument_list.h"
#include "compiler/builtins/call_codes.h"
#include "compiler/builtins/keyword_code.h"
#include "language/token_codes.h"

namespace zepbc::compiler::builtins {

// Whether the statement may stand after THEN (or ELSE) of a single-line IF.
enum AfterThen : bool { kNotAfterThen = false, kAfterThen = true };

struct StatementRow {
  language::TokenCode code;  // from the keyword table, by the keyword's spelling
  std::string_view keyword;  // as the keyword table spells it (alias rows share a code)
  ArgumentList args;         // kUpdateRecord: the two-argument form plus the extra number
  AfterThen afterThen;
  CallShape shape;
  ArgumentList cedarArgs;         // kTargetDependent only: the form for the Cedar target
  language::TokenCode callCode;   // the code of the call element; 0 for kCompound rows

  consteval StatementRow(std::string_view name, ArgumentList arguments, AfterThen then,
                         CallShape callShape = CallShape::kPlain, ArgumentList cedar = {},
                         language::TokenCode call = 0)
      : code(KeywordCode(name)),
        keyword(name),
        args(arguments),
        afterThen(then),
        shape(callShape),
        cedarArgs(cedar),
        callCode(call != 0 || callShape == CallShape::kCompound ? call : KeywordCode(name)) {}
};

// One row per keyword.
inline constexpr StatementRow kStatementCatalogue[] = {
    {"DATE", {"S"}, kAfterThen, CallShape::kAssignment, {}, kDateAssignmentCall},
    {"TIME", {"S"}, kAfterThen, CallShape::kAssignment, {}, kTimeAssignmentCall},
    {"BEEP", {"NN", "NN", 2}, kAfterThen},
    {"VOL", {"N"}, kAfterThen},
    {"SET_COM", {"NNNNN"}, kAfterThen},
    {"OPEN_COM", {"N"}, kAfterThen},
    {"CLOSE_COM", {"N"}, kAfterThen},
    {"WRITE_COM", {"NS"}, kAfterThen},
    {"WRITE_NET", {"S"}, kAfterThen},
    {"WRITE_NETWORK", {"S"}, kAfterThen},
    {"SEND_CMD", {"NSN"}, kAfterThen},
    {"SET_RTS", {"NN"}, kAfterThen},
    {"REDIRECT_INQUIRY", {""}, kAfterThen},
    {"REPLY", {"S"}, kAfterThen},
    {"READER_SETTING", {"NN"}, kAfterThen},
    {"CAP_LOCK", {"N"}, kAfterThen},
    {"NUM_LOCK", {"N"}, kAfterThen},
    {"INPUT_MODE", {"N"}, kAfterThen},
    {"CLR_KBD", {""}, kAfterThen},
    {"BACKLIT", {"N"}, kAfterThen, CallShape::kTargetDependent, {"NN"}},
    {"BACKLIGHT", {"N"}, kAfterThen, CallShape::kTargetDependent, {"NN"}},
    {"BACKLITE", {"N"}, kAfterThen, CallShape::kTargetDependent, {"NN"}},
    {"SHOW_IMAGE", {"NNNNS"}, kAfterThen},
    {"CLS", {""}, kAfterThen},
    {"CLEAR_SCREEN", {""}, kAfterThen},
    {"DIGOUT", {"NNN"}, kAfterThen},
    {"LED", {"NNN"}, kAfterThen},
    {"SHOW_CALENDAR", {"NNN"}, kAfterThen},
    {"HIDE_CALENDAR", {""}, kAfterThen},
    {"ADD_RECORD", {"NS"}, kAfterThen},
    {"DEL_RECORD", {"N", "N"}, kAfterThen},
    {"FIND_RECORD", {"NNS"}, kAfterThen},
    {"MOVE_TO_PREVIOUS", {"N", "N"}, kAfterThen},
    {"MOVE_TO", {"NN", "N"}, kAfterThen},
    {"MOVE_TO_NEXT", {"N", "N"}, kAfterThen},
    {"EMPTY_FILE", {"N"}, kAfterThen},
    {"EMPTY_TRANSACTION", {""}, kAfterThen},
    {"SAVE_TRANSACTION", {"S"}, kAfterThen},
    {"SET_STATION_ID", {"N"}, kAfterThen},
    {"RESTART", {""}, kNotAfterThen},
    {"STOP", {""}, kAfterThen, CallShape::kCompound},
    {"WAIT", {"N"}, kAfterThen},
    {"LOCK", {""}, kNotAfterThen},
    {"UNLOCK", {""}, kNotAfterThen},
    {"SET_PRECISION", {"N"}, kAfterThen},
    {"START_DEBUG", {"NNNNN"}, kAfterThen},
    {"STOP_DEBUG", {""}, kAfterThen},
    {"CURSOR", {"N"}, kAfterThen},
    {"SET_VIDEO_MODE", {"N"}, kAfterThen},
    {"SELECT_FONT", {"N"}, kAfterThen},
    {"DEL_TRANSACTION_DATA", {"N"}, kAfterThen},
    {"CHANGE_SPEED", {"N"}, kAfterThen},
    {"COM_DELIMITER", {"NN"}, kAfterThen},
    {"SET_COM_TYPE", {"NN"}, kAfterThen},
    {"SET_WEDGE", {"S"}, kAfterThen},
    {"SEND_WEDGE", {"S"}, kAfterThen},
    {"UPDATE_RECORD", {"NS", "N"}, kAfterThen, CallShape::kUpdateRecord},
    {"UPDATE_TRANSACTION_EX", {"NNS"}, kAfterThen},
    {"SAVE_TRANSACTION_EX", {"NS"}, kAfterThen},
    {"EMPTY_TRANSACTION_EX", {"N"}, kAfterThen},
    {"DEL_TRANSACTION_DATA_EX", {"NN"}, kAfterThen},
    {"ALPHA_LOCK", {"N"}, kAfterThen},
    {"SHIFT_LOCK", {"N"}, kAfterThen},
    {"KEY_CLICK", {"N"}, kAfterThen},
    {"FILL_RECT", {"NNNN"}, kAfterThen},
    {"CLR_RECT", {"NNNN"}, kAfterThen},
    {"VERSION", {"S"}, kNotAfterThen},
    {"UPDATE_TRANSACTION", {"NS"}, kAfterThen},
    {"POWER_ON", {"N"}, kAfterThen},
    {"AUTO_OFF", {"N"}, kAfterThen},
    {"BACK_LIGHT_DURATION", {"N"}, kAfterThen, CallShape::kTargetDependent, {"NNN"}},
    {"TCP_OPEN", {"NSNN", "NN"}, kAfterThen},
    {"NCLOSE", {"N"}, kAfterThen},
    {"NWRITE", {"NS"}, kAfterThen},
    {"SET_NET_PARAMETER", {"NS"}, kAfterThen},
    {"IP_CFG", {"NS"}, kAfterThen},
    {"IP_CONFIGURE", {"NS"}, kAfterThen},
    {"LCD_CONTRAST", {"N"}, kAfterThen},
    {"ICON_ZONE_PRINT", {"N"}, kAfterThen},
    {"SYSTEM_PASSWORD", {"S"}, kAfterThen},
    {"IRDA_TIMEOUT", {"N"}, kAfterThen},
    {"SET_RF_ID", {"N"}, kAfterThen},
    {"SET_RF_CHANNEL", {"N"}, kAfterThen},
    {"SET_RF_TIMEOUT", {"N"}, kAfterThen},
    {"SEARCH_RF_CHANNEL", {"N"}, kAfterThen},
    {"SET_RF_POWER", {"N"}, kAfterThen},
    {"SET_LANGUAGE", {"N"}, kAfterThen},
    {"FUNCTION_TOGGLE", {"N"}, kAfterThen},
    {"VIBRATOR", {"N"}, kAfterThen},
    {"CIRCLE", {"NNNNN"}, kAfterThen},
    {"LINE", {"NNNNN"}, kAfterThen},
    {"PUT_PIXEL", {"NNN"}, kAfterThen},
    {"RECTANGLE", {"NNNNNN"}, kAfterThen},
    {"WAIT_HOURGLASS", {"NNN"}, kAfterThen},
    {"SET_RFID_READ", {"NNN"}, kAfterThen},
    {"SET_RFID_WRITE", {"NNN"}, kAfterThen},
    {"ENABLE_TOUCHSCREEN", {""}, kAfterThen},
    {"DISABLE_TOUCHSCREEN", {""}, kAfterThen},
    {"SET_SIGNAREA", {"NNNN"}, kAfterThen},
    {"SET_SCREENITEMS", {"NNS"}, kAfterThen},
    {"PUTKEY", {"N"}, kAfterThen},
    {"READER_CONFIG", {""}, kAfterThen},
    {"SET_RFID_KEY", {"NSN"}, kAfterThen},
    {"SET_TRIGGER", {"N"}, kNotAfterThen},
    {"SET_AUTO_BKLIT", {"N"}, kNotAfterThen, CallShape::kTargetDependent, {"NNN"}},
    {"SET_BKLIT_LEVEL", {"N"}, kNotAfterThen, CallShape::kTargetDependent, {"NNN"}},
    {"SET_MIDDLE_ENTER", {"N"}, kNotAfterThen},
    {"SET_PWR_KEY", {"N"}, kNotAfterThen},
    {"OSK_TOGGLE", {""}, kNotAfterThen},
    {"SET_COLOR", {"NNN"}, kNotAfterThen},
    {"USER_COLOR", {"NNNN"}, kNotAfterThen},
    {"SHOW_BMP", {"NNNS"}, kNotAfterThen},
    {"SET_TRIG2KEY", {"NN"}, kNotAfterThen},
    // Statements chosen by the word that follows them (the forms are in compound_forms.h).
    {"ENABLE", {""}, kAfterThen, CallShape::kCompound},
    {"DISABLE", {""}, kNotAfterThen, CallShape::kCompound},
    {"START", {""}, kAfterThen, CallShape::kCompound},
    {"OFF", {""}, kAfterThen, CallShape::kCompound},
    {"ON", {""}, kNotAfterThen, CallShape::kCompound},
    // MID at the start of a statement is the function's call; its line then ends in an error.
    {"MID", {"SN", "N"}, kAfterThen, CallShape::kMidStatement},
};

inline constexpr std::size_t kStatementKeywordCount = 119;
static_assert(std::size(kStatementCatalogue) == kStatementKeywordCount);
static_assert(AllFormsAreCatalogueForms(kStatementCatalogue));

// The row of a statement code (the first of its alias rows; they agree), or nullptr.
const StatementRow* FindStatement(language::TokenCode code);

}  // namespace zepbc::compiler::builtins
