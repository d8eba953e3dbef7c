#pragma once
// The result panel: after every change, one coloured bar per decisive proof of the current
// position's column calculation, in two groups of a tool box, final state first, then mounting.
// It reads the data module's column result and writes nothing.

#include <QColor>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

#include "app/framework/CustomForm.h"

class QLabel;
class QProgressBar;
class QToolBox;
class QVBoxLayout;

namespace korvant {

class Tdm;

class TfrmColumnResult : public TfrmCustom {
 public:
  explicit TfrmColumnResult(Tdm& aDm);

  // Every tag rebuilds the panel from the current result.
  void NotifyChange(std::int32_t aLastChangedItem) override;
  void FillResults();

  // The caption above a line, word-wrapped; the bar below it (nullptr for a text line).
  struct TResultLine {
    QLabel* Caption = nullptr;
    QProgressBar* Bar = nullptr;
  };
  // The lines of a group, in order.
  static std::vector<TResultLine> Lines(const QWidget* aGroupControl);

  QLabel* AddResultLabel(QWidget* aGroupControl, const std::string& aText);
  QProgressBar* AddResultBar(QWidget* aGroupControl, const std::string& aText, double aValue);

  // What a bar shows for a utilisation in per cent: "∞" for an infinite (or undefined) value,
  // else one decimal with the process-wide separator, a blank and "%".
  static QString BarText(double aValue);
  // Green at 0 through yellow at 50 to red from 100 on; an infinite value is red.
  static QColor BarColor(double aValue);
  // The bar's position on 0..100: larger values and infinity fill it, smaller are empty.
  static int BarPosition(double aValue);

  QToolBox* nbResult;
  QWidget* nbgFinalControl;
  QWidget* nbgMountingControl;

 private:
  void ClearGroup(QWidget* aGroupControl);
  // The safety factor and its inverse as the hint of a safety-factor bar and its caption.
  static void SetSafetyFactorHint(QProgressBar* aBar, double aSafetyFactor);
  Tdm& FDm;
};

}  // namespace korvant
