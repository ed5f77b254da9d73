/*
 * Turns an upper-case word into its keyword row and a token code back into a spelling. The rows
 * are the one source: a hash index over their names is computed from them during compilation, so
 * no start-up step has to run before a lookup. FindKeyword goes from the word's hash through the
 * index to a row, compares the full name and then applies the model restriction; KeywordName scans
 * the rows directly and ignores the model. Row order matters where a code or a name repeats,
 * because the first row wins in both directions. The static assertions tie the rows to the
 * constants of token_codes.h, so an inconsistent edit stops the build.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "language/name_hash.h"
#include "language/target_terminal.h"
#include "language/token_codes.h"

namespace zepbc::language {

// Whether a keyword accepts an optional "$" directly after it (CHR and CHR$ are one token).
enum KeywordDollar : bool { kNoDollar = false, kDollar = true };
// Whether a keyword sets the line's extended-code flag (exactly the codes from 512 on,
// whose calls are written with the 0x7F prefix).
enum KeywordSet : bool { kBasic = false, kExtended = true };
// Models on which a word is a keyword at all; elsewhere it is an ordinary identifier.
enum class KeywordTarget : std::uint8_t {
  // FindKeyword returns such a row without looking at the terminal model.
  kAny,
  kExtendedFormsOnly,  // models whose row has hasExtendedForms
};

// One spelling of a keyword. An alias is a further row with the same code, and each row carries
// its own marks, so the dollar, set and target of aliases have to be kept equal by hand; no
// assertion compares them.
struct KeywordRow {
  // Compared exactly, so it has to be all upper case and without the "$". Only the first character
  // is checked at build time: a lower-case letter further on would compile, but an upper-cased
  // word would never match the row.
  std::string_view name;
  // Not unique, as 211 stands for BACKLIGHT, BACKLIT and BACKLITE. Zero is a real code too, that
  // of ERROR, so a code of 0 cannot be used to mean "no keyword"; FindKeyword reports that with a
  // null pointer instead.
  TokenCode code;
  KeywordDollar dollar;
  // Follows from the code and is stored beside it; MarksAgreeWithCodes rejects a row where the two
  // disagree.
  KeywordSet set;
  // Restricts the lookup by name only. SET_TRIG2KEY is the one row that is not kAny.
  KeywordTarget target;
};

// Every keyword, grouped by first letter. Several rows share a code (aliases such as CLS
// and CLEAR_SCREEN).
inline constexpr KeywordRow kKeywordTable[] = {
    {"ABS", 128, kNoDollar, kBasic, KeywordTarget::kAny},
    {"ADD_RECORD", 221, kNoDollar, kBasic, KeywordTarget::kAny},
    {"ALL", 400, kNoDollar, kBasic, KeywordTarget::kAny},
    {"ALPHA_LOCK", 280, kNoDollar, kBasic, KeywordTarget::kAny},
    {"AND", 38, kNoDollar, kBasic, KeywordTarget::kAny},
    {"ASC", 129, kNoDollar, kBasic, KeywordTarget::kAny},
    {"AUTO_OFF", 292, kNoDollar, kBasic, KeywordTarget::kAny},
    {"BACKLIGHT", 211, kNoDollar, kBasic, KeywordTarget::kAny},
    {"BACKLIT", 211, kNoDollar, kBasic, KeywordTarget::kAny},
    {"BACKLITE", 211, kNoDollar, kBasic, KeywordTarget::kAny},
    {"BACKUP_BATTERY", 261, kNoDollar, kBasic, KeywordTarget::kAny},
    {"BACK_LIGHT_DURATION", 293, kNoDollar, kBasic, KeywordTarget::kAny},
    {"BEEP", 155, kNoDollar, kBasic, KeywordTarget::kAny},
    {"BIT_OPERATOR", 359, kNoDollar, kBasic, KeywordTarget::kAny},
    {"BT_INQUIRY", 334, kDollar, kBasic, KeywordTarget::kAny},
    {"BT_PAIRING", 335, kNoDollar, kBasic, KeywordTarget::kAny},
    {"CAP_LOCK", 207, kNoDollar, kBasic, KeywordTarget::kAny},
    {"CHANGE_SPEED", 257, kNoDollar, kBasic, KeywordTarget::kAny},
    {"CHECK_ENTER_KEY", 519, kNoDollar, kExtended, KeywordTarget::kAny},
    {"CHECK_RF_BASE", 324, kNoDollar, kBasic, KeywordTarget::kAny},
    {"CHECK_RF_SEND", 325, kNoDollar, kBasic, KeywordTarget::kAny},
    {"CHR", 130, kDollar, kBasic, KeywordTarget::kAny},
    {"CIRCLE", 338, kNoDollar, kBasic, KeywordTarget::kAny},
    {"CLEAR_SCREEN", 213, kNoDollar, kBasic, KeywordTarget::kAny},
    {"CLOSE_COM", 184, kNoDollar, kBasic, KeywordTarget::kAny},
    {"CLR_KBD", 210, kNoDollar, kBasic, KeywordTarget::kAny},
    {"CLR_RECT", 286, kNoDollar, kBasic, KeywordTarget::kAny},
    {"CLS", 213, kNoDollar, kBasic, KeywordTarget::kAny},
    {"CODE_TYPE", 265, kNoDollar, kBasic, KeywordTarget::kAny},
    {"COM", 402, kNoDollar, kBasic, KeywordTarget::kAny},
    {"COM_DELIMITER", 258, kNoDollar, kBasic, KeywordTarget::kAny},
    {"CURSOR", 252, kNoDollar, kBasic, KeywordTarget::kAny},
    {"CURSOR_X", 214, kNoDollar, kBasic, KeywordTarget::kAny},
    {"CURSOR_Y", 215, kNoDollar, kBasic, KeywordTarget::kAny},
    {"DATE", 131, kDollar, kBasic, KeywordTarget::kAny},
    {"DAY_OF_WEEK", 266, kNoDollar, kBasic, KeywordTarget::kAny},
    {"DEL_RECORD", 223, kNoDollar, kBasic, KeywordTarget::kAny},
    {"DEL_TRANSACTION_DATA", 256, kNoDollar, kBasic, KeywordTarget::kAny},
    {"DEL_TRANSACTION_DATA_EX", 276, kNoDollar, kBasic, KeywordTarget::kAny},
    {"DEVICE_ID", 259, kDollar, kBasic, KeywordTarget::kAny},
    {"DIGIN", 403, kNoDollar, kBasic, KeywordTarget::kAny},
    {"DIGOUT", 216, kNoDollar, kBasic, KeywordTarget::kAny},
    {"DIM", 404, kNoDollar, kBasic, KeywordTarget::kAny},
    {"DISABLE", 405, kNoDollar, kBasic, KeywordTarget::kAny},
    {"DISABLE_TOUCHSCREEN", 349, kNoDollar, kBasic, KeywordTarget::kAny},
    {"DNS_RESOLVER", 309, kDollar, kBasic, KeywordTarget::kAny},
    {"DOWNLOAD", 406, kNoDollar, kBasic, KeywordTarget::kAny},
    {"DOWNLOAD_BASIC", 364, kNoDollar, kBasic, KeywordTarget::kAny},
    {"ELSE", 407, kNoDollar, kBasic, KeywordTarget::kAny},
    {"EMPTY_FILE", 230, kNoDollar, kBasic, KeywordTarget::kAny},
    {"EMPTY_TRANSACTION", 232, kNoDollar, kBasic, KeywordTarget::kAny},
    {"EMPTY_TRANSACTION_EX", 275, kNoDollar, kBasic, KeywordTarget::kAny},
    {"ENABLE", 409, kNoDollar, kBasic, KeywordTarget::kAny},
    {"ENABLE_TOUCHSCREEN", 348, kNoDollar, kBasic, KeywordTarget::kAny},
    {"END", 410, kNoDollar, kBasic, KeywordTarget::kAny},
    {"ENQUIRY", 174, kNoDollar, kBasic, KeywordTarget::kAny},
    {"ERROR", 0, kNoDollar, kBasic, KeywordTarget::kAny},
    {"ESC", 457, kNoDollar, kBasic, KeywordTarget::kAny},
    {"EXIT", 414, kNoDollar, kBasic, KeywordTarget::kAny},
    {"FILL_RECT", 285, kNoDollar, kBasic, KeywordTarget::kAny},
    {"FIND_RECORD", 224, kNoDollar, kBasic, KeywordTarget::kAny},
    {"FLASH_READ", 311, kDollar, kBasic, KeywordTarget::kAny},
    {"FLASH_WRITE", 312, kNoDollar, kBasic, KeywordTarget::kAny},
    {"FOR", 415, kNoDollar, kBasic, KeywordTarget::kAny},
    {"FORMAT", 238, kDollar, kBasic, KeywordTarget::kAny},
    {"FREE_MEMORY", 264, kNoDollar, kBasic, KeywordTarget::kAny},
    {"FTP_ROUTINE", 362, kDollar, kBasic, KeywordTarget::kAny},
    {"FUNCTION_TOGGLE", 336, kNoDollar, kBasic, KeywordTarget::kAny},
    {"GET_ALPHA_LOCK", 281, kNoDollar, kBasic, KeywordTarget::kAny},
    {"GET_BKLIT_LEVEL", 516, kNoDollar, kExtended, KeywordTarget::kAny},
    {"GET_COLOR", 523, kNoDollar, kExtended, KeywordTarget::kAny},
    {"GET_CTS", 191, kNoDollar, kBasic, KeywordTarget::kAny},
    {"GET_DIGIN", 218, kNoDollar, kBasic, KeywordTarget::kAny},
    {"GET_FILE_ERROR", 226, kNoDollar, kBasic, KeywordTarget::kAny},
    {"GET_IMAGE", 356, kNoDollar, kBasic, KeywordTarget::kAny},
    {"GET_INQUIRY", 195, kDollar, kBasic, KeywordTarget::kAny},
    {"GET_LANGUAGE", 330, kNoDollar, kBasic, KeywordTarget::kAny},
    {"GET_NET_PARAMETER", 304, kDollar, kBasic, KeywordTarget::kAny},
    {"GET_NET_STATUS", 331, kNoDollar, kBasic, KeywordTarget::kAny},
    {"GET_READER_DATA", 202, kDollar, kBasic, KeywordTarget::kAny},
    {"GET_READER_SETTING", 199, kNoDollar, kBasic, KeywordTarget::kAny},
    {"GET_RECORD", 222, kDollar, kBasic, KeywordTarget::kAny},
    {"GET_RECORD_NUMBER", 225, kNoDollar, kBasic, KeywordTarget::kAny},
    {"GET_RFID_KEY", 361, kDollar, kBasic, KeywordTarget::kAny},
    {"GET_RF_CHANNEL", 321, kNoDollar, kBasic, KeywordTarget::kAny},
    {"GET_RF_ID", 319, kNoDollar, kBasic, KeywordTarget::kAny},
    {"GET_RF_POWER", 327, kNoDollar, kBasic, KeywordTarget::kAny},
    {"GET_SCREENITEM", 351, kNoDollar, kBasic, KeywordTarget::kAny},
    {"GET_SHIFT_LOCK", 283, kNoDollar, kBasic, KeywordTarget::kAny},
    {"GET_STATION_ID", 247, kNoDollar, kBasic, KeywordTarget::kAny},
    {"GET_TARGET_MACHINE", 332, kDollar, kBasic, KeywordTarget::kAny},
    {"GET_TCPIP_MESSAGE", 296, kNoDollar, kBasic, KeywordTarget::kAny},
    {"GET_TRANSACTION_DATA", 255, kDollar, kBasic, KeywordTarget::kAny},
    {"GET_TRANSACTION_DATA_EX", 274, kDollar, kBasic, KeywordTarget::kAny},
    {"GET_TRIGGER", 518, kNoDollar, kExtended, KeywordTarget::kAny},
    {"GET_WLAN_STATUS", 331, kNoDollar, kBasic, KeywordTarget::kAny},
    {"GOSUB", 417, kNoDollar, kBasic, KeywordTarget::kAny},
    {"GOTO", 418, kNoDollar, kBasic, KeywordTarget::kAny},
    {"GSM_CHANGE_PIN", 343, kNoDollar, kBasic, KeywordTarget::kAny},
    {"GSM_CHECK_PIN", 344, kNoDollar, kBasic, KeywordTarget::kAny},
    {"GSM_SET_PINLOCK", 345, kNoDollar, kBasic, KeywordTarget::kAny},
    {"HEX", 132, kDollar, kBasic, KeywordTarget::kAny},
    {"HIDE_CALENDAR", 220, kNoDollar, kBasic, KeywordTarget::kAny},
    {"HOUR_SHARP", 419, kNoDollar, kBasic, KeywordTarget::kAny},
    {"ICON_ZONE_PRINT", 315, kNoDollar, kBasic, KeywordTarget::kAny},
    {"IF", 420, kNoDollar, kBasic, KeywordTarget::kAny},
    {"INKEY", 133, kDollar, kBasic, KeywordTarget::kAny},
    {"INPUT", 134, kNoDollar, kBasic, KeywordTarget::kAny},
    {"INPUT_MODE", 209, kNoDollar, kBasic, KeywordTarget::kAny},
    {"INQUIRY", 194, kDollar, kBasic, KeywordTarget::kAny},
    {"INSTR", 135, kNoDollar, kBasic, KeywordTarget::kAny},
    {"INT", 136, kNoDollar, kBasic, KeywordTarget::kAny},
    {"IOPIN_STATUS", 328, kNoDollar, kBasic, KeywordTarget::kAny},
    {"IP_CFG", 308, kNoDollar, kBasic, KeywordTarget::kAny},
    {"IP_CONFIGURE", 308, kNoDollar, kBasic, KeywordTarget::kAny},
    {"IRDA_STATUS", 328, kNoDollar, kBasic, KeywordTarget::kAny},
    {"IRDA_TIMEOUT", 317, kNoDollar, kBasic, KeywordTarget::kAny},
    {"KBD", 421, kNoDollar, kBasic, KeywordTarget::kAny},
    {"KEY", 422, kNoDollar, kBasic, KeywordTarget::kAny},
    {"KEY_CLICK", 284, kNoDollar, kBasic, KeywordTarget::kAny},
    {"LCASE", 137, kDollar, kBasic, KeywordTarget::kAny},
    {"LCD_CONTRAST", 314, kNoDollar, kBasic, KeywordTarget::kAny},
    {"LED", 217, kNoDollar, kBasic, KeywordTarget::kAny},
    {"LEFT", 138, kDollar, kBasic, KeywordTarget::kAny},
    {"LEN", 139, kNoDollar, kBasic, KeywordTarget::kAny},
    {"LINE", 339, kNoDollar, kBasic, KeywordTarget::kAny},
    {"LOCATE", 140, kNoDollar, kBasic, KeywordTarget::kAny},
    {"LOCK", 244, kNoDollar, kBasic, KeywordTarget::kAny},
    {"MAIN_BATTERY", 260, kNoDollar, kBasic, KeywordTarget::kAny},
    {"MEMORY_INFORMATION", 365, kNoDollar, kBasic, KeywordTarget::kAny},
    {"MENU", 333, kNoDollar, kBasic, KeywordTarget::kAny},
    {"MID", 141, kDollar, kBasic, KeywordTarget::kAny},
    {"MINUTE_SHARP", 423, kNoDollar, kBasic, KeywordTarget::kAny},
    {"MOD", 37, kNoDollar, kBasic, KeywordTarget::kAny},
    {"MOVE_TO", 228, kNoDollar, kBasic, KeywordTarget::kAny},
    {"MOVE_TO_NEXT", 229, kNoDollar, kBasic, KeywordTarget::kAny},
    {"MOVE_TO_PREVIOUS", 227, kNoDollar, kBasic, KeywordTarget::kAny},
    {"MSR_DIRECTION", 313, kNoDollar, kBasic, KeywordTarget::kAny},
    {"NCLOSE", 300, kNoDollar, kBasic, KeywordTarget::kAny},
    {"NET", 424, kNoDollar, kBasic, KeywordTarget::kAny},
    {"NETWORK", 424, kNoDollar, kBasic, KeywordTarget::kAny},
    {"NEXT", 425, kNoDollar, kBasic, KeywordTarget::kAny},
    {"NOT", 126, kNoDollar, kBasic, KeywordTarget::kAny},
    {"NREAD", 301, kDollar, kBasic, KeywordTarget::kAny},
    {"NUM_LOCK", 208, kNoDollar, kBasic, KeywordTarget::kAny},
    {"NWRITE", 302, kNoDollar, kBasic, KeywordTarget::kAny},
    {"OCT", 142, kDollar, kBasic, KeywordTarget::kAny},
    {"OFF", 426, kNoDollar, kBasic, KeywordTarget::kAny},
    {"ON", 427, kNoDollar, kBasic, KeywordTarget::kAny},
    {"OPEN_COM", 183, kNoDollar, kBasic, KeywordTarget::kAny},
    {"OR", 124, kNoDollar, kBasic, KeywordTarget::kAny},
    {"OSK_TOGGLE", 521, kNoDollar, kExtended, KeywordTarget::kAny},
    {"POWER_ON", 291, kNoDollar, kBasic, KeywordTarget::kAny},
    {"PRINT", 143, kNoDollar, kBasic, KeywordTarget::kAny},
    {"PSEUDO_KBD", 429, kNoDollar, kBasic, KeywordTarget::kAny},
    {"PUTKEY", 355, kNoDollar, kBasic, KeywordTarget::kAny},
    {"PUT_PIXEL", 340, kNoDollar, kBasic, KeywordTarget::kAny},
    {"RAM_SIZE", 262, kNoDollar, kBasic, KeywordTarget::kAny},
    {"READER", 430, kNoDollar, kBasic, KeywordTarget::kAny},
    {"READER_CONFIG", 358, kNoDollar, kBasic, KeywordTarget::kAny},
    {"READER_SETTING", 198, kNoDollar, kBasic, KeywordTarget::kAny},
    {"READ_COM", 185, kDollar, kBasic, KeywordTarget::kAny},
    {"READ_NET", 187, kDollar, kBasic, KeywordTarget::kAny},
    {"READ_NETWORK", 187, kDollar, kBasic, KeywordTarget::kAny},
    {"RECORD_COUNT", 231, kNoDollar, kBasic, KeywordTarget::kAny},
    {"RECTANGLE", 341, kNoDollar, kBasic, KeywordTarget::kAny},
    {"REDIRECT_INQUIRY", 196, kNoDollar, kBasic, KeywordTarget::kAny},
    {"REM", 454, kNoDollar, kBasic, KeywordTarget::kAny},
    {"REPLY", 197, kNoDollar, kBasic, KeywordTarget::kAny},
    {"RESTART", 241, kNoDollar, kBasic, KeywordTarget::kAny},
    {"RETURN", 144, kNoDollar, kBasic, KeywordTarget::kAny},
    {"RIGHT", 145, kDollar, kBasic, KeywordTarget::kAny},
    {"ROM_SIZE", 263, kNoDollar, kBasic, KeywordTarget::kAny},
    {"SAVE_TRANSACTION", 233, kNoDollar, kBasic, KeywordTarget::kAny},
    {"SAVE_TRANSACTION_EX", 273, kNoDollar, kBasic, KeywordTarget::kAny},
    {"SD_FREE_MEMORY", 279, kNoDollar, kBasic, KeywordTarget::kAny},
    {"SD_SIZE", 278, kNoDollar, kBasic, KeywordTarget::kAny},
    {"SEARCH_RF_CHANNEL", 323, kNoDollar, kBasic, KeywordTarget::kAny},
    {"SELECT_FONT", 254, kNoDollar, kBasic, KeywordTarget::kAny},
    {"SEND_CMD", 189, kDollar, kBasic, KeywordTarget::kAny},
    {"SEND_FILE", 290, kNoDollar, kBasic, KeywordTarget::kAny},
    {"SEND_TTL", 267, kNoDollar, kBasic, KeywordTarget::kAny},
    {"SEND_WEDGE", 270, kNoDollar, kBasic, KeywordTarget::kAny},
    {"SET_AUTO_BKLIT", 514, kNoDollar, kExtended, KeywordTarget::kAny},
    {"SET_BKLIT_LEVEL", 515, kNoDollar, kExtended, KeywordTarget::kAny},
    {"SET_COLOR", 522, kNoDollar, kExtended, KeywordTarget::kAny},
    {"SET_COM", 182, kNoDollar, kBasic, KeywordTarget::kAny},
    {"SET_COM_TYPE", 268, kNoDollar, kBasic, KeywordTarget::kAny},
    {"SET_LANGUAGE", 329, kNoDollar, kBasic, KeywordTarget::kAny},
    {"SET_MIDDLE_ENTER", 517, kNoDollar, kExtended, KeywordTarget::kAny},
    {"SET_NET_PARAMETER", 308, kNoDollar, kBasic, KeywordTarget::kAny},
    {"SET_PRECISION", 246, kNoDollar, kBasic, KeywordTarget::kAny},
    {"SET_PWR_KEY", 520, kNoDollar, kExtended, KeywordTarget::kAny},
    {"SET_RFID_KEY", 360, kNoDollar, kBasic, KeywordTarget::kAny},
    {"SET_RFID_READ", 346, kNoDollar, kBasic, KeywordTarget::kAny},
    {"SET_RFID_WRITE", 347, kNoDollar, kBasic, KeywordTarget::kAny},
    {"SET_RF_CHANNEL", 320, kNoDollar, kBasic, KeywordTarget::kAny},
    {"SET_RF_ID", 318, kNoDollar, kBasic, KeywordTarget::kAny},
    {"SET_RF_POWER", 326, kNoDollar, kBasic, KeywordTarget::kAny},
    {"SET_RF_TIMEOUT", 322, kNoDollar, kBasic, KeywordTarget::kAny},
    {"SET_RTS", 190, kNoDollar, kBasic, KeywordTarget::kAny},
    {"SET_SCREENITEMS", 352, kNoDollar, kBasic, KeywordTarget::kAny},
    {"SET_SIGNAREA", 350, kNoDollar, kBasic, KeywordTarget::kAny},
    {"SET_STATION_ID", 237, kNoDollar, kBasic, KeywordTarget::kAny},
    {"SET_TRIG2KEY", 527, kNoDollar, kExtended, KeywordTarget::kExtendedFormsOnly},
    {"SET_TRIGGER", 513, kNoDollar, kExtended, KeywordTarget::kAny},
    {"SET_VIDEO_MODE", 253, kNoDollar, kBasic, KeywordTarget::kAny},
    {"SET_WEDGE", 269, kNoDollar, kBasic, KeywordTarget::kAny},
    {"SGN", 146, kNoDollar, kBasic, KeywordTarget::kAny},
    {"SHIFT_LOCK", 282, kNoDollar, kBasic, KeywordTarget::kAny},
    {"SHOW_BMP", 525, kNoDollar, kExtended, KeywordTarget::kAny},
    {"SHOW_CALENDAR", 219, kNoDollar, kBasic, KeywordTarget::kAny},
    {"SHOW_IMAGE", 212, kNoDollar, kBasic, KeywordTarget::kAny},
    {"SOCKET_CAN_SEND", 306, kNoDollar, kBasic, KeywordTarget::kAny},
    {"SOCKET_HAS_DATA", 305, kNoDollar, kBasic, KeywordTarget::kAny},
    {"SOCKET_IP", 304, kDollar, kBasic, KeywordTarget::kAny},
    {"SOCKET_OPEN", 303, kNoDollar, kBasic, KeywordTarget::kAny},
    {"START", 432, kNoDollar, kBasic, KeywordTarget::kAny},
    {"START_DEBUG", 248, kNoDollar, kBasic, KeywordTarget::kAny},
    {"STEP", 433, kNoDollar, kBasic, KeywordTarget::kAny},
    {"STOP", 242, kNoDollar, kBasic, KeywordTarget::kAny},
    {"STOP_DEBUG", 249, kNoDollar, kBasic, KeywordTarget::kAny},
    {"STR", 148, kDollar, kBasic, KeywordTarget::kAny},
    {"STRING", 147, kDollar, kBasic, KeywordTarget::kAny},
    {"SUB", 434, kNoDollar, kBasic, KeywordTarget::kAny},
    {"SYSTEM_INFORMATION", 357, kDollar, kBasic, KeywordTarget::kAny},
    {"SYSTEM_PASSWORD", 316, kNoDollar, kBasic, KeywordTarget::kAny},
    {"TCPIP", 458, kNoDollar, kBasic, KeywordTarget::kAny},
    {"TCPIP_ERR_CODE", 307, kNoDollar, kBasic, KeywordTarget::kAny},
    {"TCP_ERR_CODE", 307, kNoDollar, kBasic, KeywordTarget::kAny},
    {"TCP_OPEN", 299, kNoDollar, kBasic, KeywordTarget::kAny},
    {"THEN", 435, kNoDollar, kBasic, KeywordTarget::kAny},
    {"TIME", 152, kDollar, kBasic, KeywordTarget::kAny},
    {"TIMER", 151, kNoDollar, kBasic, KeywordTarget::kAny},
    {"TO", 436, kNoDollar, kBasic, KeywordTarget::kAny},
    {"TOUCHSCREEN", 459, kNoDollar, kBasic, KeywordTarget::kAny},
    {"TRANSACTION_COUNT", 234, kNoDollar, kBasic, KeywordTarget::kAny},
    {"TRANSACTION_COUNT_EX", 277, kNoDollar, kBasic, KeywordTarget::kAny},
    {"TRIM_LEFT", 239, kDollar, kBasic, KeywordTarget::kAny},
    {"TRIM_RIGHT", 240, kDollar, kBasic, KeywordTarget::kAny},
    {"UCASE", 153, kDollar, kBasic, KeywordTarget::kAny},
    {"UNLOCK", 245, kNoDollar, kBasic, KeywordTarget::kAny},
    {"UPDATE_BASIC", 363, kNoDollar, kBasic, KeywordTarget::kAny},
    {"UPDATE_RECORD", 271, kNoDollar, kBasic, KeywordTarget::kAny},
    {"UPDATE_TRANSACTION", 288, kNoDollar, kBasic, KeywordTarget::kAny},
    {"UPDATE_TRANSACTION_EX", 272, kNoDollar, kBasic, KeywordTarget::kAny},
    {"USER_COLOR", 524, kNoDollar, kExtended, KeywordTarget::kAny},
    {"VAL", 154, kNoDollar, kBasic, KeywordTarget::kAny},
    {"VALR", 289, kNoDollar, kBasic, KeywordTarget::kAny},
    {"VERSION", 287, kNoDollar, kBasic, KeywordTarget::kAny},
    {"VIBRATOR", 337, kNoDollar, kBasic, KeywordTarget::kAny},
    {"VOL", 157, kNoDollar, kBasic, KeywordTarget::kAny},
    {"WAIT", 243, kNoDollar, kBasic, KeywordTarget::kAny},
    {"WAIT_HOURGLASS", 342, kNoDollar, kBasic, KeywordTarget::kAny},
    {"WEDGE_READY", 310, kNoDollar, kBasic, KeywordTarget::kAny},
    {"WEND", 438, kNoDollar, kBasic, KeywordTarget::kAny},
    {"WHILE", 439, kNoDollar, kBasic, KeywordTarget::kAny},
    {"WIFI_SCAN", 512, kDollar, kExtended, KeywordTarget::kAny},
    {"WRITE_COM", 186, kNoDollar, kBasic, KeywordTarget::kAny},
    {"WRITE_NET", 188, kDollar, kBasic, KeywordTarget::kAny},
    {"WRITE_NETWORK", 188, kDollar, kBasic, KeywordTarget::kAny},
    {"XOR", 120, kNoDollar, kBasic, KeywordTarget::kAny},
};

// Written out by hand so that adding or dropping a row is a deliberate edit in two places. The
// loops below and the size check of the hash table use this number.
inline constexpr std::size_t kKeywordCount = 262;
// Without this a count that is too small would leave the last rows out of the index, and one that
// is too large would make the loops read past the table.
static_assert(std::size(kKeywordTable) == kKeywordCount);

namespace keyword_table_detail {

// Checks each row by itself: its extended mark against its code, and the first character of its
// name.
constexpr bool MarksAgreeWithCodes() {
  for (const KeywordRow& row : kKeywordTable) {
    // Both sides are booleans, so the inequality is true when exactly one holds. SET_TRIGGER with
    // 513 gives true and true and passes, XOR with 120 gives false and false and passes; a row
    // with 513 marked kBasic would fail.
    if ((row.set == kExtended) != (row.code >= token::kFirstExtendedKeyword)) return false;
    // The test for an empty name comes first because front() of an empty view is undefined. The
    // upper bound is X since XOR is in the last letter group; a keyword starting with Y or Z needs
    // this bound raised.
    if (row.name.empty() || row.name.front() < 'A' || row.name.front() > 'X') return false;
  }
  return true;
}

// Compares each row with the one before it, so first letters may stay equal or rise but never
// fall. The order inside a letter group is not checked. The lookup does not depend on the
// grouping, since the hash index finds a row wherever it stands.
constexpr bool GroupedByFirstLetter() {
  // Starts at 1 because row 0 has no predecessor.
  for (std::size_t i = 1; i < kKeywordCount; ++i) {
    if (kKeywordTable[i].name.front() < kKeywordTable[i - 1].name.front()) return false;
  }
  return true;
}

}  // namespace keyword_table_detail

// On its own this leaves the limit loose: the highest basic code is 459 and the lowest extended
// one is 512, so any limit from 460 to 512 would pass. The assertion on LowestExtendedCode below
// narrows it to 512.
static_assert(keyword_table_detail::MarksAgreeWithCodes());

// The keyword codes token_codes.h names for the front end, with their spellings: a code
// there that drifts from its row here fails the build.
struct NamedKeywordCode {
  // Taken from the constant in token_codes.h, never typed as a number, since a number here would
  // compare the table with itself.
  TokenCode code;
  // The key by which the row is found, so it has to be spelled exactly as in kKeywordTable.
  std::string_view name;
};
inline constexpr NamedKeywordCode kNamedKeywordCodes[] = {
    {token::kMod, "MOD"},       {token::kAnd, "AND"},         {token::kXor, "XOR"},
    {token::kOr, "OR"},         {token::kNot, "NOT"},         {token::kDate, "DATE"},
    {token::kInput, "INPUT"},   {token::kLocate, "LOCATE"},   {token::kMid, "MID"},
    {token::kPrint, "PRINT"},   {token::kReturn, "RETURN"},   {token::kTime, "TIME"},
    {token::kSendCmd, "SEND_CMD"}, {token::kFindRecord, "FIND_RECORD"}, {token::kRestart, "RESTART"},
    {token::kStop, "STOP"},     {token::kLock, "LOCK"},       {token::kUnlock, "UNLOCK"},
    {token::kVersion, "VERSION"}, {token::kDim, "DIM"},       {token::kDisable, "DISABLE"},
    {token::kElse, "ELSE"},     {token::kEnd, "END"},         {token::kExit, "EXIT"},
    {token::kFor, "FOR"},       {token::kGosub, "GOSUB"},     {token::kGoto, "GOTO"},
    {token::kIf, "IF"},         {token::kNext, "NEXT"},       {token::kOn, "ON"},
    {token::kStep, "STEP"},     {token::kSub, "SUB"},         {token::kThen, "THEN"},
    {token::kTo, "TO"},         {token::kWend, "WEND"},       {token::kWhile, "WHILE"},
    {token::kRem, "REM"},       {token::kWifiScan, "WIFI_SCAN"},
};

namespace keyword_table_detail {

// Looks up each pair by name and compares codes. The name is the key because a code may belong to
// several rows: with {token::kMod, "MOD"} the search stops at the MOD row and requires the
// constant to be 37.
constexpr bool NamedCodesAgreeWithRows() {
  for (const NamedKeywordCode& named : kNamedKeywordCodes) {
    bool found = false;
    for (const KeywordRow& row : kKeywordTable) {
      if (row.name != named.name) continue;
      if (row.code != named.code) return false;
      // The scan goes on after a match, so if the same name ever had a second row, that row would
      // have to carry the same code as well.
      found = true;
    }
    // A spelling with no row counts as a failure too; otherwise a keyword renamed in the table
    // would silently drop out of the check.
    if (!found) return false;
  }
  return true;
}

// The first extended code is the lowest code of a row marked extended.
constexpr TokenCode LowestExtendedCode() {
  // Zero means that no extended row has been seen yet. The code 0 of ERROR does not disturb this,
  // because only rows marked extended are considered.
  TokenCode lowest = 0;
  for (const KeywordRow& row : kKeywordTable) {
    // The first extended row is taken whatever its code, later ones only when lower. In table
    // order CHECK_ENTER_KEY sets 519, GET_BKLIT_LEVEL lowers it to 516, SET_AUTO_BKLIT to 514,
    // SET_TRIGGER to 513 and WIFI_SCAN to 512, which is the result.
    if (row.set == kExtended && (lowest == 0 || row.code < lowest)) lowest = row.code;
  }
  return lowest;
}

}  // namespace keyword_table_detail

// Also fires when a listed spelling has no row at all, not only when the codes differ.
static_assert(keyword_table_detail::NamedCodesAgreeWithRows(), "a code in token_codes.h differs from its keyword row");
// Adding an extended keyword below 512 or removing WIFI_SCAN changes the lowest code, and
// token::kFirstExtendedKeyword then has to change with it.
static_assert(keyword_table_detail::LowestExtendedCode() == token::kFirstExtendedKeyword);
static_assert(keyword_table_detail::GroupedByFirstLetter());

// The rows by name in an open-addressed hash table built at compile time: most words take
// one probe and one compare, where a scan of the first letter's rows compared a dozen.
namespace keyword_table_detail {

// A power of two with the table at most a quarter full, so probe runs stay short.
inline constexpr std::size_t kHashSlots = 2048;
// With 262 rows the first condition asks for at least 1048 slots, so 1024 would be too few and
// 2048 is the next power of two; it holds for up to 512 rows. The second condition is needed
// because the probing wraps with a mask, which equals a remainder only for a power of two: 2048 &
// 2047 is 0. Spare slots also guarantee that each probe run ends at an empty one.
static_assert(kHashSlots >= 4 * kKeywordCount && (kHashSlots & (kHashSlots - 1)) == 0);
// Slot contents: 0 for empty, else the row index + 1.
using HashSlot = std::uint16_t;

// Keeps the low 11 bits of the hash, which is the hash modulo 2048. Building and lookup both start
// here, so they agree on the first slot of a name.
constexpr std::size_t KeywordSlot(std::uint32_t nameHash) { return nameHash & (kHashSlots - 1); }

// Inserts the rows in table order with linear probing: a row goes to the slot of its hash or, if
// that is taken, to the next free one. Nothing is ever removed, so the slots between a name's
// first slot and its final one are all occupied, and a lookup may stop at the first empty slot.
constexpr std::array<HashSlot, kHashSlots> BuildHash() {
  // The braces set all slots to 0, the mark for empty, on which the probing below relies.
  std::array<HashSlot, kHashSlots> hash{};
  for (std::size_t row = 0; row < kKeywordCount; ++row) {
    std::size_t at = KeywordSlot(NameHash(kKeywordTable[row].name));
    bool known = false;
    while (hash[at] != 0 && !known) {
      // A name's first row is the one looked up; a later row of the same name is never found.
      known = kKeywordTable[hash[at] - 1].name == kKeywordTable[row].name;
      // Wraps from slot 2047 to slot 0. The step also runs after a match, which does no harm
      // because nothing is written then. FindKeyword has to advance in the same way, or it would
      // miss rows that were moved on by a collision.
      at = (at + 1) & (kHashSlots - 1);
    }
    // The added 1 keeps row 0, ABS, apart from an empty slot. The largest value stored is 262,
    // well within 16 bits.
    if (!known) hash[at] = static_cast<HashSlot>(row + 1);
  }
  return hash;
}

// Being constexpr, the index is computed by the compiler and can be used in the assertions below;
// being inline, it is one object shared by all sources that include this header.
inline constexpr std::array<HashSlot, kHashSlots> kHash = BuildHash();

}  // namespace keyword_table_detail

// The keyword row whose name is exactly `upperName` and that is a keyword on `target`.
constexpr const KeywordRow* FindKeyword(HashedName upperName, TargetTerminal target) {
  using keyword_table_detail::kHash, keyword_table_detail::kHashSlots;
  // Uses the hash the caller computed and does not check it against the text. A HashedName built
  // from a mismatched pair would start at the wrong slot and could miss a keyword. An empty slot
  // ends the search; for a word that is no keyword this is the normal way out.
  for (std::size_t at = keyword_table_detail::KeywordSlot(upperName.hash); kHash[at] != 0;
       at = (at + 1) & (kHashSlots - 1)) {
    // Undoes the 1 added by BuildHash. The loop condition has already excluded 0, so the index
    // cannot wrap below zero.
    const KeywordRow& row = kKeywordTable[kHash[at] - 1];
    // Different names can share a slot or lie in the same probe run, so the full text decides and
    // a mismatch moves on to the next slot.
    if (row.name != upperName.text) continue;
    // The search can end here instead of probing on, because BuildHash stores only one row per
    // name. The caller gets the same null result as for an unknown word, so on such a model the
    // name is free for the program's own use.
    if (row.target == KeywordTarget::kExtendedFormsOnly && !TerminalModelOf(target).hasExtendedForms) return nullptr;
    // Points into the constant table, so the result stays valid for the whole run and is not to be
    // freed.
    return &row;
  }
  return nullptr;
}

// The first keyword spelling of a code (for listings and messages), or empty.
constexpr std::string_view KeywordName(TokenCode code) {
  // A linear scan, since the index is keyed by name only. For a code with aliases the table order
  // decides: 213 gives CLEAR_SCREEN, not CLS, and 308 gives IP_CFG. Code 0 gives ERROR.
  for (const KeywordRow& row : kKeywordTable) {
    if (row.code == code) return row.name;
  }
  // An empty view tells the caller that no row has this code, as for the codes of tokens that are
  // not keywords.
  return {};
}

// A null result would be dereferenced here, which is not a constant expression, so a failed lookup
// breaks the build as well as a wrong code does. The literal converts to a HashedName without its
// terminating zero.
static_assert(FindKeyword("CHR", TargetTerminal::kBirch)->code == 130);
// This and the next assertion look up the same word on two models: kBirch lacks the extended forms
// and gets null, kCedar has them and gets the row.
static_assert(FindKeyword("SET_TRIG2KEY", TargetTerminal::kBirch) == nullptr);
static_assert(FindKeyword("SET_TRIG2KEY", TargetTerminal::kCedar)->code == 527);
// A word that merely begins with a keyword, here PRINT, must not be taken for it.
static_assert(FindKeyword("PRINTER", TargetTerminal::kBirch) == nullptr);

}  // namespace zepbc::language
