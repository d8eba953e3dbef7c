/*
 * Implements a dense matrix of doubles addressed as (column, row) from 1, with editing of rows and
 * columns, arithmetic, linear solvers, inversion, determinants and a little-endian stream format.
 * The elements lie row by row in one vector, and most changes of shape go through Reshape. The
 * Dreieck and Cholesky solvers factor the matrix in place, so afterwards it holds the factors and
 * no longer the system. CholeskyPreparation followed by CholeskyExecution splits factoring from
 * solving, which lets one factorisation serve many right sides. Inversion, determinants and
 * loading work on a separate matrix, so an exception from them leaves the elements as they were.
 */
#include "cad/DoubleMatrix.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <istream>
#include <ostream>
#include <random>
#include <system_error>
#include <utility>

#include "core/FormatSettings.h"
#include "core/KorvantAssert.h"

namespace korvant::doublematrix {

namespace {

// The generator of FillMatrix 4 and 5, one per thread.
std::mt19937& MatrixRandom() {
  // Seeded once per thread from the random device, so the fills need no lock and differ from run
  // to run.
  thread_local std::mt19937 generator{std::random_device{}()};
  return generator;
}

// Fixed-point text of 5 significant digits with 8 decimals; scientific when the integer part
// has more digits than that.
std::string GridText(double aValue) {
  if (!std::isfinite(aValue)) return FormatFixed(aValue, 8);
  std::array<char, 64> buffer{};
  // Precision 4 gives 5 significant digits. The exponent is read from this rounded text, so
  // 99999.6 counts as 1.0000e+05 and takes the scientific form.
  const auto res = std::to_chars(buffer.data(), buffer.data() + buffer.size(), aValue, std::chars_format::scientific, 4);
  const std::string text(buffer.data(), res.ptr);
  const std::size_t e = text.find('e');
  int exponent = 0;
  // from_chars does not accept a leading plus sign, so it is skipped.
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
  double rounded = aValue;
  std::from_chars(text.data(), text.data() + text.size(), rounded);
  // 1234.567 becomes 1.2346e+03 and is shown as 1234.6 with 8 decimals; 123456 has exponent 5 and
  // ends as 1.2346E+005. Negative exponents also stay in fixed form.
  if (exponent < 5) return FormatFixed(rounded, 8);
  std::string mantissa = text.substr(0, e);
  // to_chars writes a point whatever the locale, so the configured separator is put in here.
  std::replace(mantissa.begin(), mantissa.end(), '.', FormatSettings().DecimalSeparator);
  std::string digits = std::to_string(exponent);
  while (digits.size() < 3) digits.insert(digits.begin(), '0');
  return mantissa + "E+" + digits;
}

// Shifting out single bytes keeps the format independent of the host's byte order. aBytes may be
// at most 8, the size of the buffer.
void PutLE(std::ostream& aStream, std::uint64_t aValue, int aBytes) {
  std::array<char, 8> bytes{};
  for (int i = 0; i < aBytes; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>((aValue >> (8 * i)) & 0xFF);
  aStream.write(bytes.data(), aBytes);
}

std::uint64_t GetLE(const unsigned char* aBytes, int aCount) {
  std::uint64_t value = 0;
  for (int i = 0; i < aCount; ++i) value |= static_cast<std::uint64_t>(aBytes[i]) << (8 * i);
  return value;
}

[[noreturn]] void ZeroPivot(int k) { throw EMathError(ZeroOnDiagonalText + std::to_string(k)); }

}  // namespace

TMatrix::TMatrix(int x, int y) { RecreateMatrix(x, y); }

// Builds the new shape completely before touching this matrix, because aSource reads the old
// elements through At with the old dimensions. aSource is asked for each element of the new shape
// and must map it to a valid old position or supply a value. FReverseBit is left alone.
template <class F>
void TMatrix::Reshape(int aCols, int aRows, F aSource) {
  TMatrix shaped(aCols, aRows);
  for (int r = 1; r <= aRows; ++r)
    for (int c = 1; c <= aCols; ++c) shaped.At(c, r) = aSource(c, r);
  Acol = shaped.Acol;
  Arow = shaped.Arow;
  AItems = std::move(shaped.AItems);
}

// Outside positions read as 0 here and are ignored by setvalues. TakePartsOfMatrixPart and
// PlaceMatrixPart rely on this to clip at the edges.
double TMatrix::getvalues(int x, int y) const {
  if (x < 1 || x > Acol || y < 1 || y > Arow) return 0.0;
  return At(x, y);
}

void TMatrix::setvalues(int x, int y, double value) {
  if (x < 1 || x > Acol || y < 1 || y > Arow) return;
  At(x, y) = value;
}

// Negative counts become 0, and old contents are dropped even when the size stays the same. The
// counts are widened before the product so that it is not formed in int.
void TMatrix::RecreateMatrix(int x, int y) {
  Acol = std::max(x, 0);
  Arow = std::max(y, 0);
  AItems.assign(static_cast<std::size_t>(Acol) * static_cast<std::size_t>(Arow), 0.0);
}

void TMatrix::CopyFromMatrix(const TMatrix& z) {
  if (&z == this) return;
  Acol = z.Acol;
  Arow = z.Arow;
  AItems = z.AItems;
}

void TMatrix::FillMatrixWithValue(double z) {
  std::fill(AItems.begin(), AItems.end(), z);
}

// Modes 2 and 3 number the elements row by row, upwards and downwards: a 2 by 2 matrix gets 1, 2,
// 3, 4 or 4, 3, 2, 1. Modes 4 and 5 draw whole numbers from 0 to the element count less 1, repeats
// included. An unknown mode returns at the first element and changes nothing.
void TMatrix::FillMatrix(int mode) {
  const double total = static_cast<double>(Acol) * Arow;
  double next = 1.0;
  for (int r = 1; r <= Arow; ++r)
    for (int c = 1; c <= Acol; ++c) {
      switch (mode) {
        case 0: At(c, r) = 0.0; break;
        case 1: At(c, r) = c == r ? 1.0 : 0.0; break;
        case 2: At(c, r) = next; break;
        case 3: At(c, r) = total - next + 1.0; break;
        case 4:
        case 5: {
          std::uniform_int_distribution<long long> draw(0, static_cast<long long>(total) - 1);
          At(c, r) = static_cast<double>(draw(MatrixRandom()));
          break;
        }
        default: return;
      }
      next += 1.0;
    }
}

void TMatrix::FillRow(int mode, int Row_) {
  if (mode != 0 || Row_ < 1 || Row_ > Arow) return;
  for (int c = 1; c <= Acol; ++c) At(c, Row_) = 0.0;
}

// x and y are the numbers of leading grid columns and rows to leave unwritten, for example for
// headings. Grid cells count from 0, hence the -1.
void TMatrix::FillGridWithMatrix(IStringGrid* Grid, int x, int y) const {
  if (Grid == nullptr) return;
  Grid->SetColCount(Acol + x);
  Grid->SetRowCount(Arow + y);
  for (int c = 1; c <= Acol; ++c)
    for (int r = 1; r <= Arow; ++r) Grid->SetCell(c - 1 + x, r - 1 + y, GridText(At(c, r)));
}

// With storage row by row a new last row is just more zeros at the end. Arow is raised only after
// the resize, so a failed allocation leaves size and counts in step.
void TMatrix::AddRow() {
  AItems.resize(AItems.size() + static_cast<std::size_t>(Acol), 0.0);
  ++Arow;
}

// A new column widens each stored row, so the elements have to be moved, unlike in AddRow.
void TMatrix::AddCOl() {
  Reshape(Acol + 1, Arow, [this](int c, int r) { return c <= Acol ? At(c, r) : 0.0; });
}

// x must be an existing row; a row after the last one comes from AddRow. Inserting at 2 into three
// rows turns the old rows 1, 2, 3 into 1, 3, 4.
void TMatrix::InsertRow(int x) {
  if (x < 1 || x > Arow) return;
  Reshape(Acol, Arow + 1, [this, x](int c, int r) { return r < x ? At(c, r) : r == x ? 0.0 : At(c, r - 1); });
}

void TMatrix::InsertCol(int x) {
  if (x < 1 || x > Acol) return;
  Reshape(Acol + 1, Arow, [this, x](int c, int r) { return c < x ? At(c, r) : c == x ? 0.0 : At(c - 1, r); });
}

void TMatrix::DeleteRow(int x) {
  if (x < 1 || x > Arow) return;
  Reshape(Acol, Arow - 1, [this, x](int c, int r) { return At(c, r < x ? r : r + 1); });
}

void TMatrix::DeleteCol(int x) {
  if (x < 1 || x > Acol) return;
  Reshape(Acol - 1, Arow, [this, x](int c, int r) { return At(c < x ? c : c + 1, r); });
}

// Both ends are included and may come in either order. A start outside the matrix does nothing,
// while an end beyond it is clipped: rows 4 to 9 of 5 become 4 to 5, removed is 2 and 3 rows stay.
void TMatrix::DeleteRows(int StartDelIndex, int EndDelIndex) {
  if (EndDelIndex < StartDelIndex) std::swap(StartDelIndex, EndDelIndex);
  if (StartDelIndex < 1 || StartDelIndex > Arow) return;
  EndDelIndex = std::min(EndDelIndex, Arow);
  const int removed = EndDelIndex - StartDelIndex + 1;
  Reshape(Acol, Arow - removed,
          [&](int c, int r) { return At(c, r < StartDelIndex ? r : r + removed); });
}

// Follows the rules of DeleteRows, applied to columns.
void TMatrix::DeleteCols(int StartDelIndex, int EndDelIndex) {
  if (EndDelIndex < StartDelIndex) std::swap(StartDelIndex, EndDelIndex);
  if (StartDelIndex < 1 || StartDelIndex > Acol) return;
  EndDelIndex = std::min(EndDelIndex, Acol);
  const int removed = EndDelIndex - StartDelIndex + 1;
  Reshape(Acol - removed, Arow,
          [&](int c, int r) { return At(c < StartDelIndex ? c : c + removed, r); });
}

void TMatrix::Exchange(int x, int y, int x2, int y2) {
  const double a = getvalues(x, y);
  const double b = getvalues(x2, y2);
  setvalues(x, y, b);
  setvalues(x2, y2, a);
}

// Swaps the two stored rows as blocks. Equal rows are turned away first because swap_ranges needs
// ranges that do not overlap.
void TMatrix::ExchangeRows(int y1, int y2) {
  if (y1 < 1 || y1 > Arow || y2 < 1 || y2 > Arow || y1 == y2) return;
  std::swap_ranges(AItems.begin() + static_cast<std::ptrdiff_t>(Index(1, y1)),
                   AItems.begin() + static_cast<std::ptrdiff_t>(Index(1, y1) + static_cast<std::size_t>(Acol)),
                   AItems.begin() + static_cast<std::ptrdiff_t>(Index(1, y2)));
}

void TMatrix::ExchangeCols(int x1, int x2) {
  if (x1 < 1 || x1 > Acol || x2 < 1 || x2 > Acol || x1 == x2) return;
  for (int r = 1; r <= Arow; ++r) std::swap(At(x1, r), At(x2, r));
}

void TMatrix::AddMatrix(const TMatrix& m) {
  if (m.Acol != Acol || m.Arow != Arow) throw EMathError(MatrixNotSameSizeText);
  for (int c = 1; c <= Acol; ++c)
    for (int r = 1; r <= Arow; ++r) At(c, r) += m.At(c, r);
}

void TMatrix::SubMatrix(const TMatrix& m) {
  if (m.Acol != Acol || m.Arow != Arow) throw EMathError(MatrixNotSameSizeText);
  for (int c = 1; c <= Acol; ++c)
    for (int r = 1; r <= Arow; ++r) At(c, r) -= m.At(c, r);
}

void TMatrix::MulMatrixPerDouble(double z) {
  for (double& v : AItems) v *= z;
}

// Only an exact zero is refused; a tiny divisor goes through and may give infinities.
void TMatrix::DivMatrixPerDouble(double z) {
  if (z == 0.0) throw EDivByZero(DivByZeroText);
  for (double& v : AItems) v /= z;
}

// Element (i, j) is row j of s times column i of t, so 2 columns by 3 rows times 4 columns by 2
// rows gives 4 columns by 3 rows. The product is collected apart, which allows s or t to be this
// matrix.
void TMatrix::MulMatrix(const TMatrix& s, const TMatrix& t) {
  if (s.Acol != t.Arow) throw EMathError(CannotMultiplyText);
  TMatrix product(t.Acol, s.Arow);
  for (int i = 1; i <= t.Acol; ++i)
    for (int j = 1; j <= s.Arow; ++j) {
      double sum = 0.0;
      for (int k = 1; k <= s.Acol; ++k) sum += s.At(k, j) * t.At(i, k);
      product.At(i, j) = sum;
    }
  *this = std::move(product);
}

// The corners are inclusive, and x1 = x - 1 or y1 = y - 1 asks for an empty part. A is created
// when null and otherwise reused, resized only if its size differs.
void TMatrix::TakeMatrixPart(int x, int y, int x1, int y1, std::unique_ptr<TMatrix>& A) const {
  KORVANT_ASSERT(x >= 1 && y >= 1 && x <= Acol && x1 <= Acol && y <= Arow && y1 <= Arow && x1 >= x - 1 && y1 >= y - 1,
                 "index out of bounds in TMatrix.TakeMatrixPart");
  const int w = x1 - x + 1;
  const int h = y1 - y + 1;
  if (!A) A = std::make_unique<TMatrix>(w, h);
  else if (A->Acol != w || A->Arow != h) A->RecreateMatrix(w, h);
  for (int c = 0; c < w; ++c)
    for (int r = 0; r < h; ++r) A->At(c + 1, r + 1) = At(x + c, y + r);
}

// Copies with clipping on both sides: source positions outside this matrix write 0 into A, and
// target positions outside A are dropped. A keeps its size.
void TMatrix::TakePartsOfMatrixPart(int x, int y, int x1, int y1, int tx, int ty, int /*unused1*/, int /*unused2*/,
                                    TMatrix& A) const {
  for (int c = x; c <= x1; ++c)
    for (int r = y; r <= y1; ++r) A.setvalues(tx + c - x, ty + r - y, getvalues(c, r));
}

void TMatrix::PlaceMatrixPart(const TMatrix& A, int x, int y) {
  for (int c = 1; c <= A.Acol; ++c)
    for (int r = 1; r <= A.Arow; ++r) setvalues(x + c - 1, y + r - 1, A.At(c, r));
}

// Adds to what is there, so overlapping parts accumulate; elements that fall outside are skipped.
void TMatrix::AddAndPlaceMatrixPart(const TMatrix& A, int x, int y) {
  for (int c = 1; c <= A.Acol; ++c)
    for (int r = 1; r <= A.Arow; ++r) {
      const int tc = x + c - 1;
      const int tr = y + r - 1;
      if (tc >= 1 && tc <= Acol && tr >= 1 && tr <= Arow) At(tc, tr) += A.At(c, r);
    }
}

// A null V1 limits the test to squareness. The column count of V1 is not tested.
void TMatrix::RequireSquareSystem(const TMatrix* V1) const {
  if (Acol != Arow || (V1 != nullptr && V1->Arow != Arow)) throw EMathError(MatrixNotSquareText);
}

// Solves the upper triangle, diagonal included, from the last row up, since each unknown needs
// those after it. LoesV must already have n rows and the column aColumn. The Cholesky factor works
// here too because its transpose is mirrored into the upper triangle.
void TMatrix::BackSubstitute(const std::vector<double>& y, TMatrix& LoesV, int aColumn) const {
  const int n = Arow;
  for (int i = n; i >= 1; --i) {
    double sum = y[static_cast<std::size_t>(i - 1)];
    for (int j = i + 1; j <= n; ++j) sum -= LoesV.At(aColumn, j) * At(j, i);
    LoesV.At(aColumn, i) = sum / At(i, i);
  }
}

// At(k, k) must not be zero. The factor is stored where elimination would leave a zero, and
// ForwardSubstitute reads it from there. With the rows (2, 1) and (6, 5) the factor is 3 and the
// second diagonal element becomes 5 - 3 * 1 = 2.
void TMatrix::EliminateBelow(int k) {
  const int n = Arow;
  for (int j = k + 1; j <= n; ++j) {
    const double f = At(k, j) / At(k, k);
    At(k, j) = f;
    // A zero factor changes nothing (banded systems stay cheap).
    if (f == 0.0) continue;
    for (int c = k + 1; c <= n; ++c) At(c, j) -= f * At(c, k);
  }
}

// Applies the stored factors to the right side in place. Ascending rows matter, as each uses
// finished earlier values, and no division is needed because the diagonal of this factor is an
// implied 1. For the rows (2, 1), (6, 5) and right side (3, 11), y becomes (3, 2) and
// BackSubstitute then gives (1, 1).
void TMatrix::ForwardSubstitute(std::vector<double>& y) const {
  for (int i = 1; i <= Arow; ++i)
    for (int j = 1; j < i; ++j) y[static_cast<std::size_t>(i - 1)] -= y[static_cast<std::size_t>(j - 1)] * At(j, i);
}

// Solves for the first column of V1 only and never exchanges rows. A zero pivot throws with the
// matrix already partly eliminated.
void TMatrix::DreieckSolve(const TMatrix& V1, TMatrix& LoesV) {
  RequireSquareSystem(&V1);
  const int n = Arow;
  for (int k = 1; k <= n; ++k) {
    // Without pivoting a zero pivot would spread infinities and NaN into the solution.
    if (At(k, k) == 0.0) ZeroPivot(k);
    EliminateBelow(k);
  }
  std::vector<double> y(static_cast<std::size_t>(n));
  // Copied out before LoesV is resized, so V1 and LoesV may be the same matrix.
  for (int i = 1; i <= n; ++i) y[static_cast<std::size_t>(i - 1)] = V1.getvalues(1, i);
  ForwardSubstitute(y);
  LoesV.RecreateMatrix(1, n);
  BackSubstitute(y, LoesV, 1);
}

void TMatrix::DreieckSolve_WithPivot(const TMatrix& V1, TMatrix& LoesV) {
  RequireSquareSystem(&V1);
  const int n = Arow;
  // The row permutation P as the original row of each row (P · V1 without an n × n matrix).
  std::vector<int> permutation(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) permutation[static_cast<std::size_t>(i)] = i + 1;
  // Takes the largest absolute value at or below the diagonal as pivot, which keeps the factors at
  // 1 or less in size. On a tie the upper row stays.
  for (int k = 1; k < n; ++k) {
    int pivotRow = k;
    double largest = std::fabs(At(k, k));
    for (int r = k + 1; r <= n; ++r)
      if (std::fabs(At(k, r)) > largest) {
        largest = std::fabs(At(k, r));
        pivotRow = r;
      }
    if (pivotRow != k) {
      // Whole rows are exchanged, including the factors already stored on the left, so each factor
      // stays with its row. The permutation has to follow in the same step.
      ExchangeRows(k, pivotRow);
      std::swap(permutation[static_cast<std::size_t>(k - 1)], permutation[static_cast<std::size_t>(pivotRow - 1)]);
    }
    if (At(k, k) == 0.0) ZeroPivot(k);
    EliminateBelow(k);
  }
  // The last pivot is tested too: a singular system is reported, not answered with infinities.
  if (n > 0 && At(n, n) == 0.0) ZeroPivot(n);
  const int m = V1.Acol;
  TMatrix solution(m, n);
  std::vector<double> y(static_cast<std::size_t>(n));
  for (int column = 1; column <= m; ++column) {
    // Fetches the right side in the exchanged order: after one exchange of two rows the
    // permutation is 2, 1 and y starts with row 2 of V1. The elimination is done once and serves
    // each column.
    for (int i = 1; i <= n; ++i)
      y[static_cast<std::size_t>(i - 1)] = V1.At(column, permutation[static_cast<std::size_t>(i - 1)]);
    ForwardSubstitute(y);
    BackSubstitute(y, solution, column);
  }
  LoesV = std::move(solution);
}

// Factors a symmetric matrix into L times its transpose and then solves for the first column of
// V1; with a null V1 it only factors. Just the diagonal and the elements below it are read as
// input, and symmetry is not tested. The rows (4, 2) and (2, 5) give L with 2, then 1 and sqrt(5 -
// 1) = 2.
void TMatrix::CholeskySolve(const TMatrix* V1, TMatrix& LoesV, int /*ProgressHandle*/) {
  RequireSquareSystem(V1);
  const int n = Arow;
  for (int i = 1; i <= n; ++i) {
    double s = 0.0;
    for (int k = 1; k < i; ++k) s += At(k, i) * At(k, i);
    // What remains under the root must be at least about 1e-8, an absolute limit that does not
    // follow the scale of the matrix. Otherwise the matrix counts as singular or not positive
    // definite.
    const bool bad = i == 1 ? At(1, 1) < 1e-8 : (s > At(i, i) || std::fabs(s - At(i, i)) < 1e-8);
    if (bad) throw EMathError(SingularText);
    At(i, i) = std::sqrt(At(i, i) - s);
    for (int j = i + 1; j <= n; ++j) {
      double v = At(i, j);
      for (int k = 1; k < i; ++k) v -= At(k, j) * At(k, i);
      At(i, j) = v / At(i, i);
      // Mirrored so that BackSubstitute finds the transposed factor in the upper triangle.
      At(j, i) = At(i, j);
    }
  }
  CholeskyExecution(V1, LoesV);
}

// Same factorisation as in CholeskySolve, but products with a known zero are skipped, which saves
// work on sparse matrices. Run it once, then CholeskyExecution for each right side; a second run
// would factor the factors.
void TMatrix::CholeskyPreparation() {
  if (Acol != Arow) throw EMathError(MatrixNotSquareText);
  const int n = Arow;
  // Which off-diagonal results are non-zero: only those enter the sums.
  std::vector<std::vector<bool>> nonZero(static_cast<std::size_t>(n + 1), std::vector<bool>(static_cast<std::size_t>(n + 1), false));
  for (int i = 1; i <= n; ++i) {
    double s = 0.0;
    for (int k = 1; k < i; ++k)
      if (nonZero[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)]) s += At(k, i) * At(k, i);
    if (At(i, i) - s < 1e-8) throw EMathError(SingularText);
    At(i, i) = std::sqrt(At(i, i) - s);
    for (int j = i + 1; j <= n; ++j) {
      double v = At(i, j);
      for (int k = 1; k < i; ++k)
        if (nonZero[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)] &&
            nonZero[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)])
          v -= At(k, j) * At(k, i);
      v /= At(i, i);
      // Results of 1e-12 or less in size are stored as exact zeros, so that the stored factor
      // agrees with the marks used in later sums.
      const bool marked = std::fabs(v) > 1e-12;
      nonZero[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = marked;
      At(i, j) = marked ? v : 0.0;
      At(j, i) = At(i, j);
    }
  }
}

