#include "simulator/files.h"

#include <algorithm>
#include <utility>

#include "base/file_io.h"

namespace zepbc::simulator {

namespace {

// A simulated terminal's data file: a terminal's memory holds a few MiB at the most, so a
// larger file is no terminal's and is not read whole into memory.
constexpr base::InputLimit kDataFileInput{64 * 1024 * 1024, base::InputLimit::Beyond::kRefuse};

// Whether `path` names a place inside `folder` (both canonical): no ".." leads out of it.
bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  const std::filesystem::path relative = path.lexically_relative(folder);
  return !relative.empty() && *relative.begin() != "..";
}

// Where a chain of symbolic links ends, also when its last target does not exist (yet): a
// write would create it there.
std::filesystem::path LinkTarget(std::filesystem::path path) {
  constexpr int kMaxLinks = 40;  // the system's own bound on a chain of links
  std::error_code error;
  for (int hop = 0; hop < kMaxLinks && std::filesystem::is_symlink(std::filesystem::symlink_status(path, error)); ++hop) {
    const std::filesystem::path target = std::filesystem::read_symlink(path, error);
    if (error) return {};
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return std::filesystem::weakly_canonical(path, error);
}

}  // namespace

FileLayouts LayoutsFromSettings(const settings::ProjectSettings& settings) {
  FileLayouts layouts;
  for (std::size_t i = 0; i < settings::kTransactionFileCount; ++i) {
    layouts.transactionLengths[i] = settings::GetTransactionFile(settings, i).fixedLength;
  }
  const bool cedar = settings::UsesLongRecords(settings.targetTerminal);  // DbfLayout17 records
  for (std::size_t i = 0; i < settings::kDbfFileCount; ++i) {
    DbfLayout& layout = layouts.dbf[i];
    // The 8-series field holds other bits beside the count, so it is masked before use.
    const std::size_t count = cedar ? settings.dbf17[i].indexCount : (settings.dbf8[i].countAndSd & settings::kDbfCountMask);
    layout.recordLength = cedar ? settings.dbf17[i].recordLength : settings.dbf8[i].recordLength;
    // The count comes from the settings, so it is also capped at the target's maximum number of
    // index files.
    for (std::size_t k = 0; k < count && k < settings::MaxIndexFiles(settings.targetTerminal); ++k) {
      layout.keys.push_back(cedar ? settings.dbf17[i].keys[k] : settings.dbf8[i].keys[k]);
    }
  }
  return layouts;
}

// The layouts must be in place before Load runs, because it cuts DBF files by their record length.
SimulationFiles::SimulationFiles(FileLayouts layouts, std::optional<std::filesystem::path> folder)
    : layouts_(std::move(layouts)), folder_(std::move(folder)) {
  Load();
}

std::string SimulationFiles::TransactionFileName(int file) { return "TRANS" + std::to_string(file) + ".TXT"; }
std::string SimulationFiles::DbfFileName(int file) { return "DBF" + std::to_string(file) + ".DAT"; }

// The data file `name` in the folder, as the folder's own: a symbolic link may point to a
// file inside the folder, never outside it (the program would read and rewrite that file).
base::Result<std::filesystem::path> SimulationFiles::PathInFolder(const std::string& name) const {
  const std::filesystem::path path = *folder_ / name;
  std::error_code error;
  if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) return path;
  const std::filesystem::path target = LinkTarget(path);
  const std::filesystem::path folder = std::filesystem::canonical(*folder_, error);
  if (error || !IsInside(target, folder)) {
    return base::Failure{path.string() + " is a link that leaves the simulation folder"};
  }
  return path;
}

// The bytes of a data file; "" when there is none. Anything else that cannot be read (a
// FIFO, a device, a file beyond the limit) is a failure, never an empty file: the run would
// replace the user's records with its own.
base::Result<std::string> SimulationFiles::ReadDataFile(const std::string& name) const {
  const base::Result<std::filesystem::path> path = PathInFolder(name);
  if (!path.ok()) return path.failure();
  std::error_code error;
  if (!std::filesystem::exists(std::filesystem::symlink_status(*path, error))) return std::string();
  const base::Result<base::FileBytes> read = base::ReadFileBytes(*path, kDataFileInput);
  if (!read.ok()) return base::Failure{"Can't read the data file " + path->string() + ": " + read.message()};
  return std::string(read->bytes.begin(), read->bytes.end());
}

base::Failure SimulationFiles::TooManyRecords(const std::string& name) const {
  return base::Failure{(*folder_ / name).string() + " holds more than " + std::to_string(kMaxRecords) + " records"};
}

