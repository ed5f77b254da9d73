#pragma once

// The program's data files as the terminal keeps them, laid out from its settings: six
// transaction files (records appended in order, of a fixed length when the settings give
// one) and five DBF files (records of the settings' record length, found by their keys).
// They live in memory and, when a simulation folder is given, in files there:
//
//   file          layout
//   TRANSn.TXT    one record per line (LF), n = 1..6
//   DBFn.DAT      the records back to back, each exactly the record length, n = 1..5

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "settings/project_settings.h"

namespace zepbc::simulator {

struct DbfLayout {
  int recordLength = 0;  // 0: the file is not set up
  std::vector<settings::IndexKey> keys;
};

struct FileLayouts {
  std::array<int, settings::kTransactionFileCount> transactionLengths{};  // 0: any length
  std::array<DbfLayout, settings::kDbfFileCount> dbf{};
};

FileLayouts LayoutsFromSettings(const settings::ProjectSettings& settings);

// GET_FILE_ERROR's codes, as the simulator assumes them (0 is no error).
enum class FileError : int {
  kNone = 0,
  kNoSuchFile = 1,      // a file number outside 1..6 or 1..5, or a DBF file not set up
  kNoRecord = 2,        // no current record, or a record number outside the file
  kNotFound = 3,        // FIND_RECORD found no record with the key
  kCannotWrite = 4,     // the simulation folder could not be written (known at the next flush)
  kFull = 5,            // the file holds kMaxRecords records
};

// Records per file: far beyond a terminal's memory, and a bound on the simulator's.
inline constexpr std::size_t kMaxRecords = 65'535;

class SimulationFiles {
 public:
  SimulationFiles() = default;
  SimulationFiles(FileLayouts layouts, std::optional<std::filesystem::path> folder);

  // Transactions; `file` is 1..6, `record` 1-based.
  void SaveTransaction(int file, std::string_view data);
  int TransactionCount(int file);
  std::string TransactionData(int file, int record);
  void DeleteTransaction(int file, int record);
  void UpdateTransaction(int file, int record, std::string_view data);
  void EmptyTransactions(int file);

  // DBF files; `file` is 1..5, `key` 1-based. Each file has a current record.
  void AddRecord(int file, std::string_view data);
  bool FindRecord(int file, int key, std::string_view value);
  std::string CurrentRecord(int file);
  int CurrentRecordNumber(int file);
  int RecordCount(int file);
  void DeleteRecord(int file);
  void UpdateRecord(int file, std::string_view data);
  void MoveTo(int file, int record);
  void MoveBy(int file, int step);
  void EmptyFile(int file);

  int LastError() const { return static_cast<int>(error_); }

  // Why the simulation folder's files could not be used: a file that could not be loaded (a
  // FIFO, a device, beyond the size limit, more records than kMaxRecords, a link that leaves
  // the folder), after which nothing is written there; or the first write that failed.
  const std::optional<std::string>& failure() const { return failure_; }
  // The folder's files were all loaded (or there is no folder): the run may go on.
  bool loaded() const { return loaded_; }

  // Writes the files changed since the last flush to the simulation folder. The machine
  // flushes whenever it hands control back (a slice, a step, a stop), so a loop of saves
  // writes a file once per slice rather than once per record.
  void Flush();

  const std::vector<std::string>& Transactions(int file) const;
  const std::vector<std::string>& Records(int file) const;
  const std::optional<std::filesystem::path>& folder() const { return folder_; }
  static std::string TransactionFileName(int file);
  static std::string DbfFileName(int file);

 private:
  struct Dbf {
    std::vector<std::string> records;
    int current = 0;  // 1-based; 0 none
  };

  std::vector<std::string>* TransactionFile(int file);
  Dbf* DbfFile(int file);
  std::string* TransactionRecord(int file, int record);
  std::string* CurrentDbfRecord(int file);
  std::string Fit(std::string_view data, int length) const;
  void Load();
  base::Status LoadTransactions(int file);
  base::Status LoadDbf(int file);
  base::Result<std::filesystem::path> PathInFolder(const std::string& name) const;
  base::Result<std::string> ReadDataFile(const std::string& name) const;
  base::Failure TooManyRecords(const std::string& name) const;
  void StoreTransactions(int file);
  void StoreDbf(int file);
  void Write(const std::string& name, const std::string& bytes);

  FileLayouts layouts_;
  std::optional<std::filesystem::path> folder_;
  std::array<std::vector<std::string>, settings::kTransactionFileCount> transactions_{};
  std::array<Dbf, settings::kDbfFileCount> dbf_{};
  std::array<bool, settings::kTransactionFileCount> transactionDirty_{};
  std::array<bool, settings::kDbfFileCount> dbfDirty_{};
  FileError error_ = FileError::kNone;
  std::optional<std::string> failure_;
  bool loaded_ = true;
};

}  // namespace zepbc::simulator