// Expects the factor in this matrix and leaves it unchanged. A null V1 returns with LoesV
// untouched.
void TMatrix::CholeskyExecution(const TMatrix* V1, TMatrix& LoesV) const {
  if (V1 == nullptr) return;
  RequireSquareSystem(V1);
  const int n = Arow;
  std::vector<double> z(static_cast<std::size_t>(n));
  for (int j = 1; j <= n; ++j) {
    double sum = V1->getvalues(1, j);
    for (int k = 1; k < j; ++k) sum -= z[static_cast<std::size_t>(k - 1)] * At(k, j);
    // Unlike in ForwardSubstitute, the diagonal of the Cholesky factor is not 1, so each step
    // divides by it.
    z[static_cast<std::size_t>(j - 1)] = sum / At(j, j);
  }
  LoesV.RecreateMatrix(1, n);
  BackSubstitute(z, LoesV, 1);
}

// Gauss-Jordan inversion within one n by n copy, without row exchanges: a zero met on the diagonal
// throws, where InvertMatrix_LongWay would look for another row. The rows (2, 1) and (1, 1) become
// (0.5, 0.5) and (-0.5, 0.5) after the first pivot, then (1, -1) and (-1, 2).
void TMatrix::InvertMatrix() {
  if (Acol != Arow) throw EMathError(MatrixNotSquareText);
  const int n = Arow;
  TMatrix work(*this);
  for (int i = 1; i <= n; ++i) {
    if (work.At(i, i) == 0.0) ZeroPivot(i);
    const double d = 1.0 / work.At(i, i);
    for (int j = 1; j <= n; ++j) {
      if (j == i || work.At(i, j) == 0.0) continue;
      work.At(i, j) = -d * work.At(i, j);
      for (int k = 1; k <= n; ++k)
        if (k != i && work.At(k, i) != 0.0) work.At(k, j) += work.At(i, j) * work.At(k, i);
    }
    work.At(i, i) = d;
    // The pivot row is scaled last because the updates of the other rows above need its unscaled
    // values.
    for (int k = 1; k <= n; ++k)
      if (k != i && work.At(k, i) != 0.0) work.At(k, i) *= d;
  }
  *this = std::move(work);
}

