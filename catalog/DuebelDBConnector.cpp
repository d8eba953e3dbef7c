/*
 * Reads a SQLite file through a read-only handle and turns result columns into typed C++ values. A
 * request goes from TDuebelDB to its cache of prepared statements, which is keyed by the SQL text;
 * the statement found or made there gets its parameters bound, is stepped row by row, and its
 * fields read straight from the row it stands on. A field therefore has a value only between a
 * step that found a row and the next step or Close. Errors travel as EDuebelDBError; Execute and
 * ExecuteValue turn them into log entries and a false result. Cached statements are tied to one
 * connection handle and are dropped when that handle changes.
 */
#include "catalog/DuebelDBConnector.h"

#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

#include "core/FormatSettings.h"
#include "core/TextUtils.h"

namespace korvant {

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Days from 1970-01-01 to the civil date (proleptic Gregorian calendar).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // January and February count as the last months of the previous year, so a leap day falls at the
  // end of the counted year and shifts no later month.
  y -= m <= 2 ? 1 : 0;
  // Integer division rounds toward zero; taking 399 off a negative year makes it round down, so
  // yoe stays within 0 to 399.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // Worked for 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 +
  // 135080 is 719468, so the result is 0.
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Reads "YYYY-MM-DD" with an optional time "HH:MM[:SS[.fff]]" after a blank or "T".
std::optional<double> ParseIsoDate(std::string_view text) {
  auto digits = [&text](std::size_t pos, std::size_t count) -> std::optional<int> {
    // A range that runs past the end gives no value, so a successful read also proves that the
    // text is long enough for the separators indexed before that range.
    if (pos + count > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  const auto y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
  if (!y || !m || !d || text[4] != '-' || text[7] != '-' || *m < 1 || *m > 12 || *d < 1 || *d > 31)
    return std::nullopt;
  // Day 0 is 1899-12-30, so "1900-01-01" gives 2.
  double days = static_cast<double>(DaysFromCivil(*y, static_cast<unsigned>(*m), static_cast<unsigned>(*d)) -
                                    DaysFromCivil(1899, 12, 30));
  if (text.size() == 10) return days;
  if (text[10] != ' ' && text[10] != 'T') return std::nullopt;
  // Minutes that could be read mean at least 16 characters, so text[13] exists in the check below.
  const auto hh = digits(11, 2), mm = digits(14, 2);
  if (!hh || !mm || text[13] != ':') return std::nullopt;
  double seconds = 0;
  if (text.size() > 16) {
    if (text[16] != ':') return std::nullopt;
    const auto s = TryStrToFloat(text.substr(17), TFormatSettings::English());
    if (!s) return std::nullopt;
    seconds = *s;
  }
  // Noon makes 0.5: "1900-01-01 12:00" returns 2.5, and "1899-12-29 12:00", on day -1, returns
  // -1.5.
  const double fraction = (*hh * 3600.0 + *mm * 60.0 + seconds) / 86400.0;
  // Before the epoch the fraction counts away from it, as the date-time format does.
  return days >= 0 ? days + fraction : days - fraction;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

std::string TDBParam::ToText() const {
  struct Visitor {
    std::string operator()(std::monostate) const { return "NULL"; }
    std::string operator()(std::int64_t v) const { return std::to_string(v); }
    std::string operator()(double v) const { return FormatShortest(v); }
    std::string operator()(const std::string& v) const { return v; }
    std::string operator()(const Bytes& v) const { return "(" + std::to_string(v.size()) + " bytes)"; }
  };
  return std::visit(Visitor{}, FValue);
}

// Folds the case of each byte before mixing it in, so "ID" and "id" hash alike. Names that
// TNoCaseEqual calls equal must get the same hash here, or the field index would miss them.
std::size_t TNoCaseHash::operator()(std::string_view text) const {
  std::size_t h = 1469598103934665603ull;
  for (char c : text) {
    h ^= static_cast<unsigned char>(LowerAscii(c));
    h *= 1099511628211ull;
  }
  return h;
}

bool TNoCaseEqual::operator()(std::string_view a, std::string_view b) const {
  return SameTextAscii(a, b);
}

// ---------------------------------------------------------------------------------------------

sqlite3_stmt* TDBField::Stmt() const {
  // The field getters all pass through this check, because SQLite leaves column reads undefined
  // when the statement has no current row. A read before Open, after the last row or after Close
  // throws here instead.
  if (FQuery->Eof())
    throw EDuebelDBError("Field '" + FName + "': the query stands on no row (" + FQuery->SQL() + ")");
  return FQuery->Handle();
}

bool TDBField::IsNull() const { return sqlite3_column_type(Stmt(), FIndex) == SQLITE_NULL; }

// SQLite reads a text as the number its longest numeric beginning makes ('abc' as 0, '1,5' as 1):
// a text that is not wholly a number is refused instead.
void TDBField::CheckNumericText() const {
  sqlite3_stmt* stmt = Stmt();
  // NULL, numbers and blobs pass unchecked; SQLite itself then reads a NULL as 0.
  if (sqlite3_column_type(stmt, FIndex) != SQLITE_TEXT) return;
  const std::string text = AsString();
  if (!TryStrToFloat(text, TFormatSettings::English()))
    throw EDuebelDBError("Field '" + FName + "': the text '" + text + "' is not a number");
}

std::int64_t TDBField::AsLargeInt() const {
  CheckNumericText();
  return sqlite3_column_int64(Stmt(), FIndex);
}

std::int32_t TDBField::AsInteger() const {
  // Reads the full 64 bits first and narrows only after the range check: 2147483647 passes,
  // 2147483648 throws.
  const std::int64_t value = AsLargeInt();
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    throw EDuebelDBError("Field '" + FName + "': the value " + std::to_string(value) +
                         " does not fit a 32-bit integer");
  return static_cast<std::int32_t>(value);
}

double TDBField::AsFloat() const {
  CheckNumericText();
  return sqlite3_column_double(Stmt(), FIndex);
}

std::string TDBField::AsString() const {
  sqlite3_stmt* stmt = Stmt();
  // The text is fetched before its length, since a number is converted to text by this call and
  // sqlite3_column_bytes then counts the converted bytes. Passing that length keeps zero bytes
  // inside the text.
  const auto* text = sqlite3_column_text(stmt, FIndex);
  if (text == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_column_bytes(stmt, FIndex)));
}

bool TDBField::AsBoolean() const {
  sqlite3_stmt* stmt = Stmt();
  switch (sqlite3_column_type(stmt, FIndex)) {
    case SQLITE_NULL:
      return false;
    case SQLITE_INTEGER:
      return sqlite3_column_int64(stmt, FIndex) != 0;
    case SQLITE_FLOAT:
      return sqlite3_column_double(stmt, FIndex) != 0.0;
    // Texts and blobs arrive here. Unlike the numeric getters this one does not throw on other
    // words: "2" is true, while "0" and "yes" are false.
    default: {
      const std::string text = Trim(AsString());
      if (SameTextAscii(text, "true")) return true;
      const auto number = TryStrToFloat(text, TFormatSettings::English());
      return number.has_value() && *number != 0.0;
    }
  }
}

// A numeric column is returned unchanged as a day count. A text must be in ISO form, so a stored
// text "2.5" throws although the number 2.5 is accepted.
double TDBField::AsDateTime() const {
  sqlite3_stmt* stmt = Stmt();
  switch (sqlite3_column_type(stmt, FIndex)) {
    case SQLITE_NULL:
      return 0;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
      return sqlite3_column_double(stmt, FIndex);
    default: {
      const std::string text = Trim(AsString());
      if (text.empty()) return 0;
      if (const auto days = ParseIsoDate(text)) return *days;
      throw EDuebelDBError("Field '" + FName + "': '" + text + "' is not a date");
    }
  }
}

std::vector<std::uint8_t> TDBField::AsBytes() const {
  sqlite3_stmt* stmt = Stmt();
  const void* data = sqlite3_column_blob(stmt, FIndex);
  const int size = sqlite3_column_bytes(stmt, FIndex);
  // SQLite returns a null pointer for a blob of length zero too, so NULL and an empty blob both
  // give an empty vector; IsNull tells them apart.
  if (data == nullptr || size <= 0) return {};
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  return std::vector<std::uint8_t>(bytes, bytes + size);
}

// ---------------------------------------------------------------------------------------------

TDBQuery::TDBQuery(sqlite3* connection, std::string sql) : FConnection(connection), FSQL(std::move(sql)) {
  if (FConnection == nullptr) throw EDuebelDBError("No open catalogue connection for: " + FSQL);
  const int rc = sqlite3_prepare_v2(FConnection, FSQL.c_str(), static_cast<int>(FSQL.size()), &FStmt, nullptr);
  // The destructor does not run for an object whose constructor throws, so the statement is
  // finalized here; finalizing a null one does nothing.
  if (rc != SQLITE_OK) {
    sqlite3_finalize(FStmt);
    FStmt = nullptr;
    Fail("prepare");
  }
  // A text of nothing but blanks or comments prepares without an error and yields no statement.
  if (FStmt == nullptr) throw EDuebelDBError("The statement is empty: '" + FSQL + "'");
  // A joined table repeats column names (ID, Name, Value ...): the first keeps its name and
  // every later one gets "_1", "_2" ..., so that each column has a name of its own.
  const int count = sqlite3_column_count(FStmt);
  // FFields is filled only here. The column plan keeps pointers to its elements, so adding or
  // removing fields later would leave those pointers dangling.
  FFields.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const char* raw = sqlite3_column_name(FStmt, i);
    const std::string base = raw != nullptr ? raw : std::string();
    std::string name = base;
    // Columns ID, ID, ID become ID, ID_1, ID_2. The index ignores case, so "id" after "ID" becomes
    // "id_1", and a suffix already taken by an earlier column is passed over.
    for (int n = 1; FFieldIndex.contains(name); ++n) name = base + "_" + std::to_string(n);
    FFieldIndex.emplace(name, i);
    FFields.emplace_back(*this, i, name);
  }
}

TDBQuery::~TDBQuery() { sqlite3_finalize(FStmt); }

// Takes the message from the connection's last error, so it has to be called before another SQLite
// call on that connection replaces it.
void TDBQuery::Fail(const std::string& what) const {
  throw EDuebelDBError(std::string(sqlite3_errmsg(FConnection)) + " (" + what + " of: " + FSQL + ")");
}

void TDBQuery::BindParams(TDBParams params) {
  // SQLite refuses to bind to a statement that has been stepped and not reset, so the rows are
  // left first.
  Close();
  // A reset keeps the old bindings. Clearing them makes positions that get no parameter this time
  // read as NULL instead of a value from the previous run.
  sqlite3_clear_bindings(FStmt);
  const int count = sqlite3_bind_parameter_count(FStmt);
  if (static_cast<int>(params.size()) > count)
    throw EDuebelDBError(std::to_string(params.size()) + " parameters for " + std::to_string(count) +
                         " positions of: " + FSQL);
  // SQLite numbers its parameters from 1.
  int position = 1;
  for (const TDBParam& p : params) {
    int rc = SQLITE_OK;
    const auto& v = p.Value();
    if (std::holds_alternative<std::monostate>(v)) {
      rc = sqlite3_bind_null(FStmt, position);
    } else if (const auto* i = std::get_if<std::int64_t>(&v)) {
      rc = sqlite3_bind_int64(FStmt, position, *i);
    } else if (const auto* d = std::get_if<double>(&v)) {
      rc = sqlite3_bind_double(FStmt, position, *d);
    } else if (const auto* s = std::get_if<std::string>(&v)) {
      // SQLITE_TRANSIENT makes SQLite copy the text at once. The parameters are only a span, often
      // over a temporary list that is gone before the statement is stepped.
      rc = sqlite3_bind_text64(FStmt, position, s->data(), s->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    } else {
      const auto& b = std::get<TDBParam::Bytes>(v);
      rc = sqlite3_bind_blob64(FStmt, position, b.data(), b.size(), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) Fail("binding parameter " + std::to_string(position));
    ++position;
  }
}

void TDBQuery::Open() {
  Close();
  FActive = true;
  Step();
}

void TDBQuery::Step() {
  // Each row starts again at the head of the column plan; otherwise the n-th name asked on this
  // row would not meet the n-th kept entry.
  FPlanPosition = 0;
  const int rc = sqlite3_step(FStmt);
  if (rc == SQLITE_ROW) {
    FOnRow = true;
    return;
  }
  FOnRow = false;
  if (rc != SQLITE_DONE) {
    // The message of the failed step, before the reset replaces it.
    const std::string message = sqlite3_errmsg(FConnection);
    sqlite3_reset(FStmt);
    FActive = false;
    throw EDuebelDBError(message + " (execution of: " + FSQL + ")");
  }
}

void TDBQuery::Next() {
  // Stepping a finished statement could start it over from its first row, so Next past the end
  // does nothing.
  if (!FOnRow) return;
  Step();
}

// The result of the reset is ignored because it only repeats the error of the last step, which
// Step has already thrown. The bindings stay, so Open can run the statement again with the same
// values.
void TDBQuery::Close() {
  sqlite3_reset(FStmt);
  FActive = false;
  FOnRow = false;
}

const TDBField& TDBQuery::Fields(int index) const {
  if (index < 0 || index >= FieldCount())
    throw EDuebelDBError("Field index " + std::to_string(index) + " out of range in: " + FSQL);
  return FFields[static_cast<std::size_t>(index)];
}

const TDBField* TDBQuery::LookupField(std::string_view name) const {
  const auto it = FFieldIndex.find(name);
  return it == FFieldIndex.end() ? nullptr : &FFields[static_cast<std::size_t>(it->second)];
}

// If each row asks for ID and then Name, the first row looks both up and appends them; the second
// finds them at positions 0 and 1 without hashing. A name that is not a column is kept with a null
// field, so an optional column is answered from the plan as well. Though const, the method
// advances the plan position, so calls change shared state.
const TDBField* TDBQuery::FindField(std::string_view name) const {
  const std::size_t position = FPlanPosition++;
  if (position < FPlan.size()) {
    TPlannedField& planned = FPlan[position];
    if (planned.Name == name) {
      ++FPlannedLookups;
      return planned.Field;
    }
    planned.Field = LookupField(name);
    planned.Name.assign(name);
    return planned.Field;
  }
  // The request lies beyond the kept entries. For a result of 3 columns the plan grows to at most
  // 2 * 3 + 16 = 22 entries.
  const TDBField* field = LookupField(name);
  // A row reads each column about once; a caller that asks again and again without moving
  // to another row gets plain lookups instead of a plan that grows without bound.
  if (FPlan.size() < 2 * FFields.size() + 16) FPlan.push_back({std::string(name), field});
  return field;
}

const TDBField& TDBQuery::FieldByName(std::string_view name) const {
  if (const TDBField* field = FindField(name)) return *field;
  throw EDuebelDBError("Field '" + std::string(name) + "' not found in: " + FSQL);
}

std::vector<std::string> TDBQuery::FieldNames() const {
  std::vector<std::string> names;
  names.reserve(FFields.size());
  for (const TDBField& f : FFields) names.push_back(f.FieldName());
  return names;
}

// ---------------------------------------------------------------------------------------------

TDBConnection::~TDBConnection() { Close(); }

void TDBConnection::Open() {
  if (FHandle != nullptr) return;
  sqlite3* handle = nullptr;
  // Without the create flag a missing file is an error and no empty database appears in its place.
  const int rc = sqlite3_open_v2(FFileName.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually hands out a handle even when opening fails; it carries the message and must
    // still be closed. The message is copied before that.
    const std::string message = handle != nullptr ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
    sqlite3_close_v2(handle);
    throw EDuebelDBError("Connection Error (DB: " + FFileName + "): " + message);
  }
  // A double-quoted text is always a name: a misspelt column then fails loudly instead of
  // turning into a string literal. Literals in the catalogue's statements use single quotes.
  sqlite3_db_config(handle, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_db_config(handle, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
  // Opening succeeds on any file; reading the schema tells a catalogue from something else.
  char* error = nullptr;
  if (sqlite3_exec(handle, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error != nullptr ? error : sqlite3_errmsg(handle);
    sqlite3_free(error);
    sqlite3_close_v2(handle);
    throw EDuebelDBError("Connection Error (DB: " + FFileName + "): " + message);
  }
  // The handle is stored only after the schema could be read, so a failed Open leaves Connected
  // false and can be tried again.
  FHandle = handle;
}

void TDBConnection::Close() {
  if (FHandle == nullptr) return;
  // close_v2: statements still prepared on the handle keep it alive until finalized.
  sqlite3_close_v2(FHandle);
  FHandle = nullptr;
}

// ---------------------------------------------------------------------------------------------

TDuebelDB::TDuebelDB(TDBConnection& aConnection) : FConnection(&aConnection) { Connect(); }

// FOwnedConnection is declared before FConnection in the class and so is initialized first;
// swapping the two declarations would make get() read an unbuilt pointer.
TDuebelDB::TDuebelDB(const std::string& aFileName)
    : FOwnedConnection(std::make_unique<TDBConnection>(aFileName)), FConnection(FOwnedConnection.get()) {
  Connect();
}

TDuebelDB::~TDuebelDB() {
  FLiteQueryValue = nullptr;
  FQueryList.clear();
}

void TDuebelDB::Connect() {
  const std::string& file = FConnection->FileName();
  std::error_code ec;
  // With the error code argument a file system error does not throw its own exception type but
  // ends in the same "not found" error.
  if (!std::filesystem::exists(std::filesystem::path(file), ec))
    throw EDuebelDBError("DB File " + file + " not found.");
  FConnection->Open();
  if (!FConnection->Connected()) throw EDuebelDBError("Connection Error (DB: " + file + ")");
}

void TDuebelDB::Disconnect() {
  // With the statements finalized first, closing can release the handle at once instead of leaving
  // it to linger for them.
  ClearQueryList();
  FConnection->Close();
}

// Comparing addresses is enough: cached statements keep their closed handle allocated, so a new
// handle cannot get the same address while any of them is left.
void TDuebelDB::CheckCacheConnection() {
  // Statements belong to one connection handle; after a reconnect the old ones are useless.
  if (FConnection->Handle() != FCacheConnection) {
    ClearQueryList();
    FCacheConnection = FConnection->Handle();
  }
}

std::vector<std::string> TDuebelDB::CachedQueryTexts() const {
  std::vector<std::string> texts;
  for (const auto& [sql, query] : FQueryList) texts.push_back(sql);
  return texts;
}

// The reference stays valid until the statement is released, the cache is cleared or a new
// connection handle is noticed. Asking for the same text again resets the statement, so an inner
// loop must not use the SQL text of the loop around it.
TDBQuery& TDuebelDB::GetQuery(const std::string& sql, TDBParams params) {
  if (!FConnection->Connected())
    throw EDuebelDBError("The catalogue connection is closed (DB: " + FConnection->FileName() + ")");
  CheckCacheConnection();
  auto it = FQueryList.find(sql);
  // The query is built before it is inserted, so a statement that fails to prepare leaves no entry
  // behind.
  if (it == FQueryList.end())
    it = FQueryList.emplace(sql, std::make_unique<TDBQuery>(FConnection->Handle(), sql)).first;
  it->second->BindParams(params);
  return *it->second;
}

// The query is asked for its SQL text, so the pointer must be null or refer to a living query.
// Comparing addresses keeps a cached statement when a separately created query with the same text
// is passed.
void TDuebelDB::ReleaseQuery(const TDBQuery* aQuery) {
  if (aQuery == nullptr) return;
  const auto it = FQueryList.find(aQuery->SQL());
  if (it == FQueryList.end() || it->second.get() != aQuery) return;
  if (FLiteQueryValue == aQuery) FLiteQueryValue = nullptr;
  FQueryList.erase(it);
}

void TDuebelDB::ClearQueryList() {
  FLiteQueryValue = nullptr;
  FQueryList.clear();
}

// Failures to prepare, bind or step and a closed connection all end in the catch. Each adds three
// log entries: message, statement and parameters, the last for example as "7, NULL".
bool TDuebelDB::Execute(const std::string& sql, TDBParams params) {
  try {
    GetQuery(sql, params).Execute();
    return true;
  } catch (const std::exception& e) {
    std::string values;
    for (const TDBParam& p : params) values += (values.empty() ? "" : ", ") + p.ToText();
    FErrorLog.push_back(e.what());
    FErrorLog.push_back("\tExecute-Query: " + sql);
    FErrorLog.push_back("\tParameter: " + values);
    return false;
  }
}

bool TDuebelDB::ExecuteValue(const std::string& sql, TDBParams params) {
  try {
    // Forgets the previous value query first, so a failure in GetQuery cannot leave an older
    // result to be read as the new one.
    FLiteQueryValue = nullptr;
    TDBQuery& query = GetQuery(sql, params);
    FLiteQueryValue = &query;
    query.Open();
    return true;
  } catch (const std::exception& e) {
    FErrorLog.push_back(e.what());
    FErrorLog.push_back("\tExecuteValue-Query: " + sql);
    return false;
  }
}

std::int32_t TDuebelDB::GetValue(const std::string& sql, TDBParams params) {
  if (!ExecuteValue(sql, params) || FLiteQueryValue == nullptr || FLiteQueryValue->Eof()) return 0;
  const TDBField& field = FLiteQueryValue->Fields(0);
  // Only a failed query or an empty result gives 0. A NULL in the row throws, as does a value
  // AsInteger refuses; both happen outside ExecuteValue and are not logged.
  if (field.IsNull()) throw EDuebelDBError("NULL is not an integer value (" + sql + ")");
  return field.AsInteger();
}

std::string TDuebelDB::GetValueAsString(const std::string& sql, TDBParams params) {
  if (!ExecuteValue(sql, params) || FLiteQueryValue == nullptr || FLiteQueryValue->Eof()) return {};
  return FLiteQueryValue->Fields(0).AsString();
}

namespace {

// Runs a statement outside the cache. The message belongs to SQLite, so it is copied and freed
// before the throw.
void ExecPlain(sqlite3* handle, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(handle, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error != nullptr ? error : sqlite3_errmsg(handle);
    sqlite3_free(error);
    throw EDuebelDBError(message + " (" + sql + ")");
  }
}

}  // namespace

void TDuebelDB::StartTransaction() {
  // A load may begin after Disconnect; the connection is then opened again. SQLite does not nest
  // transactions, so a second BEGIN inside an open one throws.
  if (!FConnection->Connected()) Connect();
  ExecPlain(FConnection->Handle(), "BEGIN;");
}

void TDuebelDB::Commit() {
  if (InTransaction()) ExecPlain(FConnection->Handle(), "COMMIT;");
}

void TDuebelDB::Rollback() {
  if (!InTransaction()) return;
  // Closing only resets the statements; they stay prepared in the cache for the next load.
  for (auto& [sql, query] : FQueryList) query->Close();
  ExecPlain(FConnection->Handle(), "ROLLBACK;");
}

bool TDuebelDB::InTransaction() const {
  // SQLite switches autocommit off from BEGIN until the transaction ends. The Connected test comes
  // first so that no null handle is passed on.
  return FConnection->Connected() && sqlite3_get_autocommit(FConnection->Handle()) == 0;
}

// ---------------------------------------------------------------------------------------------

TReadTransaction::TReadTransaction(TDuebelDB& aDB) : FDB(aDB) { FDB.StartTransaction(); }

TReadTransaction::~TReadTransaction() {
  // A destructor that lets an exception out ends the program, so a failed rollback is caught here.
  try {
    FDB.Rollback();
  } catch (const std::exception&) {
    // A read transaction that cannot roll back has written nothing; closing the connection
    // ends it. Nothing to report to a caller that is already leaving the load.
    FDB.Disconnect();
  }
}

}  // namespace korvant
