#pragma once
// The catalogue's SQLite access: a read-only connection, prepared statements cached by their
// SQL text, positional parameters, fields found by name without regard to case, and the
// connection wrapper TDuebelDB through which every mapper reads. The catalogue is only ever
// read: loads run inside a transaction that is rolled back (TReadTransaction).
//
// Result-set conventions the mappers rely on: a column is found by name ignoring ASCII case;
// a repeated column name (a joined table's "ID" after the main table's) is renamed with "_1",
// "_2" ... appended in column order; NULL reads as 0, 0.0, "" or false and IsNull tells it apart.

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace korvant {

// Every failure of the catalogue access layer: open, prepare, step, a missing field, a value
// outside its range. The message names what failed, so a load can show it to the user.
class EDuebelDBError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One positional parameter: NULL, a whole number, a floating-point number, a text or bytes.
class TDBParam {
 public:
  using Bytes = std::vector<std::uint8_t>;

  TDBParam() = default;
  TDBParam(std::nullptr_t) {}
  TDBParam(int value) : FValue(static_cast<std::int64_t>(value)) {}
  TDBParam(std::int64_t value) : FValue(value) {}
  TDBParam(bool value) : FValue(static_cast<std::int64_t>(value ? 1 : 0)) {}
  TDBParam(double value) : FValue(value) {}
  TDBParam(const char* value) : FValue(std::string(value)) {}
  TDBParam(std::string value) : FValue(std::move(value)) {}
  TDBParam(std::string_view value) : FValue(std::string(value)) {}
  TDBParam(Bytes value) : FValue(std::move(value)) {}

  bool IsNull() const { return std::holds_alternative<std::monostate>(FValue); }
  // The value as the error log shows it; "NULL" for a null parameter.
  std::string ToText() const;

  const std::variant<std::monostate, std::int64_t, double, std::string, Bytes>& Value() const {
    return FValue;
  }

 private:
  std::variant<std::monostate, std::int64_t, double, std::string, Bytes> FValue;
};

using TDBParams = std::span<const TDBParam>;

// ASCII-case-insensitive hashing and equality for the field-name index.
struct TNoCaseHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const;
};
struct TNoCaseEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

class TDBQuery;

// One column of a query's current row. Valid while its query lives; the values are those of
// the row the query stands on.
class TDBField {
 public:
  TDBField(const TDBQuery& query, int index, std::string name)
      : FQuery(&query), FIndex(index), FName(std::move(name)) {}

  const std::string& FieldName() const { return FName; }
  int Index() const { return FIndex; }

  bool IsNull() const;
  // A whole number; NULL reads as 0. A value outside 32 bits is an error, not a silent cut. A
  // text that is not a number ('abc') raises EDuebelDBError naming the field, for the numbers too.
  std::int32_t AsInteger() const;
  std::int64_t AsLargeInt() const;
  // NULL reads as 0.0.
  double AsFloat() const;
  // UTF-8 text; NULL reads as "".
  std::string AsString() const;
  // Non-zero numbers and the texts "true"/"1" (any case) are true; NULL reads as false.
  bool AsBoolean() const;
  // A date held as ISO text ("YYYY-MM-DD", optionally with a time) or as a number of days;
  // returned as days since 1899-12-30. NULL and an empty text read as 0.
  double AsDateTime() const;
  // The stored bytes of a blob (or of a text); NULL reads as none.
  std::vector<std::uint8_t> AsBytes() const;

 private:
  sqlite3_stmt* Stmt() const;
  void CheckNumericText() const;
  const TDBQuery* FQuery;
  int FIndex;
  std::string FName;
};

// A prepared statement with forward iteration over its rows. Created and owned by the query
// cache of TDuebelDB (or by whoever creates it directly); executing it again re-runs it.
class TDBQuery {
 public:
  // Prepares `sql` on the connection; an error (no such table, no such column, a syntax
  // error) raises EDuebelDBError with SQLite's message and the statement text.
  TDBQuery(sqlite3* connection, std::string sql);
  ~TDBQuery();
  TDBQuery(const TDBQuery&) = delete;
  TDBQuery& operator=(const TDBQuery&) = delete;

  const std::string& SQL() const { return FSQL; }