// Inverts with row exchanges on a matrix twice as wide, whose right half starts as the identity
// and ends as the inverse.
void TMatrix::InvertMatrix_LongWay() {
  if (Acol != Arow) throw EMathError(MatrixNotSquareText);
  const int n = Arow;
  TMatrix work(2 * n, n);
  for (int c = 1; c <= n; ++c)
    for (int r = 1; r <= n; ++r) work.At(c, r) = At(c, r);
  for (int i = 1; i <= n; ++i) work.At(n + i, i) = 1.0;
  for (int j = 1; j <= n; ++j) {
    int pivotRow = j;
    double largest = std::fabs(work.At(j, j));
    for (int r = j + 1; r <= n; ++r)
      if (std::fabs(work.At(j, r)) > largest) {
        largest = std::fabs(work.At(j, r));
        pivotRow = r;
      }
    if (largest == 0.0) throw EMathError(SingularText);
    // Columns left of j are not read again, so the exchange can start at j.
    if (pivotRow != j)
      for (int c = j; c <= 2 * n; ++c) std::swap(work.At(c, j), work.At(c, pivotRow));
    const double scale = 1.0 / work.At(j, j);
    for (int c = j + 1; c <= 2 * n; ++c) work.At(c, j) *= scale;
    // Column j itself is not cleared below the pivot; later steps never read those leftovers.
    for (int r = j + 1; r <= n; ++r)
      for (int c = j + 1; c <= 2 * n; ++c) work.At(c, r) -= work.At(c, j) * work.At(j, r);
  }
  // Clears the left upper triangle from the bottom up, using rows that are already finished. Only
  // the right half is computed, as the left would just become the identity.
  for (int l = n; l >= 1; --l)
    for (int m = l + 1; m <= n; ++m)
      for (int c = n + 1; c <= 2 * n; ++c) work.At(c, l) -= work.At(c, m) * work.At(m, l);
  std::unique_ptr<TMatrix> inverse;
  // An empty matrix would break the bounds that TakeMatrixPart asserts, since column 1 does not
  // exist.
  if (n == 0) {
    RecreateMatrix(0, 0);
    return;
  }
  work.TakeMatrixPart(n + 1, 1, 2 * n, n, inverse);
  *this = std::move(*inverse);
}

