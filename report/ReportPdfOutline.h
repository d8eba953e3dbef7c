#pragma once
// Adds what QPdfWriter does not write to a finished PDF, with libqpdf: the document outline (a
// report node holding one node per page, shown when the file opens) and page thumbnails.

#include <QByteArray>
#include <QImage>

#include <string>
#include <vector>

namespace korvant {

// aPageTitles holds one title per page (may be empty for no outline); aThumbnails one image per
// page (may be empty for none). Throws EReportError when the PDF cannot be read or written.
QByteArray AddPdfOutlineAndThumbnails(const QByteArray& aPdf, const std::string& aReportTitle,
                                      const std::vector<std::string>& aPageTitles,
                                      const std::vector<QImage>& aThumbnails);

}  // namespace korvant