  // Resets the statement and binds the parameters by position, first parameter first.
  // Positions the statement does not have are an error.
  void BindParams(TDBParams params);
  // Runs the statement from the start and stands on its first row (Eof when there is none).
  void Open();
  // Same as Open, for statements whose rows nobody reads.
  void Execute() { Open(); }
  // Goes to the next row.
  void Next();
  bool Eof() const { return !FOnRow; }
  // Leaves the rows (the statement stays prepared with its parameters).
  void Close();
  bool Active() const { return FActive; }

  int FieldCount() const { return static_cast<int>(FFields.size()); }
  const TDBField& Fields(int index) const;
  // The field of that name; a missing one raises EDuebelDBError naming field and statement.
  const TDBField& FieldByName(std::string_view name) const;
  // The field of that name, or nullptr.
  const TDBField* FindField(std::string_view name) const;
  // How many name lookups of the rows read so far were answered by the column plan.
  std::size_t PlannedLookups() const { return FPlannedLookups; }
  // The result's column names after the renaming of repeated names, in column order.
  std::vector<std::string> FieldNames() const;

  sqlite3_stmt* Handle() const { return FStmt; }

 private:
  void Step();
  [[noreturn]] void Fail(const std::string& what) const;
  const TDBField* LookupField(std::string_view name) const;

  // The column plan: a reader asks for the columns of every row by name, in the same order
  // row after row. The n-th name asked on a row is kept with the field it resolved to; on the
  // next row the n-th request compares its name with the kept one (exact bytes) and takes the
  // field without the case-insensitive hash lookup. A different name at that place is looked
  // up and replaces the entry, so a reader that varies its order stays correct, only slower.
  struct TPlannedField {
    std::string Name;
    const TDBField* Field;
  };
  mutable std::vector<TPlannedField> FPlan;
  mutable std::size_t FPlanPosition = 0;
  mutable std::size_t FPlannedLookups = 0;

  sqlite3* FConnection;
  sqlite3_stmt* FStmt = nullptr;
  std::string FSQL;
  std::vector<TDBField> FFields;
  std::unordered_map<std::string, int, TNoCaseHash, TNoCaseEqual> FFieldIndex;
  bool FActive = false;
  bool FOnRow = false;
};

// A scoped pass over the rows of a query: runs the query when created and leaves its rows when
// the scope ends, also when the code reading them throws, so that no statement stays open
// with a read on the file. Every loop over a catalogue query goes through one:
//   for (TDBCursor rows(db.GetQuery(sql)); !rows.Eof(); rows.Next()) Use(rows->Fields(0));
class TDBCursor {
 public:
  explicit TDBCursor(TDBQuery& aQuery) : FQuery(aQuery) { FQuery.Open(); }
  ~TDBCursor() { FQuery.Close(); }
  TDBCursor(const TDBCursor&) = delete;
  TDBCursor& operator=(const TDBCursor&) = delete;

  bool Eof() const { return FQuery.Eof(); }
  void Next() { FQuery.Next(); }
  const TDBQuery& operator*() const { return FQuery; }
  const TDBQuery* operator->() const { return &FQuery; }

 private:
  TDBQuery& FQuery;
};

// The catalogue file, opened read-only. Stands in for the data-access layer's connection:
// the caller creates it with the file name and hands it to TDuebelDB.
class TDBConnection {
 public:
  explicit TDBConnection(std::string aFileName) : FFileName(std::move(aFileName)) {}
  ~TDBConnection();
  TDBConnection(const TDBConnection&) = delete;
  TDBConnection& operator=(const TDBConnection&) = delete;

  const std::string& FileName() const { return FFileName; }
  // Opens the file read-only; does nothing when already open. Raises EDuebelDBError.
  void Open();
  // Closes the file. Statements still prepared on it keep it alive until they are finalized;
  // TDuebelDB drops its cache when it sees a new connection handle.
  void Close();
  bool Connected() const { return FHandle != nullptr; }
  sqlite3* Handle() const { return FHandle; }

 private:
  std::string FFileName;
  sqlite3* FHandle = nullptr;
};