// Eliminates on a copy and multiplies the diagonal; FReverseBit records whether the number of
// exchanges was odd. The rows (0, 2) and (3, 4) are exchanged, giving 3 * 2 = 6 and, with the sign
// turned, -6. An empty matrix gives 1.
double TMatrix::GetDeterminante() {
  if (Acol != Arow) throw EMathError(MatrixNotSquareText);
  TMatrix m(*this);
  const int n = Arow;
  FReverseBit = false;
  for (int i = 1; i < n; ++i) {
    if (m.At(i, i) == 0.0) {
      int row = 0;
      for (int j = i + 1; j <= n && row == 0; ++j)
        if (m.At(i, j) != 0.0) row = j;
      if (row != 0) m.ExchangeRows(i, row);
      else m.ExchangeCols(i, i + 1);
      FReverseBit = !FReverseBit;
      // A column without a non-zero element from row i down: the matrix is singular.
      if (m.At(i, i) == 0.0) return 0.0;
    }
    for (int j = i + 1; j <= n; ++j) {
      const double f = -m.At(i, j) / m.At(i, i);
      for (int c = i; c <= n; ++c) m.At(c, j) = m.At(c, i) * f + m.At(c, j);
    }
  }
  double result = 1.0;
  for (int i = 1; i <= n; ++i) result *= m.At(i, i);
  return FReverseBit ? -result : result;
}

