#include "report/ReportPdfOutline.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>

#include "report/ReportLayout.h"

namespace korvant {
namespace {

QPDFObjectHandle Name(const char* name) { return QPDFObjectHandle::newName(name); }

QPDFObjectHandle ThumbnailStream(QPDF& pdf, const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  std::string data;
  data.reserve(static_cast<std::size_t>(rgb.width()) * rgb.height() * 3);
  for (int y = 0; y < rgb.height(); ++y)
    data.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), static_cast<std::size_t>(rgb.width()) * 3);
  QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf, data);
  QPDFObjectHandle dict = stream.getDict();
  dict.replaceKey("/Width", QPDFObjectHandle::newInteger(rgb.width()));
  dict.replaceKey("/Height", QPDFObjectHandle::newInteger(rgb.height()));
  dict.replaceKey("/ColorSpace", Name("/DeviceRGB"));
  dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
  return stream;
}

void AddOutline(QPDF& pdf, const std::vector<QPDFPageObjectHelper>& pages, const std::string& reportTitle,
                const std::vector<std::string>& pageTitles) {
  QPDFObjectHandle root = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
  QPDFObjectHandle report = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
  root.replaceKey("/Type", Name("/Outlines"));
  root.replaceKey("/First", report);
  root.replaceKey("/Last", report);
  root.replaceKey("/Count", QPDFObjectHandle::newInteger(1));
  report.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(reportTitle));
  report.replaceKey("/Parent", root);
  std::vector<QPDFObjectHandle> nodes;
  for (std::size_t i = 0; i < pageTitles.size() && i < pages.size(); ++i) {
    QPDFObjectHandle node = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    node.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(pageTitles[i]));
    node.replaceKey("/Parent", report);
    QPDFObjectHandle dest = QPDFObjectHandle::newArray();
    dest.appendItem(pages[i].getObjectHandle());
    dest.appendItem(Name("/Fit"));
    node.replaceKey("/Dest", dest);
    if (!nodes.empty()) {
      node.replaceKey("/Prev", nodes.back());
      nodes.back().replaceKey("/Next", node);
    }
    nodes.push_back(node);
  }
  if (!nodes.empty()) {
    report.replaceKey("/First", nodes.front());
    report.replaceKey("/Last", nodes.back());
    report.replaceKey("/Count", QPDFObjectHandle::newInteger(static_cast<long long>(nodes.size())));
    // Only the report node is open at the top level: 1 + its page nodes are visible.
    root.replaceKey("/Count", QPDFObjectHandle::newInteger(static_cast<long long>(nodes.size()) + 1));
  }
  QPDFObjectHandle catalog = pdf.getRoot();
  catalog.replaceKey("/Outlines", root);
  catalog.replaceKey("/PageMode", Name("/UseOutlines"));
}

}  // namespace

QByteArray AddPdfOutlineAndThumbnails(const QByteArray& aPdf, const std::string& aReportTitle,
                                      const std::vector<std::string>& aPageTitles,
                                      const std::vector<QImage>& aThumbnails) {
  try {
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processMemoryFile("report", aPdf.constData(), static_cast<std::size_t>(aPdf.size()));
    const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    if (!aPageTitles.empty()) AddOutline(pdf, pages, aReportTitle, aPageTitles);
    for (std::size_t i = 0; i < aThumbnails.size() && i < pages.size(); ++i)
      QPDFObjectHandle(pages[i].getObjectHandle()).replaceKey("/Thumb", ThumbnailStream(pdf, aThumbnails[i]));
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.setDeterministicID(true);
    writer.write();
    const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()), static_cast<qsizetype>(buffer->getSize()));
  } catch (const std::exception& e) {
    throw EReportError(std::string("The PDF outline could not be added: ") + e.what());
  }
}

}  // namespace korvant