// The connection wrapper: one connection, the query cache and the error log.
class TDuebelDB {
 public:
  // On a connection supplied by the caller (not owned). Raises "DB File %s not found." when
  // the file does not exist and "Connection Error (DB: %s)" when it does not open.
  explicit TDuebelDB(TDBConnection& aConnection);
  // On a connection of its own to the file.
  explicit TDuebelDB(const std::string& aFileName);
  virtual ~TDuebelDB();
  TDuebelDB(const TDuebelDB&) = delete;
  TDuebelDB& operator=(const TDuebelDB&) = delete;

  TDBConnection& Connection() const { return *FConnection; }
  const std::vector<std::string>& ErrorLog() const { return FErrorLog; }
  // The texts of the cached statements, in text order.
  std::vector<std::string> CachedQueryTexts() const;

  // The prepared statement of `sql`, from the cache or newly prepared, with `params` bound by
  // position. Two calls with one text return the same statement; the cache keeps it.
  TDBQuery& GetQuery(const std::string& sql, TDBParams params = {});
  TDBQuery& GetQuery(const std::string& sql, std::initializer_list<TDBParam> params) {
    return GetQuery(sql, TDBParams(params.begin(), params.size()));
  }
  // Drops the statement when the cache holds it; otherwise nothing.
  void ReleaseQuery(const TDBQuery* aQuery);
  // Drops every cached statement.
  void ClearQueryList();

  // Runs a statement; false after logging the failure with the text and the parameters.
  bool Execute(const std::string& sql, TDBParams params = {});
  bool Execute(const std::string& sql, std::initializer_list<TDBParam> params) {
    return Execute(sql, TDBParams(params.begin(), params.size()));
  }
  // Runs a query and keeps it as the value query; false after logging the failure.
  bool ExecuteValue(const std::string& sql, TDBParams params = {});
  bool ExecuteValue(const std::string& sql, std::initializer_list<TDBParam> params) {
    return ExecuteValue(sql, TDBParams(params.begin(), params.size()));
  }
  // The first column of the first row as a whole number; 0 when the query fails or is empty.
  std::int32_t GetValue(const std::string& sql, TDBParams params = {});
  std::int32_t GetValue(const std::string& sql, std::initializer_list<TDBParam> params) {
    return GetValue(sql, TDBParams(params.begin(), params.size()));
  }
  // The same as text; "" for a failure, no row or NULL.
  std::string GetValueAsString(const std::string& sql, TDBParams params = {});
  std::string GetValueAsString(const std::string& sql, std::initializer_list<TDBParam> params) {
    return GetValueAsString(sql, TDBParams(params.begin(), params.size()));
  }

  void StartTransaction();
  void Commit();
  // Ends the transaction; cached statements are reset first so that none holds a read open.
  void Rollback();
  bool InTransaction() const;

  // Closes the connection after dropping the cache (the readers close between loads).
  void Disconnect();

 private:
  void Connect();
  void CheckCacheConnection();

  std::unique_ptr<TDBConnection> FOwnedConnection;
  TDBConnection* FConnection;
  TDBQuery* FLiteQueryValue = nullptr;
  std::vector<std::string> FErrorLog;
  std::map<std::string, std::unique_ptr<TDBQuery>> FQueryList;
  sqlite3* FCacheConnection = nullptr;
};

// Drops a statement from the connection's cache when it goes out of scope, also when the code
// using it throws.
class TQueryRelease {
 public:
  TQueryRelease(TDuebelDB& aDB, const TDBQuery* aQuery) : FDB(aDB), FQuery(aQuery) {}
  ~TQueryRelease() { FDB.ReleaseQuery(FQuery); }
  TQueryRelease(const TQueryRelease&) = delete;
  TQueryRelease& operator=(const TQueryRelease&) = delete;

 private:
  TDuebelDB& FDB;
  const TDBQuery* FQuery;
};

// Holds a transaction for the lifetime of a load and always rolls it back: the catalogue is
// never written, and a load that fails leaves nothing behind.
class TReadTransaction {
 public:
  explicit TReadTransaction(TDuebelDB& aDB);
  ~TReadTransaction();
  TReadTransaction(const TReadTransaction&) = delete;
  TReadTransaction& operator=(const TReadTransaction&) = delete;

 private:
  TDuebelDB& FDB;
};

}  // namespace korvant
