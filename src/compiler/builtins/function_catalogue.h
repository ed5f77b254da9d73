#pragma once

// The built-in functions: the keywords that stand as an operand of a numeric or a string
// expression. Each is a thin wrapper of a terminal service; the compiler checks the shape of
// the argument list and writes the arguments' code followed by one call element, whose
// `ArgByte` is the number of arguments given, counted by the handler from the row's form.

#include <array>
#include <cstddef>
#include <string_view>

#include "compiler/builtins/argument_list.h"
#include "compiler/builtins/keyword_code.h"
#include "compiler/builtins/result_kind.h"
#include "language/token_codes.h"

namespace zepbc::compiler::builtins {

struct FunctionRow {
  language::TokenCode code;  // from the keyword table, by the keyword's spelling
  std::string_view keyword;  // as the keyword table spells it (alias rows share a code)
  ResultKind result;
  ArgumentList args;
  CallShape shape;
  ArgumentList cedarArgs;  // kTargetDependent only: the form for the Cedar target

  consteval FunctionRow(std::string_view name, ResultKind kind, ArgumentList arguments,
                        CallShape callShape = CallShape::kPlain, ArgumentList cedar = {})
      : code(KeywordCode(name)),
        keyword(name),
        result(kind),
        args(arguments),
        shape(callShape),
        cedarArgs(cedar) {}
};

inline constexpr ResultKind kNumber = ResultKind::kNumber;
inline constexpr ResultKind kString = ResultKind::kString;

// One row per keyword, numeric functions first, then string functions.
inline constexpr FunctionRow kFunctionCatalogue[] = {
    {"ABS", kNumber, {"N"}},
    {"ASC", kNumber, {"S"}},
    {"INSTR", kNumber, {"NSS"}, CallShape::kInstr},
    {"INT", kNumber, {"N"}},
    {"LEN", kNumber, {"S"}},
    {"SGN", kNumber, {"N"}},
    {"TIMER", kNumber, {""}},
    {"VAL", kNumber, {"S"}},
    {"GET_CTS", kNumber, {"N"}},
    {"GET_READER_SETTING", kNumber, {"N"}},
    {"CURSOR_X", kNumber, {""}},
    {"CURSOR_Y", kNumber, {""}},
    {"GET_DIGIN", kNumber, {"N"}},
    {"FIND_RECORD", kNumber, {"NNS"}},
    {"GET_RECORD_NUMBER", kNumber, {"N", "N"}},
    {"GET_FILE_ERROR", kNumber, {""}},
    {"RECORD_COUNT", kNumber, {"N"}},
    {"TRANSACTION_COUNT", kNumber, {""}},
    {"GET_STATION_ID", kNumber, {""}},
    {"MAIN_BATTERY", kNumber, {""}},
    {"BACKUP_BATTERY", kNumber, {""}},
    {"RAM_SIZE", kNumber, {""}},
    {"ROM_SIZE", kNumber, {""}},
    {"FREE_MEMORY", kNumber, {""}},
    {"CODE_TYPE", kNumber, {""}},
    {"DAY_OF_WEEK", kNumber, {""}},
    {"SEND_TTL", kNumber, {"S"}},
    {"TRANSACTION_COUNT_EX", kNumber, {"N"}},
    {"SD_SIZE", kNumber, {""}},
    {"SD_FREE_MEMORY", kNumber, {""}},
    {"GET_ALPHA_LOCK", kNumber, {""}},
    {"GET_SHIFT_LOCK", kNumber, {""}},
    {"VALR", kNumber, {"S"}},
    {"SEND_FILE", kNumber, {"NN", "N", 1}},
    {"GET_TCPIP_MESSAGE", kNumber, {""}},
    {"SOCKET_OPEN", kNumber, {"N"}},
    {"SOCKET_HAS_DATA", kNumber, {"N"}},
    {"SOCKET_CAN_SEND", kNumber, {"NN"}},
    {"TCPIP_ERR_CODE", kNumber, {""}},
    {"TCP_ERR_CODE", kNumber, {""}},
    {"WEDGE_READY", kNumber, {""}},
    {"FLASH_WRITE", kNumber, {"NS"}},
    {"MSR_DIRECTION", kNumber, {""}},
    {"GET_RF_ID", kNumber, {""}},
    {"GET_RF_CHANNEL", kNumber, {""}},
    {"CHECK_RF_BASE", kNumber, {""}},
    {"CHECK_RF_SEND", kNumber, {""}},
    {"GET_RF_POWER", kNumber, {""}},
    {"IOPIN_STATUS", kNumber, {"N"}},
    {"IRDA_STATUS", kNumber, {"N"}},
    {"GET_LANGUAGE", kNumber, {""}},
    {"GET_NET_STATUS", kNumber, {"N"}},
    {"GET_WLAN_STATUS", kNumber, {"N"}},
    {"MENU", kNumber, {"S"}},
    {"BT_PAIRING", kNumber, {"SN"}},
    {"GSM_CHANGE_PIN", kNumber, {"SS"}},
    {"GSM_CHECK_PIN", kNumber, {"S"}},
    {"GSM_SET_PINLOCK", kNumber, {"SN"}},
    {"GET_SCREENITEM", kNumber, {""}},
    {"GET_IMAGE", kNumber, {"NNNNN"}},
    {"BIT_OPERATOR", kNumber, {"NNN"}},
    {"UPDATE_BASIC", kNumber, {"N"}},
    {"DOWNLOAD_BASIC", kNumber, {"NN"}},
    {"MEMORY_INFORMATION", kNumber, {"N"}},
    {"GET_BKLIT_LEVEL", kNumber, {""}, CallShape::kTargetDependent, {"NN"}},
    {"GET_TRIGGER", kNumber, {""}},
    {"CHECK_ENTER_KEY", kNumber, {""}},
    {"GET_COLOR", kNumber, {"NN"}},
    {"CHR", kString, {"N"}},
    {"DATE", kString, {""}},
    {"HEX", kString, {"N"}},
    {"INKEY", kString, {""}},
    {"LCASE", kString, {"S"}},
    {"LEFT", kString, {"SN"}},
    {"MID", kString, {"SN", "N"}},
    {"OCT", kString, {"N"}},
    {"RIGHT", kString, {"SN"}},
    {"STRING", kString, {"NN"}, CallShape::kStringOfCharacters},
    {"STR", kString, {"N"}},
    {"TIME", kString, {""}},
    {"UCASE", kString, {"S"}},
    {"READ_COM", kString, {"N"}},
    {"READ_NET", kString, {""}},
    {"READ_NETWORK", kString, {""}},
    {"SEND_CMD", kString, {"NSN"}},
    {"INQUIRY", kString, {"SN"}},
    {"GET_INQUIRY", kString, {""}},
    {"GET_READER_DATA", kString, {"N"}},
    {"GET_RECORD", kString, {"N", "N"}},
    {"FORMAT", kString, {"SN"}},
    {"TRIM_LEFT", kString, {"S"}},
    {"TRIM_RIGHT", kString, {"S"}},
    {"GET_TRANSACTION_DATA", kString, {"N"}},
    {"DEVICE_ID", kString, {""}},
    {"GET_TRANSACTION_DATA_EX", kString, {"NN"}},
    {"NREAD", kString, {"N"}},
    {"GET_NET_PARAMETER", kString, {"N"}},
    {"SOCKET_IP", kString, {"N"}},
    {"DNS_RESOLVER", kString, {"S"}},
    {"FLASH_READ", kString, {"N"}},
    {"GET_TARGET_MACHINE", kString, {""}},
    {"BT_INQUIRY", kString, {""}},
    {"SYSTEM_INFORMATION", kString, {"N"}},
    {"GET_RFID_KEY", kString, {"N"}},
    {"FTP_ROUTINE", kString, {"NN", "SS"}},
    {"WIFI_SCAN", kString, {"NN"}},
};

inline constexpr std::size_t kFunctionKeywordCount = 106;
static_assert(std::size(kFunctionCatalogue) == kFunctionKeywordCount);
static_assert(AllFormsAreCatalogueForms(kFunctionCatalogue));

// The row of a function code (the first of its alias rows; they agree), or nullptr.
const FunctionRow* FindFunction(language::TokenCode code);

}  // namespace zepbc::compiler::builtins
