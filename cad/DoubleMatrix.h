#pragma once
// A dense matrix of doubles of any size with 1-based access (column, row): row and column
// editing, arithmetic, parts, triangular and Cholesky solvers, inversion, determinants and a
// binary stream form of its own. The curve interpolations solve their tridiagonal systems with it.
// Named apart from core's 4 x 4 Matrix, in a namespace of its own.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvant::doublematrix {

// Numeric misuse: sizes that do not fit, a singular system.
class EMathError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class EDivByZero : public EMathError {
 public:
  using EMathError::EMathError;
};
// A stream or file that is not a matrix in our format (or is damaged).
class EMatrixStreamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* MatrixNotSquareText = "Matrix Not Square.";
inline constexpr const char* MatrixNotSameSizeText = "Appliyng Matrix Not Same Size";
inline constexpr const char* DivByZeroText = "Evaluting Can't Complete Because Deviding By Zero";
inline constexpr const char* CannotMultiplyText = "Diese Matrizen können nicht multipliziert werden";
inline constexpr const char* ZeroOnDiagonalText = "Null-Wert in der Matrixdiagonalen ";
inline constexpr const char* SingularText = "Die Matrix ist singulär und kann nicht zerlegt werden";

// Stream layout, little-endian: "MME" length-prefixed (03 4D 4D 45), header word 0x2552, version
// 0x0101, int32 columns, int32 rows, then the doubles row by row.
inline constexpr std::uint16_t MatrixHeaderWord = 0x2552;
inline constexpr std::uint16_t MatrixFormatVersion = 0x0101;
// The largest element block a stream may announce.
inline constexpr std::uint64_t MatrixStreamMaxBytes = 256ull * 1024 * 1024;

// Where FillGridWithMatrix writes: a table of strings (column, row from 0).
class IStringGrid {
 public:
  virtual ~IStringGrid() = default;
  virtual void SetColCount(int aCount) = 0;
  virtual void SetRowCount(int aCount) = 0;
  virtual void SetCell(int aCol, int aRow, const std::string& aText) = 0;
};

class TMatrix {
 public:
  // x columns, y rows, all 0 (negative sizes count as 0).
  TMatrix(int x, int y);
  TMatrix(const TMatrix&) = default;
  TMatrix& operator=(const TMatrix&) = default;

  int ColCount() const { return Acol; }
  int RowCount() const { return Arow; }
  bool ReverseBit() const { return FReverseBit; }

  // M(x, y), column x and row y from 1; 0 outside.
  double getvalues(int x, int y) const;
  // Ignored outside.
  void setvalues(int x, int y, double value);

  void RecreateMatrix(int x, int y);
  void CopyFromMatrix(const TMatrix& z);
  void FillMatrixWithValue(double z);
  // 0 zeros, 1 identity, 2 1, 2, 3 … row by row, 3 the same downwards from ColCount·RowCount,
  // 4 and 5 random integers 0 … ColCount·RowCount − 1; other modes nothing.
  void FillMatrix(int mode);
  void FillRow(int mode, int Row_);
  // Grid of ColCount + x columns and RowCount + y rows; each element as fixed-point text.
  void FillGridWithMatrix(IStringGrid* Grid, int x, int y) const;

  void AddRow();
  void AddCOl();
  void InsertRow(int x);
  void InsertCol(int x);
  void DeleteRow(int x);
  void DeleteCol(int x);
  // Removes the rows (columns) StartDelIndex … EndDelIndex (swapped when reversed, the end
  // clamped to the count); nothing when the start lies outside.
  void DeleteRows(int StartDelIndex, int EndDelIndex);
  void DeleteCols(int StartDelIndex, int EndDelIndex);
  void Exchange(int x, int y, int x2, int y2);
  void ExchangeRows(int y1, int y2);
  void ExchangeCols(int x1, int x2);

  void AddMatrix(const TMatrix& m);
  void SubMatrix(const TMatrix& m);
  void MulMatrixPerDouble(double z);
  void DivMatrixPerDouble(double z);
  // self := s · t.
  void MulMatrix(const TMatrix& s, const TMatrix& t);

  // Columns x … x1, rows y … y1 into A at (1, 1); A is made or resized as needed.
  void TakeMatrixPart(int x, int y, int x1, int y1, std::unique_ptr<TMatrix>& A) const;
  // The same block into the existing A with its top-left at (tx, ty); the last two indices are
  // not used.
  void TakePartsOfMatrixPart(int x, int y, int x1, int y1, int tx, int ty, int unused1, int unused2, TMatrix& A) const;
  void PlaceMatrixPart(const TMatrix& A, int x, int y);
  void AddAndPlaceMatrixPart(const TMatrix& A, int x, int y);

  // Self is the square coefficient matrix (left decomposed), V1 the right side; LoesV becomes the
  // solution of V1's size. The pivoted solve takes several right sides (columns) at once.
  void DreieckSolve(const TMatrix& V1, TMatrix& LoesV);
  void DreieckSolve_WithPivot(const TMatrix& V1, TMatrix& LoesV);
  // Without a right side only the decomposition is done.
  void CholeskySolve(const TMatrix* V1, TMatrix& LoesV, int ProgressHandle = 0);
  void CholeskyPreparation();
  void CholeskyExecution(const TMatrix* V1, TMatrix& LoesV) const;
  void InvertMatrix();
  void InvertMatrix_LongWay();
  double GetDeterminante();
  double GetDeterminate_2() const;

  void SaveToStream(std::ostream& AStream) const;
  // Refuses a wrong signature, header word or version, hostile counts and a short stream with
  // EMatrixStreamError; the matrix is replaced only when the whole stream was read.
  void LoadFromStream(std::istream& AStream);
  // Written to a temporary file beside the target and renamed over it.
  void SaveToFile(const std::filesystem::path& Name) const;
  void LoadFromFile(const std::filesystem::path& Name);

 private:
  // Row by row in one block: the solvers walk rows.
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y - 1) * static_cast<std::size_t>(Acol) + static_cast<std::size_t>(x - 1);
  }
  double& At(int x, int y) { return AItems[Index(x, y)]; }
  double At(int x, int y) const { return AItems[Index(x, y)]; }
  // The matrix in a new shape, each element taken from aSource(column, row) of the old one.
  template <class F>
  void Reshape(int aCols, int aRows, F aSource);
  void RequireSquareSystem(const TMatrix* V1) const;
  // One elimination step below the pivot (k, k): the factors stay below the diagonal.
  void EliminateBelow(int k);
  // Forward substitution of the unit lower factor (self) on y in place.
  void ForwardSubstitute(std::vector<double>& y) const;
  // Back substitution of an upper triangle (self) on y into a column of LoesV (sized already).
  void BackSubstitute(const std::vector<double>& y, TMatrix& LoesV, int aColumn) const;

  int Acol = 0;
  int Arow = 0;
  std::vector<double> AItems;
  bool FReverseBit = false;
};

}  // namespace korvant::doublematrix
