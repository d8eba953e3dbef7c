/*
 * Exercises the matrix class through small systems whose results can be worked out by hand:
 * editing, arithmetic, solving, inversion, determinants, streaming and grid output. Matrices are
 * built from rows as written on paper, passed through one operation and compared element by
 * element with a tolerance. Columns come before rows in constructors and element access, and both
 * count from 1, so the helpers translate from the row-first notation of the tests. Failures are
 * checked by exception type and message text, and in several places also by the matrix keeping its
 * old content.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cad/DoubleMatrix.h"
#include "core/KorvantAssert.h"

namespace korvant::doublematrix {
namespace {

// A matrix from its rows as written on paper.
TMatrix FromRows(const std::vector<std::vector<double>>& aRows) {
  // The constructor takes columns first, then rows. The width comes from the first row, and an
  // empty list gives a 0 x 0 matrix. A longer later row would lose its surplus, because setvalues
  // ignores positions outside.
  TMatrix m(aRows.empty() ? 0 : static_cast<int>(aRows[0].size()), static_cast<int>(aRows.size()));
  for (std::size_t r = 0; r < aRows.size(); ++r)
    for (std::size_t c = 0; c < aRows[r].size(); ++c) m.setvalues(static_cast<int>(c + 1), static_cast<int>(r + 1), aRows[r][c]);
  return m;
}

// Builds a right side for the solvers: one column with a row for each value.
TMatrix Column(const std::vector<double>& aValues) {
  TMatrix m(1, static_cast<int>(aValues.size()));
  for (std::size_t i = 0; i < aValues.size(); ++i) m.setvalues(1, static_cast<int>(i + 1), aValues[i]);
  return m;
}

void ExpectRows(const TMatrix& m, const std::vector<std::vector<double>>& aRows, double aTol = 1e-12) {
  // A failed ASSERT leaves only this helper, not the calling test, but it does keep the loops from
  // comparing matrices of different shape.
  ASSERT_EQ(m.RowCount(), static_cast<int>(aRows.size()));
  for (std::size_t r = 0; r < aRows.size(); ++r) {
    ASSERT_EQ(m.ColCount(), static_cast<int>(aRows[r].size()));
    for (std::size_t c = 0; c < aRows[r].size(); ++c)
      EXPECT_NEAR(m.getvalues(static_cast<int>(c + 1), static_cast<int>(r + 1)), aRows[r][c], aTol) << r << "," << c;
  }
}

// E is named by the caller and F is deduced. An exception of another type is not caught here and
// fails the test by itself. The text is compared in full, so the messages' spelling is part of
// what is checked.
template <class E, class F>
void ExpectError(F&& aCall, const std::string& aText) {
  try {
    aCall();
    ADD_FAILURE() << "no error, expected " << aText;
  } catch (const E& e) {
    EXPECT_EQ(std::string(e.what()), aText);
  }
}

TEST(DoubleMatrix, AccessOutsideReadsZeroAndWritesNothing) {
  TMatrix m(2, 3);
  m.FillMatrixWithValue(7.0);
  // The matrix has 2 columns and 3 rows, so these pairs step just outside on each side, plus one
  // far out. The final all-7 check shows that no write spilled into a neighbouring element.
  for (const auto& [x, y] : {std::pair{0, 1}, {3, 1}, {1, 0}, {1, 4}, {-5, 2}}) {
    EXPECT_EQ(m.getvalues(x, y), 0.0) << x << "," << y;
    m.setvalues(x, y, 99.0);
  }
  ExpectRows(m, {{7, 7}, {7, 7}, {7, 7}});
}

TEST(DoubleMatrix, FillModesCopyAndRowColumnEditing) {
  TMatrix m(2, 2);
  // Mode 2 counts up from 1 row by row; mode 3 counts down from the number of elements to 1.
  m.FillMatrix(2);
  ExpectRows(m, {{1, 2}, {3, 4}});
  m.FillMatrix(3);
  ExpectRows(m, {{4, 3}, {2, 1}});
  m.FillMatrix(4);  // random integers 0 … 3
  for (int c = 1; c <= 2; ++c)
    for (int r = 1; r <= 2; ++r) EXPECT_TRUE(m.getvalues(c, r) >= 0 && m.getvalues(c, r) <= 3);

  // The target starts with 2 columns and 3 rows and must take over the source's 3 by 2 shape, not
  // just its values.
  TMatrix target(2, 3);
  target.CopyFromMatrix(FromRows({{1, 2, 3}, {4, 5, 6}}));
  ExpectRows(target, {{1, 2, 3}, {4, 5, 6}});

  TMatrix rows = FromRows({{1, 2}, {3, 4}});
  // A new row goes in front of the given one, so the last valid position is RowCount and nothing
  // can be appended this way.
  rows.InsertRow(rows.RowCount() + 1);  // ignored
  ExpectRows(rows, {{1, 2}, {3, 4}});
  rows.InsertRow(rows.RowCount());  // before the last row
  ExpectRows(rows, {{1, 2}, {0, 0}, {3, 4}});
  rows.InsertCol(1);
  ExpectRows(rows, {{0, 1, 2}, {0, 0, 0}, {0, 3, 4}});
  rows.DeleteCol(1);
  rows.DeleteRow(2);
  ExpectRows(rows, {{1, 2}, {3, 4}});
}

TEST(DoubleMatrix, DeleteRowsAndColsRemoveExactlyTheRange) {
  struct Case {
    int Start, End;
    std::vector<double> Left;  // the rows' first column after the deletion
  };
  // Both ends are included. Reversed bounds (3, 2) work like (2, 3), and an end past the last row
  // is cut off, so 4..9 removes rows 4 and 5. A start of 0 or beyond the last row removes nothing.
  for (const Case& c : {Case{2, 3, {1, 4, 5}}, Case{3, 2, {1, 4, 5}}, Case{4, 9, {1, 2, 3}}, Case{6, 7, {1, 2, 3, 4, 5}},
                        Case{0, 2, {1, 2, 3, 4, 5}}, Case{1, 5, {}}}) {
    TMatrix m = FromRows({{1}, {2}, {3}, {4}, {5}});
    m.DeleteRows(c.Start, c.End);
    std::vector<double> left;
    for (int r = 1; r <= m.RowCount(); ++r) left.push_back(m.getvalues(1, r));
    EXPECT_EQ(left, c.Left) << c.Start << ".." << c.End;
  }
  TMatrix cols = FromRows({{1, 2, 3, 4}});
  cols.DeleteCols(2, 3);
  ExpectRows(cols, {{1, 4}});
}

TEST(DoubleMatrix, ArithmeticAndItsErrors) {
  TMatrix a = FromRows({{1, 2}, {3, 4}});
  // Traced: adding ones gives [2 3; 4 5], and subtracting [0 1; 0 1] gives [2 2; 4 4].
  a.AddMatrix(FromRows({{1, 1}, {1, 1}}));
  a.SubMatrix(FromRows({{0, 1}, {0, 1}}));
  ExpectRows(a, {{2, 2}, {4, 4}});
  a.MulMatrixPerDouble(2.0);
  a.DivMatrixPerDouble(4.0);
  ExpectRows(a, {{1, 1}, {2, 2}});
  // The product takes its size from the factors: it grows from 0 x 0 to 2 x 2 and is then reused
  // for a 1 x 1 result.
  TMatrix product(0, 0);
  // [1 2; 3 4]·[0 1; 1 0] = [2 1; 4 3]; [1 2 3]·[1; 1; 1] = [6]
  product.MulMatrix(FromRows({{1, 2}, {3, 4}}), FromRows({{0, 1}, {1, 0}}));
  ExpectRows(product, {{2, 1}, {4, 3}});
  product.MulMatrix(FromRows({{1, 2, 3}}), Column({1, 1, 1}));
  ExpectRows(product, {{6}});

  ExpectError<EMathError>([&] { a.AddMatrix(TMatrix(3, 2)); }, "Appliyng Matrix Not Same Size");
  ExpectError<EMathError>([&] { a.SubMatrix(TMatrix(2, 3)); }, "Appliyng Matrix Not Same Size");
  ExpectError<EDivByZero>([&] { a.DivMatrixPerDouble(0.0); }, "Evaluting Can't Complete Because Deviding By Zero");
  // The left factor has 2 columns but the right one has 3 rows, so the inner sizes do not match.
  ExpectError<EMathError>([&] { product.MulMatrix(TMatrix(2, 2), TMatrix(2, 3)); },
                          "Diese Matrizen können nicht multipliziert werden");
}

TEST(DoubleMatrix, PartsCopyAndPlaceInsideTheMatrix) {
  const TMatrix m = FromRows({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  std::unique_ptr<TMatrix> part;
  m.TakeMatrixPart(2, 2, 3, 3, part);
  ExpectRows(*part, {{5, 6}, {8, 9}});
  // Index 4 lies outside the 3 x 3 matrix. The refused call must leave part as it was, since the
  // placements below still use its 5, 6, 8 and 9.
  EXPECT_THROW(m.TakeMatrixPart(2, 2, 4, 3, part), EAssertionFailed);

  TMatrix target(3, 3);
  target.PlaceMatrixPart(*part, 3, 3);  // only the top-left element fits
  // Placing overwrites while this adds, so two calls give twice the part: 2 * 5 = 10 up to 2 * 9 =
  // 18.
  target.AddAndPlaceMatrixPart(*part, 1, 1);
  target.AddAndPlaceMatrixPart(*part, 1, 1);
  ExpectRows(target, {{10, 12, 0}, {16, 18, 0}, {0, 0, 5}});
  TMatrix into(3, 3);
  // Takes columns 1 to 2 of row 1, the values 1 and 2, and puts them at column 2, row 3 of the
  // target.
  m.TakePartsOfMatrixPart(1, 1, 2, 1, 2, 3, 0, 0, into);
  ExpectRows(into, {{0, 0, 0}, {0, 0, 0}, {0, 1, 2}});
}

TEST(DoubleMatrix, TriangularSolvesOfAFourByFourSystem) {
  // Tridiagonal 4, 1 with x = (1, 2, 3, 4): b = (4+2, 1+8+3, 2+12+4, 3+16) = (6, 12, 18, 19).
  const TMatrix a = FromRows({{4, 1, 0, 0}, {1, 4, 1, 0}, {0, 1, 4, 1}, {0, 0, 1, 4}});
  const TMatrix b = Column({6, 12, 18, 19});
  // Each solver gets a fresh copy of the matrix, so none works on what another left behind. The
  // matrix is symmetric and positive definite, which the Cholesky variants need.
  for (int solver = 0; solver < 4; ++solver) {
    TMatrix work(a);
    TMatrix x(0, 0);
    if (solver == 0) work.DreieckSolve(b, x);
    if (solver == 1) work.DreieckSolve_WithPivot(b, x);
    if (solver == 2) work.CholeskySolve(&b, x);
    if (solver == 3) {
      // Preparation has to come first; Execution then solves with what it left in the matrix.
      work.CholeskyPreparation();
      work.CholeskyExecution(&b, x);
    }
    ExpectRows(x, {{1}, {2}, {3}, {4}}, 1e-12);
  }
  // Several right sides at once: (6, 12, 18, 19) and twice it.
  TMatrix both = FromRows({{6, 12}, {12, 24}, {18, 36}, {19, 38}});
  TMatrix work(a);
  TMatrix solutions(0, 0);
  // Each column of the right side is a system of its own, with its solution in the same column of
  // the result.
  work.DreieckSolve_WithPivot(both, solutions);
  ExpectRows(solutions, {{1, 2}, {2, 4}, {3, 6}, {4, 8}}, 1e-12);
  TMatrix notSquare(3, 4);
  TMatrix x(0, 0);
  ExpectError<EMathError>([&] { notSquare.DreieckSolve_WithPivot(Column({1, 2, 3, 4}), x); }, "Matrix Not Square.");
  TMatrix square(a);
  // A right side with 2 rows for a 4 x 4 matrix is reported with the same text as a matrix that is
  // not square.
  ExpectError<EMathError>([&] { square.DreieckSolve(Column({1, 2}), x); }, "Matrix Not Square.");
}

TEST(DoubleMatrix, PivotingSolvesAZeroCornerAndSingularSystemsAreReported) {
  // [0 1; 2 0]·x = (3, 4): x = (2, 3) after the rows are exchanged.
  TMatrix corner = FromRows({{0, 1}, {2, 0}});
  TMatrix x(0, 0);
  corner.DreieckSolve_WithPivot(Column({3, 4}), x);
  ExpectRows(x, {{2}, {3}});

  struct Case {
    std::vector<std::vector<double>> Rows;
    std::string Text;
  };
  // The number in the message is the diagonal position, counted from 1, where no usable pivot was
  // found. In the third case column 1 is fine, but column 2 holds only zeros from row 2 down, so
  // an exchange cannot help.
  for (const Case& c : {Case{{{0, 1}, {0, 2}}, "Null-Wert in der Matrixdiagonalen 1"},
                        Case{{{1, 2}, {2, 4}}, "Null-Wert in der Matrixdiagonalen 2"},  // zero last pivot
                        Case{{{1, 0, 0}, {0, 0, 1}, {0, 0, 1}}, "Null-Wert in der Matrixdiagonalen 2"}}) {
    TMatrix withPivot = FromRows(c.Rows);
    ExpectError<EMathError>([&] { withPivot.DreieckSolve_WithPivot(Column(std::vector<double>(c.Rows.size(), 1.0)), x); },
                            c.Text);
  }
  TMatrix plain = FromRows({{1, 2}, {2, 4}});
  ExpectError<EMathError>([&] { plain.DreieckSolve(Column({1, 1}), x); }, "Null-Wert in der Matrixdiagonalen 2");
  // Symmetric but not positive definite: after the first step the second diagonal element is 1 - 2
  // * 2 = -3, which has no real root.
  TMatrix notDefinite = FromRows({{1, 2}, {2, 1}});
  ExpectError<EMathError>([&] { notDefinite.CholeskySolve(nullptr, x); },
                          "Die Matrix ist singulär und kann nicht zerlegt werden");
  TMatrix notDefinite2 = FromRows({{1, 2}, {2, 1}});
  ExpectError<EMathError>([&] { notDefinite2.CholeskyPreparation(); },
                          "Die Matrix ist singulär und kann nicht zerlegt werden");
}

TEST(DoubleMatrix, InversionsAgainstHandValues) {
  // A unit upper bidiagonal matrix with 2, 3, 4 above the diagonal; its inverse by hand:
  // [1 -2 6 -24; 0 1 -3 12; 0 0 1 -4; 0 0 0 1].
  const std::vector<std::vector<double>> a = {{1, 2, 0, 0}, {0, 1, 3, 0}, {0, 0, 1, 4}, {0, 0, 0, 1}};
  // Each element right of the diagonal is the product of the values in between with alternating
  // sign, for example 2 * 3 = 6 and -(2 * 3 * 4) = -24.
  const std::vector<std::vector<double>> inverse = {{1, -2, 6, -24}, {0, 1, -3, 12}, {0, 0, 1, -4}, {0, 0, 0, 1}};
  TMatrix m = FromRows(a);
  m.InvertMatrix();
  ExpectRows(m, inverse);
  TMatrix l = FromRows(a);
  l.InvertMatrix_LongWay();
  ExpectRows(l, inverse);

  TMatrix swap = FromRows({{0, 1}, {1, 0}});
  swap.InvertMatrix_LongWay();  // needs the row exchange
  ExpectRows(swap, {{0, 1}, {1, 0}});
  // The same matrix fails here because InvertMatrix does not exchange rows and meets the 0 in the
  // first diagonal element.
  TMatrix noPivot = FromRows({{0, 1}, {1, 0}});
  ExpectError<EMathError>([&] { noPivot.InvertMatrix(); }, "Null-Wert in der Matrixdiagonalen 1");
  ExpectRows(noPivot, {{0, 1}, {1, 0}});  // unchanged
  TMatrix singular = FromRows({{1, 2}, {2, 4}});
  ExpectError<EMathError>([&] { singular.InvertMatrix_LongWay(); },
                          "Die Matrix ist singulär und kann nicht zerlegt werden");
  TMatrix notSquare(2, 3);
  ExpectError<EMathError>([&] { notSquare.InvertMatrix(); }, "Matrix Not Square.");
  ExpectError<EMathError>([&] { notSquare.InvertMatrix_LongWay(); }, "Matrix Not Square.");
}

TEST(DoubleMatrix, DeterminantsByBothWays) {
  // A singular matrix is a valid input here: the result is 0, not an error, even when the first
  // column is empty and offers no pivot.
  struct Case {
    std::vector<std::vector<double>> Rows;
    double Det;
  };
  // 2·(−1·0 − 4·2) − 1·(0·0 − 4·1) + 3·(0·2 + 1·1) = −16 + 4 + 3 = −9.
  for (const Case& c : {Case{{{2, 1, 3}, {0, -1, 4}, {1, 2, 0}}, -9.0}, Case{{{0, 1}, {1, 0}}, -1.0},
                        Case{{{1, 2}, {2, 4}}, 0.0}, Case{{{0, 1, 2}, {0, 3, 4}, {0, 5, 6}}, 0.0},
                        Case{{{0, 0}, {0, 0}}, 0.0}, Case{{{5}}, 5.0}}) {
    TMatrix m = FromRows(c.Rows);
    // Both methods run on the same object, so the first must leave a matrix from which the second
    // still gets the same value.
    EXPECT_NEAR(m.GetDeterminante(), c.Det, 1e-12);
    EXPECT_NEAR(m.GetDeterminate_2(), c.Det, 1e-12);
  }
  // One row exchange turns the sign of the determinant, and ReverseBit reports it after the
  // calculation.
  TMatrix swapped = FromRows({{0, 1}, {1, 0}});
  swapped.GetDeterminante();
  EXPECT_TRUE(swapped.ReverseBit());
  TMatrix notSquare(3, 2);
  ExpectError<EMathError>([&] { notSquare.GetDeterminante(); }, "Matrix Not Square.");
}

TEST(DoubleMatrix, StreamFormatAndRoundTrip) {
  TMatrix m = FromRows({{1.5, -2}, {3, 4}, {5, 6.25}});
  std::stringstream stream;
  m.SaveToStream(stream);
  const std::string bytes = stream.str();
  // 16 bytes of head plus 6 elements of 8 bytes each.
  ASSERT_EQ(bytes.size(), 64u);
  // The length is passed because the text contains zero bytes, at which a plain literal would end.
  // The column count 2 starts at byte 8 and the row count 3 at byte 12, both with the lowest byte
  // first.
  const std::string head("\x03\x4D\x4D\x45\x52\x25\x01\x01\x02\x00\x00\x00\x03\x00\x00\x00", 16);
  EXPECT_EQ(bytes.substr(0, 16), head);
  // 1.5 = 0x3FF8000000000000, little-endian.
  EXPECT_EQ(bytes.substr(16, 8), std::string("\x00\x00\x00\x00\x00\x00\xF8\x3F", 8));
  TMatrix back(1, 1);
  back.LoadFromStream(stream);
  ExpectRows(back, {{1.5, -2}, {3, 4}, {5, 6.25}}, 0.0);

  const auto path = std::filesystem::path(::testing::TempDir()) / "matrix.mme";
  m.SaveToFile(path);
  TMatrix fromFile(0, 0);
  fromFile.LoadFromFile(path);
  ExpectRows(fromFile, {{1.5, -2}, {3, 4}, {5, 6.25}}, 0.0);
  // No temporary file may remain beside the saved one.
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
  std::filesystem::remove(path);
}

TEST(DoubleMatrix, DamagedAndHostileStreamsAreRefusedAndLeaveTheMatrix) {
  // Builds a valid head with free counts and no elements. The cast to unsigned lets negative
  // counts be split into bytes by plain shifts.
  const auto header = [](std::int32_t aCols, std::int32_t aRows) {
    std::string s("\x03\x4D\x4D\x45\x52\x25\x01\x01", 8);
    for (const std::int32_t v : {aCols, aRows})
      for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF));
    return s;
  };
  const std::string good = header(1, 1);
  // Overwrites bytes in place, so the head keeps its 16 bytes and only the changed field can be
  // the reason for the refusal.
  const auto with = [&](std::size_t aAt, const std::string& aBytes) {
    std::string s = good;
    s.replace(aAt, aBytes.size(), aBytes);
    return s;
  };
  struct Case {
    std::string Bytes;
    std::string Text;  // start of the message
  };
  // Counts are judged before the data length: 65536 x 4096 is too large, not too short. Zero
  // columns need no data at all, so only a limit on the counts can stop the huge row number. With
  // both counts at 2147483647 the byte count would not even fit into 64 bits.
  for (const Case& c : {
           Case{with(0, "\x03MMX"), "Wrong signature of matrix"},
           // The header word is checked before the version.
           Case{with(4, std::string("\x53\x25\x00\x01", 4)), "Wrong header of matrix"},
           Case{with(6, std::string("\x00\x01", 2)), "Version of file not supported"},
           Case{good.substr(0, 9), "Matrix stream too short: 9 of 16"},
           Case{good, "Matrix stream too short: 1 columns and 1 rows need 8 bytes, 0 left"},
           Case{header(-1, 1), "Matrix stream with negative counts: -1 columns and 1 rows"},
           Case{header(3, -2), "Matrix stream with negative counts: 3 columns and -2 rows"},
           Case{header(65536, 4096), "Matrix stream too large: 65536 columns and 4096 rows"},
           Case{header(0, 1291908246), "Matrix stream too large: 0 columns and 1291908246 rows"},
           Case{header(2147483647, 2147483647) + std::string(8, '\0'), "Matrix stream too large"},
           Case{header(2, 2) + std::string(24, '\0'), "Matrix stream too short: 2 columns and 2 rows need 32 bytes, 24"},
       }) {
    TMatrix m = FromRows({{9}});
    std::istringstream stream(c.Bytes);
    try {
      m.LoadFromStream(stream);
      ADD_FAILURE() << "accepted: " << c.Text;
    } catch (const EMatrixStreamError& e) {
      // Searching backwards from position 0 can only match at the start, so this is a prefix test.
      EXPECT_EQ(std::string(e.what()).rfind(c.Text, 0), 0u) << e.what();
    }
    // A refused stream must not have resized or overwritten the matrix.
    ExpectRows(m, {{9}});
  }
}

TEST(DoubleMatrix, GridGetsFixedPointTexts) {
  // Stands in for a real grid: it keeps the last counts and stores each text under its column and
  // row.
  struct Grid : IStringGrid {
    int Cols = 0, Rows = 0;
    std::map<std::pair<int, int>, std::string> Cells;
    void SetColCount(int aCount) override { Cols = aCount; }
    void SetRowCount(int aCount) override { Rows = aCount; }
    void SetCell(int aCol, int aRow, const std::string& aText) override { Cells[{aCol, aRow}] = aText; }
  } grid;
  // The offsets 1 and 2 are added to the matrix size, giving 1 + 2 columns and 2 + 1 rows, and the
  // first element lands in cell (1, 2). A third keeps five decimals but is written with eight.
  FromRows({{1.0 / 3.0, -2}}).FillGridWithMatrix(&grid, 1, 2);
  EXPECT_EQ(grid.Cols, 3);
  EXPECT_EQ(grid.Rows, 3);
  EXPECT_EQ(grid.Cells[(std::pair{1, 2})], "0.33333000");
  EXPECT_EQ(grid.Cells[(std::pair{2, 2})], "-2.00000000");
  FromRows({{1.0}}).FillGridWithMatrix(nullptr, 0, 0);  // nothing
}

}  // namespace
}  // namespace korvant::doublematrix