// Exchanges columns instead of rows and keeps the sign in a local result, so it can be const. For
// the rows (1, 2) and (3, 4) the second column wins with 2/6 against 1/4; the pivot 2 and the last
// element 1, with the sign turned, give -2.
double TMatrix::GetDeterminate_2() const {
  if (Acol != Arow) throw EMathError(MatrixNotSquareText);
  const int n = Arow;
  if (n == 0) return 1.0;
  TMatrix m(*this);
  double result = 1.0;
  for (int i = 1; i < n; ++i) {
    int chosen = 1;
    double best = 0.0;
    for (int c = i; c <= n; ++c) {
      double sum = 0.0;
      for (int r = i; r <= n; ++r) sum += std::fabs(m.At(c, r));
      // Each candidate is weighed against the sum of its own column, so a column of large numbers
      // has no advantage. The margin of 1e-15 below keeps the earlier column on a near tie.
      const double scaled = sum > 0.0 ? std::fabs(m.At(c, i)) / sum : 0.0;
      if (scaled - best > 1e-15) {
        best = scaled;
        chosen = c;
      }
    }
    // Only zeros left to pivot on: the matrix is singular.
    if (best == 0.0) return 0.0;
    if (chosen != i) {
      m.ExchangeCols(i, chosen);
      result = -result;
    }
    const double pivot = m.At(i, i);
    if (pivot == 0.0) return 0.0;
    for (int c = i + 1; c <= n; ++c) m.At(c, i) /= pivot;
    for (int c = i + 1; c <= n; ++c)
      for (int r = i + 1; r <= n; ++r) m.At(c, r) -= m.At(c, i) * m.At(i, r);
    result *= pivot;
  }
  // The loop stops before the last diagonal element, so it is multiplied in here; for a 1 by 1
  // matrix it is the whole result.
  return result * m.At(n, n);
}