// One record per line, a last line without its line end included. The records are counted
// before one is kept, so a file of empty lines cannot take more memory than its bytes.
base::Status SimulationFiles::LoadTransactions(int file) {
  const std::string name = TransactionFileName(file);
  const base::Result<std::string> text = ReadDataFile(name);
  if (!text.ok()) return text.failure();
  std::size_t count = 0;
  for (std::size_t start = 0; start < text->size(); start = std::min(text->find('\n', start), text->size()) + 1) {
    if (++count > kMaxRecords) return TooManyRecords(name);
  }
  std::vector<std::string>& records = transactions_[static_cast<std::size_t>(file - 1)];
  records.reserve(count);
  for (std::size_t start = 0; start < text->size();) {
    const std::size_t end = std::min(text->find('\n', start), text->size());
    records.push_back(text->substr(start, end - start));
    start = end + 1;
  }
  return {};
}

// Records back to back; bytes that make no whole record would be lost at the next write, so
// such a file is refused.
base::Status SimulationFiles::LoadDbf(int file) {
  const auto length = static_cast<std::size_t>(layouts_.dbf[static_cast<std::size_t>(file - 1)].recordLength);
  if (length == 0) return {};
  const std::string name = DbfFileName(file);
  const base::Result<std::string> bytes = ReadDataFile(name);
  if (!bytes.ok()) return bytes.failure();
  if (bytes->size() % length != 0) {
    return base::Failure{(*folder_ / name).string() + " is " + std::to_string(bytes->size()) +
                         " bytes, not a whole number of " + std::to_string(length) + "-byte records"};
  }
  if (bytes->size() / length > kMaxRecords) return TooManyRecords(name);
  std::vector<std::string>& records = dbf_[static_cast<std::size_t>(file - 1)].records;
  records.reserve(bytes->size() / length);
  for (std::size_t at = 0; at < bytes->size(); at += length) records.push_back(bytes->substr(at, length));
  return {};
}

// A file that cannot be loaded stops the loading: the run must not start, and no file of
// the folder is written.
void SimulationFiles::Load() {
  if (!folder_) return;
  for (int file = 1; file <= static_cast<int>(transactions_.size()) && !failure_; ++file) {
    if (const base::Status loaded = LoadTransactions(file); !loaded.ok()) failure_ = loaded.message();
  }
  for (int file = 1; file <= static_cast<int>(dbf_.size()) && !failure_; ++file) {
    if (const base::Status loaded = LoadDbf(file); !loaded.ok()) failure_ = loaded.message();
  }
  loaded_ = !failure_;
}

void SimulationFiles::Write(const std::string& name, const std::string& bytes) {
  if (!folder_ || !loaded_) return;
  const std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  base::Result<std::filesystem::path> path = PathInFolder(name);
  // The simulated terminal's files are the user's data: kept durably like program text.
  const base::Status written = path.ok() ? base::WriteFileAtomically(*path, span, base::Durability::kDurable)
                                         : base::Status(path.failure());
  if (written.ok()) return;
  error_ = FileError::kCannotWrite;
  if (!failure_) failure_ = "Can't write the data file " + (*folder_ / name).string() + ": " + written.message();
}

// Marks the file for the next Flush and writes nothing itself. The index is not checked here, so
// callers resolve the file number first.
void SimulationFiles::StoreTransactions(int file) { transactionDirty_[static_cast<std::size_t>(file - 1)] = true; }

void SimulationFiles::StoreDbf(int file) { dbfDirty_[static_cast<std::size_t>(file - 1)] = true; }

void SimulationFiles::Flush() {
  if (!folder_) return;
  for (std::size_t i = 0; i < transactions_.size(); ++i) {
    // Reads and clears the mark in one step, so a file that has not changed since is not written
    // again.
    if (!std::exchange(transactionDirty_[i], false)) continue;
    std::string text;
    for (const std::string& record : transactions_[i]) text += record + '\n';
    Write(TransactionFileName(static_cast<int>(i + 1)), text);
  }
  for (std::size_t i = 0; i < dbf_.size(); ++i) {
    if (!std::exchange(dbfDirty_[i], false)) continue;
    std::string bytes;
    // There is no separator between records, so the file can be cut up again only because Fit gave
    // them the exact record length.
    for (const std::string& record : dbf_[i].records) bytes += record;
    Write(DbfFileName(static_cast<int>(i + 1)), bytes);
  }
}

