/*
 * Edits a finished PDF in memory through libqpdf: the bytes are read into objects, the outline
 * tree is hung on the catalog, thumbnail streams are hung on the page dictionaries, and the result
 * is written out anew. Object handles belong to the qpdf_data they were made with, so the helpers
 * work on the one TPdfObjects of the call. Standard exceptions on the way leave as EReportError.
 */
#include "report/ReportPdfOutline.h"

#include <exception>

#include "report/PdfObjects.h"
#include "report/ReportLayout.h"

namespace korvant {
namespace {

// Builds an image stream of plain 8-bit RGB samples, top row first. The two nulls passed with the
// data stand for no filter and no decode parameters, because the samples are not compressed here.
qpdf_oh ThumbnailStream(const TPdfObjects& aPdf, const QImage& aImage) {
  qpdf_data q = aPdf.Data();
  const QImage rgb = aImage.convertToFormat(QImage::Format_RGB888);
  std::string data;
  data.reserve(static_cast<std::size_t>(rgb.width()) * rgb.height() * 3);
  // Rows are copied one by one because QImage pads scan lines to four bytes: 106 pixels need 318
  // bytes but occupy 320, and the padding would shift every following row.
  for (int y = 0; y < rgb.height(); ++y)
    data.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), static_cast<std::size_t>(rgb.width()) * 3);
  const qpdf_oh stream = qpdf_oh_new_stream(q);
  qpdf_oh_replace_stream_data(q, stream, reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                              qpdf_oh_new_null(q), qpdf_oh_new_null(q));
  const qpdf_oh dict = qpdf_oh_get_dict(q, stream);
  qpdf_oh_replace_key(q, dict, "/Width", qpdf_oh_new_integer(q, rgb.width()));
  qpdf_oh_replace_key(q, dict, "/Height", qpdf_oh_new_integer(q, rgb.height()));
  qpdf_oh_replace_key(q, dict, "/ColorSpace", qpdf_oh_new_name(q, "/DeviceRGB"));
  qpdf_oh_replace_key(q, dict, "/BitsPerComponent", qpdf_oh_new_integer(q, 8));
  return stream;
}

// Nodes are indirect objects because they refer to each other in circles (parent, child,
// neighbours), which only references can express.
qpdf_oh NewNode(qpdf_data q) { return qpdf_make_indirect_object(q, qpdf_oh_new_dictionary(q)); }

void AddOutline(const TPdfObjects& aPdf, const std::string& aReportTitle, const std::vector<std::string>& aPageTitles) {
  qpdf_data q = aPdf.Data();
  const qpdf_oh root = NewNode(q);
  const qpdf_oh report = NewNode(q);
  qpdf_oh_replace_key(q, root, "/Type", qpdf_oh_new_name(q, "/Outlines"));
  qpdf_oh_replace_key(q, root, "/First", report);
  qpdf_oh_replace_key(q, root, "/Last", report);
  qpdf_oh_replace_key(q, root, "/Count", qpdf_oh_new_integer(q, 1));
  qpdf_oh_replace_key(q, report, "/Title", qpdf_oh_new_unicode_string(q, aReportTitle.c_str()));
  qpdf_oh_replace_key(q, report, "/Parent", root);
  // Titles beyond the last page are dropped, so each node has a page to point to.
  const std::size_t count = std::min(aPageTitles.size(), static_cast<std::size_t>(aPdf.PageCount()));
  qpdf_oh first = 0;
  qpdf_oh previous = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const qpdf_oh node = NewNode(q);
    qpdf_oh_replace_key(q, node, "/Title", qpdf_oh_new_unicode_string(q, aPageTitles[i].c_str()));
    qpdf_oh_replace_key(q, node, "/Parent", report);
    const qpdf_oh dest = qpdf_oh_new_array(q);
    qpdf_oh_append_item(q, dest, aPdf.Page(static_cast<int>(i)));
    qpdf_oh_append_item(q, dest, qpdf_oh_new_name(q, "/Fit"));
    qpdf_oh_replace_key(q, node, "/Dest", dest);
    // Neighbours are linked in both directions as soon as the second one exists; the first node
    // thus has no /Prev and the last no /Next.
    if (previous != 0) {
      qpdf_oh_replace_key(q, node, "/Prev", previous);
      qpdf_oh_replace_key(q, previous, "/Next", node);
    } else {
      first = node;
    }
    previous = node;
  }
  // A positive count marks the node as open. With three pages the report node gets 3 and the root
  // 4. Without page nodes the report node stays a leaf and the root keeps the 1 set above.
  if (count > 0) {
    qpdf_oh_replace_key(q, report, "/First", first);
    qpdf_oh_replace_key(q, report, "/Last", previous);
    qpdf_oh_replace_key(q, report, "/Count", qpdf_oh_new_integer(q, static_cast<long long>(count)));
    // Only the report node is open at the top level: 1 + its page nodes are visible.
    qpdf_oh_replace_key(q, root, "/Count", qpdf_oh_new_integer(q, static_cast<long long>(count) + 1));
  }
  const qpdf_oh catalog = qpdf_get_root(q);
  qpdf_oh_replace_key(q, catalog, "/Outlines", root);
  // Asks the viewer to show the outline panel when the file opens.
  qpdf_oh_replace_key(q, catalog, "/PageMode", qpdf_oh_new_name(q, "/UseOutlines"));
}

}  // namespace

QByteArray AddPdfOutlineAndThumbnails(const QByteArray& aPdf, const std::string& aReportTitle,
                                      const std::vector<std::string>& aPageTitles,
                                      const std::vector<QImage>& aThumbnails) {
  try {
    TPdfObjects pdf(aPdf);
    if (!aPageTitles.empty()) AddOutline(pdf, aReportTitle, aPageTitles);
    // Surplus images are ignored, and pages without an image simply get no /Thumb.
    const std::size_t thumbnails = std::min(aThumbnails.size(), static_cast<std::size_t>(pdf.PageCount()));
    for (std::size_t i = 0; i < thumbnails; ++i)
      qpdf_oh_replace_key(pdf.Data(), pdf.Page(static_cast<int>(i)), "/Thumb", ThumbnailStream(pdf, aThumbnails[i]));
    pdf.Check();
    return pdf.Written();
  } catch (const std::exception& e) {
    // Callers see one error type, with the original reason kept in the text.
    throw EReportError(std::string("The PDF outline could not be added: ") + e.what());
  }
}

}  // namespace korvant
