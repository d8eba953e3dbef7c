#pragma once
// A PDF held in memory by libqpdf, reached through qpdf's C interface: its C++ headers do not
// compile with clang in C++20 against the GNU standard library (its JSON class holds a vector of
// itself, whose destructor clang instantiates while the class is still incomplete), and the
// sanitizer build compiles with clang. Object handles stay valid until the document goes.

#include <qpdf/qpdf-c.h>

#include <QByteArray>

#include <string>

namespace korvant {

class TPdfObjects {
 public:
  // Reads aPdf; throws EReportError naming qpdf's reason when it is no PDF.
  explicit TPdfObjects(const QByteArray& aPdf);
  ~TPdfObjects();
  TPdfObjects(const TPdfObjects&) = delete;
  TPdfObjects& operator=(const TPdfObjects&) = delete;

  qpdf_data Data() const { return FData; }
  int PageCount() const;
  qpdf_oh Page(int aIndex) const;
  // The UTF-8 text of a string object, copied (qpdf reuses its buffer on the next call).
  std::string Text(qpdf_oh aString) const;
  // Throws EReportError with qpdf's message when the calls since the last check failed.
  void Check() const;
  // The document written again (deterministic ID, so the same input gives the same bytes).
  QByteArray Written() const;

 private:
  QByteArray FBytes;  // qpdf reads from this memory for as long as the document lives
  qpdf_data FData;
};

}  // namespace korvant
