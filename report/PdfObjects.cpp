/*
 * Wraps one qpdf handle: the constructor opens the PDF from memory, the readers query it,
 * Written() serialises it again and the destructor frees it. qpdf records failures in the handle
 * instead of throwing, so Check() turns them into EReportError.
 */
#include "report/PdfObjects.h"

#include "report/ReportLayout.h"

namespace korvant {

TPdfObjects::TPdfObjects(const QByteArray& aPdf) : FBytes(aPdf), FData(qpdf_init()) {
  // Errors are taken with Check(), never printed on standard error.
  qpdf_silence_errors(FData);
  qpdf_set_suppress_warnings(FData, QPDF_TRUE);
  qpdf_read_memory(FData, "report", FBytes.constData(), static_cast<unsigned long long>(FBytes.size()), nullptr);
  try {
    Check();
  } catch (...) {
    // The destructor does not run for a constructor that throws, so the handle is freed here
    // before the error goes on.
    qpdf_cleanup(&FData);
    throw;
  }
}

TPdfObjects::~TPdfObjects() { qpdf_cleanup(&FData); }

int TPdfObjects::PageCount() const { return qpdf_get_num_pages(FData); }

qpdf_oh TPdfObjects::Page(int aIndex) const { return qpdf_get_page_n(FData, static_cast<size_t>(aIndex)); }

std::string TPdfObjects::Text(qpdf_oh aString) const {
  const char* text = qpdf_oh_get_utf8_value(FData, aString);
  // The explicit length keeps text with embedded null characters whole.
  return std::string(text, qpdf_get_last_string_length(FData));
}

void TPdfObjects::Check() const {
  if (!qpdf_has_error(FData)) return;
  throw EReportError(qpdf_get_error_full_text(FData, qpdf_get_error(FData)));
}

QByteArray TPdfObjects::Written() const {
  qpdf_init_write_memory(FData);
  qpdf_set_deterministic_ID(FData, QPDF_TRUE);
  qpdf_write(FData);
  Check();
  return QByteArray(reinterpret_cast<const char*>(qpdf_get_buffer(FData)),
                    static_cast<qsizetype>(qpdf_get_buffer_length(FData)));
}

}  // namespace korvant