std::vector<std::string>* SimulationFiles::TransactionFile(int file) {
  // Clearing the error here means a failure does not outlive the next operation on a file.
  error_ = FileError::kNone;
  if (file < 1 || file > static_cast<int>(transactions_.size())) {
    error_ = FileError::kNoSuchFile;
    return nullptr;
  }
  return &transactions_[static_cast<std::size_t>(file - 1)];
}

SimulationFiles::Dbf* SimulationFiles::DbfFile(int file) {
  error_ = FileError::kNone;
  // A DBF file without a record length is treated as absent even when its number is in range.
  if (file < 1 || file > static_cast<int>(dbf_.size()) || layouts_.dbf[static_cast<std::size_t>(file - 1)].recordLength == 0) {
    error_ = FileError::kNoSuchFile;
    return nullptr;
  }
  return &dbf_[static_cast<std::size_t>(file - 1)];
}

// A record of a fixed length is cut or filled with blanks; a line break cannot be part of a
// transaction line, so it becomes a blank.
std::string SimulationFiles::Fit(std::string_view data, int length) const {
  std::string record(data);
  // With length 5, "AB" gains three blanks and "ABCDEFG" becomes "ABCDE". Length 0 leaves the data
  // as long as it is.
  if (length > 0) record.resize(static_cast<std::size_t>(length), ' ');
  std::replace(record.begin(), record.end(), '\n', ' ');
  return record;
}

void SimulationFiles::SaveTransaction(int file, std::string_view data) {
  std::vector<std::string>* records = TransactionFile(file);
  if (records == nullptr) return;
  if (records->size() >= kMaxRecords) {
    error_ = FileError::kFull;
    return;
  }
  records->push_back(Fit(data, layouts_.transactionLengths[static_cast<std::size_t>(file - 1)]));
  StoreTransactions(file);
}

int SimulationFiles::TransactionCount(int file) {
  const std::vector<std::string>* records = TransactionFile(file);
  return records == nullptr ? 0 : static_cast<int>(records->size());
}

// Record `record` (1-based) of a transaction file, or null with the error set.
std::string* SimulationFiles::TransactionRecord(int file, int record) {
  std::vector<std::string>* records = TransactionFile(file);
  if (records == nullptr) return nullptr;
  if (record < 1 || record > static_cast<int>(records->size())) {
    error_ = FileError::kNoRecord;
    return nullptr;
  }
  return &(*records)[static_cast<std::size_t>(record - 1)];
}

// A stored record may itself be empty when the file has no fixed length, so "" alone does not mean
// failure.
std::string SimulationFiles::TransactionData(int file, int record) {
  const std::string* data = TransactionRecord(file, record);
  return data == nullptr ? std::string() : *data;
}

void SimulationFiles::DeleteTransaction(int file, int record) {
  // This check sets the error and also proves both numbers in range for the indexing below. Later
  // records move down by one: after deleting record 2, the old record 3 is record 2.
  if (TransactionRecord(file, record) == nullptr) return;
  std::vector<std::string>& records = transactions_[static_cast<std::size_t>(file - 1)];
  records.erase(records.begin() + (record - 1));
  StoreTransactions(file);
}

void SimulationFiles::UpdateTransaction(int file, int record, std::string_view data) {
  std::string* stored = TransactionRecord(file, record);
  if (stored == nullptr) return;
  *stored = Fit(data, layouts_.transactionLengths[static_cast<std::size_t>(file - 1)]);
  StoreTransactions(file);
}

void SimulationFiles::EmptyTransactions(int file) {
  std::vector<std::string>* records = TransactionFile(file);
  if (records == nullptr) return;
  records->clear();
  StoreTransactions(file);
}

void SimulationFiles::AddRecord(int file, std::string_view data) {
  Dbf* dbf = DbfFile(file);
  if (dbf == nullptr) return;
  if (dbf->records.size() >= kMaxRecords) {
    error_ = FileError::kFull;
    return;
  }
  dbf->records.push_back(Fit(data, layouts_.dbf[static_cast<std::size_t>(file - 1)].recordLength));
  // The added record becomes the current one, so UpdateRecord or DeleteRecord right after it acts
  // on it.
  dbf->current = static_cast<int>(dbf->records.size());
  StoreDbf(file);
}

