#pragma once
// What the main window creates and drives besides its own items: the pages and panels, the
// 3-D view, the column calculation and the report. Each is made by a factory of TShellParts, so
// that recording fakes in tests take the real parts' places.

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace korvant {

class Tdm;
class TfrmCustom;

// The pages and panels the main window hosts, in the order it creates them.
enum class TPageId {
  Project, Position, Result, Message, ResultGraph,
  Standard, Base, Fixture, Product, Load, Fire, ProductInfo
};

// The column calculation as the dispatch drives it.
class IColumnCalculation {
 public:
  virtual ~IColumnCalculation() = default;
  virtual void NotifyChange(std::int32_t aTag) = 0;
};

// The 3-D view of the connection.
class IColumnGraphic {
 public:
  virtual ~IColumnGraphic() = default;
  virtual QWidget* Widget() = 0;
  virtual void NotifyChange(std::int32_t aTag) = 0;
  virtual void LoadResStrings() = 0;
  virtual void Rebuild_ResetView_ZoomAll() = 0;
};

// The column report: prints to PDF in memory; the last print stays available for saving.
class IColumnReport {
 public:
  virtual ~IColumnReport() = default;
  virtual const QByteArray& Print() = 0;
  virtual const QByteArray& PDFStream() const = 0;
  virtual void LoadResStrings() = 0;
};

struct TShellParts {
  // Unset factories make the real parts (ColumnParts.h; the pages by the program's page registry,
  // ColumnPages.h). A page factory may return nullptr for an id it leaves to the registry; one
  // for a ribbon page (Standard to ProductInfo) must return a TfrmCustomRibbon.
  std::function<std::unique_ptr<TfrmCustom>(TPageId, Tdm&)> Page;
  std::function<std::unique_ptr<IColumnCalculation>(Tdm&)> Calc;
  std::function<std::unique_ptr<IColumnGraphic>(QWidget* aParent, Tdm&)> Graphic;
  std::function<std::unique_ptr<IColumnReport>(Tdm&)> Report;
};

}  // namespace korvant