// Writes a 16-byte header and then 8 bytes per element, row by row: 3 columns by 2 rows take 16 +
// 48 = 64 bytes. The bit pattern is kept, NaN included. Stream errors are left to the caller, as
// SaveToFile does with its test after the flush.
void TMatrix::SaveToStream(std::ostream& AStream) const {
  AStream.write("\x03MME", 4);
  PutLE(AStream, MatrixHeaderWord, 2);
  PutLE(AStream, MatrixFormatVersion, 2);
  PutLE(AStream, static_cast<std::uint32_t>(Acol), 4);
  PutLE(AStream, static_cast<std::uint32_t>(Arow), 4);
  for (int r = 1; r <= Arow; ++r)
    for (int c = 1; c <= Acol; ++c) PutLE(AStream, std::bit_cast<std::uint64_t>(At(c, r)), 8);
}

// Checks the header and the announced size before allocating, and replaces this matrix only after
// the last element has been read.
void TMatrix::LoadFromStream(std::istream& AStream) {
  std::array<unsigned char, 16> header{};
  AStream.read(reinterpret_cast<char*>(header.data()), header.size());
  if (AStream.gcount() != static_cast<std::streamsize>(header.size()))
    throw EMatrixStreamError("Matrix stream too short: " + std::to_string(AStream.gcount()) + " of 16 header bytes");
  if (std::memcmp(header.data(), "\x03MME", 4) != 0) throw EMatrixStreamError("Wrong signature of matrix");
  if (GetLE(header.data() + 4, 2) != MatrixHeaderWord) throw EMatrixStreamError("Wrong header of matrix");
  if (GetLE(header.data() + 6, 2) != MatrixFormatVersion) throw EMatrixStreamError("Version of file not supported");
  // Going through 32 bits turns a count with the top bit set into a negative one, which is
  // rejected below.
  const auto cols = static_cast<std::int32_t>(static_cast<std::uint32_t>(GetLE(header.data() + 8, 4)));
  const auto rows = static_cast<std::int32_t>(static_cast<std::uint32_t>(GetLE(header.data() + 12, 4)));
  const std::string counts = std::to_string(cols) + " columns and " + std::to_string(rows) + " rows";
  if (cols < 0 || rows < 0) throw EMatrixStreamError("Matrix stream with negative counts: " + counts);
  // Two counts near 2^31 can wrap this 64-bit product, so the limits on each single count below
  // are needed as well.
  const std::uint64_t bytes = static_cast<std::uint64_t>(cols) * static_cast<std::uint64_t>(rows) * 8u;
  // Also a count that no non-empty matrix within the cap could have (0 columns by a billion rows).
  if (bytes > MatrixStreamMaxBytes || static_cast<std::uint64_t>(cols) * 8u > MatrixStreamMaxBytes ||
      static_cast<std::uint64_t>(rows) * 8u > MatrixStreamMaxBytes)
    throw EMatrixStreamError("Matrix stream too large: " + counts + " need more than 256 MiB");
  // Where the stream can tell what is left, the announced elements must be there.
  const std::istream::pos_type here = AStream.tellg();
  // A stream that cannot tell its position skips this test; the read loop still notices a short
  // one. Otherwise the position must be restored before reading on.
  if (here != std::istream::pos_type(-1)) {
    AStream.seekg(0, std::ios::end);
    const std::istream::pos_type end = AStream.tellg();
    AStream.seekg(here);
    if (end != std::istream::pos_type(-1) && static_cast<std::uint64_t>(end - here) < bytes)
      throw EMatrixStreamError("Matrix stream too short: " + counts + " need " + std::to_string(bytes) +
                               " bytes, " + std::to_string(static_cast<std::uint64_t>(end - here)) + " left");
  }
  TMatrix loaded(cols, rows);
  std::array<unsigned char, 8> element{};
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) {
      AStream.read(reinterpret_cast<char*>(element.data()), element.size());
      if (AStream.gcount() != static_cast<std::streamsize>(element.size()))
        throw EMatrixStreamError("Matrix stream too short: " + counts + " announced, it ends in row " +
                                 std::to_string(r));
      loaded.At(c, r) = std::bit_cast<double>(GetLE(element.data(), 8));
    }
  *this = std::move(loaded);
}

// Writes to a neighbouring temporary file and renames it over Name, so a failed write leaves an
// existing file as it was. The inner block closes the file before the rename, since some platforms
// refuse to rename an open file.
void TMatrix::SaveToFile(const std::filesystem::path& Name) const {
  std::filesystem::path temporary = Name;
  temporary += ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file) throw EMatrixStreamError("Cannot create matrix file " + temporary.string());
    SaveToStream(file);
    // Pushes buffered data out so that a full disk shows in the stream state tested next.
    file.flush();
    if (!file) {
      file.close();
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      throw EMatrixStreamError("Cannot write matrix file " + Name.string());
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, Name, error);
  if (error) {
    // A failed removal must not hide the rename error that is reported.
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    throw EMatrixStreamError("Cannot write matrix file " + Name.string() + ": " + error.message());
  }
}

// Bytes after the last element are not looked at.
void TMatrix::LoadFromFile(const std::filesystem::path& Name) {
  std::ifstream file(Name, std::ios::binary);
  if (!file) throw EMatrixStreamError("Cannot open matrix file " + Name.string());
  LoadFromStream(file);
}

}  // namespace korvant::doublematrix