// The key's bytes of a record (offsets are 1-based), compared with the value cut or filled
// with blanks to the key's length.
bool SimulationFiles::FindRecord(int file, int key, std::string_view value) {
  Dbf* dbf = DbfFile(file);
  if (dbf == nullptr) return false;
  const std::vector<settings::IndexKey>& keys = layouts_.dbf[static_cast<std::size_t>(file - 1)].keys;
  // A key number outside the layout reports the same code as a bad file number.
  if (key < 1 || key > static_cast<int>(keys.size())) {
    error_ = FileError::kNoSuchFile;
    return false;
  }
  const settings::IndexKey& index = keys[static_cast<std::size_t>(key - 1)];
  // Offset 5 becomes index 4. Offset 0 is taken as the start of the record, which also keeps the
  // subtraction from wrapping around.
  const std::size_t offset = index.offset == 0 ? 0 : index.offset - 1u;
  const std::string wanted = Fit(value, index.length);
  // Searches from the first record whatever the current one is, so among duplicate keys the lowest
  // record number wins. A failed search leaves the current record as it was.
  for (std::size_t i = 0; i < dbf->records.size(); ++i) {
    const std::string& record = dbf->records[i];
    // The offset test comes first because substr throws beyond the end. For a key at offset 3 with
    // length 4, record "AB12  " yields "12  ", which equals the value "12" once that is filled
    // with blanks.
    if (offset <= record.size() && Fit(record.substr(offset, index.length), index.length) == wanted) {
      dbf->current = static_cast<int>(i + 1);
      return true;
    }
  }
  error_ = FileError::kNotFound;
  return false;
}

// The current record of a DBF file, or null with the error set.
std::string* SimulationFiles::CurrentDbfRecord(int file) {
  Dbf* dbf = DbfFile(file);
  if (dbf == nullptr) return nullptr;
  if (dbf->current < 1 || dbf->current > static_cast<int>(dbf->records.size())) {
    error_ = FileError::kNoRecord;
    return nullptr;
  }
  return &dbf->records[static_cast<std::size_t>(dbf->current - 1)];
}

std::string SimulationFiles::CurrentRecord(int file) {
  const std::string* record = CurrentDbfRecord(file);
  return record == nullptr ? std::string() : *record;
}

int SimulationFiles::CurrentRecordNumber(int file) {
  Dbf* dbf = DbfFile(file);
  return dbf == nullptr ? 0 : dbf->current;
}

int SimulationFiles::RecordCount(int file) {
  Dbf* dbf = DbfFile(file);
  return dbf == nullptr ? 0 : static_cast<int>(dbf->records.size());
}

void SimulationFiles::DeleteRecord(int file) {
  if (CurrentDbfRecord(file) == nullptr) return;
  Dbf& dbf = dbf_[static_cast<std::size_t>(file - 1)];
  dbf.records.erase(dbf.records.begin() + (dbf.current - 1));
  // The number stays, so the following record becomes current. Deleting record 3 of 3 makes 2
  // current, and deleting the sole record gives 0, meaning none.
  dbf.current = std::min(dbf.current, static_cast<int>(dbf.records.size()));
  StoreDbf(file);
}

void SimulationFiles::UpdateRecord(int file, std::string_view data) {
  std::string* record = CurrentDbfRecord(file);
  if (record == nullptr) return;
  *record = Fit(data, layouts_.dbf[static_cast<std::size_t>(file - 1)].recordLength);
  StoreDbf(file);
}

void SimulationFiles::MoveTo(int file, int record) {
  Dbf* dbf = DbfFile(file);
  if (dbf == nullptr) return;
  // A number outside the file leaves the current record unchanged.
  if (record < 1 || record > static_cast<int>(dbf->records.size())) {
    error_ = FileError::kNoRecord;
    return;
  }
  dbf->current = record;
}

void SimulationFiles::MoveBy(int file, int step) {
  const int current = CurrentRecordNumber(file);
  // The error has to be tested because 0 is also the answer for a valid file without a current
  // record. From there a step of 1 reaches record 1, while a step of -1 from record 1 asks for 0
  // and fails with kNoRecord.
  if (error_ == FileError::kNone) MoveTo(file, current + step);
}

void SimulationFiles::EmptyFile(int file) {
  Dbf* dbf = DbfFile(file);
  if (dbf == nullptr) return;
  dbf->records.clear();
  dbf->current = 0;
  StoreDbf(file);
}

// Unlike the program's own operations, this view leaves the error code alone. A bad number gives a
// shared empty list, so the reference is valid either way.
const std::vector<std::string>& SimulationFiles::Transactions(int file) const {
  static const std::vector<std::string> kNone;
  if (file < 1 || file > static_cast<int>(transactions_.size())) return kNone;
  return transactions_[static_cast<std::size_t>(file - 1)];
}

const std::vector<std::string>& SimulationFiles::Records(int file) const {
  static const std::vector<std::string> kNone;
  if (file < 1 || file > static_cast<int>(dbf_.size())) return kNone;
  return dbf_[static_cast<std::size_t>(file - 1)].records;
}

}  // namespace zepbc::simulator
