#pragma once
// The common ground of the editors of the current position (base member, column, loads): the
// framework's set-up and change handlers turned into a few per-tag questions (the format, limits
// and value of a numeric edit; the items of a combo box; storing a typed or chosen value), so
// that each editor only answers for its own tags. Refreshing never reports: values are written
// with the silent setters, and a value is stored and reported only when it differs from the
// stored one. Without a current position every bound control is empty and disabled and nothing
// is stored or reported.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/framework/CustomEditors.h"

namespace korvant {

class Tdm;
class TAnchorParameterPosition;

class TPositionEditor : public TKorvantEditor {
 public:
  explicit TPositionEditor(Tdm& aDm);

  TcxCheckBoxProxy InitCxCheckBox(TcxCheckBoxProxy aProxy, std::int32_t aTag) override;
  TcxComboBoxProxy InitCxComboBox(TcxComboBoxProxy aProxy, std::int32_t aTag) override;
  TcxCurrencyEditProxy InitCxCurrencyEdit(TcxCurrencyEditProxy aProxy, std::int32_t aTag) override;
  using TKorvantEditor::InitCxCurrencyEdit;
  void OnRibbonGalleryItemClick(TRibbonGallery& aGallery, QAction* aItem) override;

  // The stored value of a gallery's tag (the item tag shown as selected); -1 for a tag without
  // a gallery here or without a current position.
  virtual int GalleryValue(std::int32_t /*aTag*/) const { return -1; }

  Tdm& Data() const { return FDm; }
  TAnchorParameterPosition* Position() const;

  // Format, limits and value of a numeric edit (value in the display unit).
  struct TEditSetup {
    int Decimals = 0;
    double Min = 0, Max = 0;
    bool MinApplies = false, MaxApplies = false;
    bool Integer = false;
    std::string Suffix;
    double Value = 0;
    // No value to show (the edit is disabled and stores nothing).
    bool Missing = false;
  };
  struct TComboItem {
    std::string Text;
    double Value = 0;
  };

 protected:
  void CurrencyEditExit(QObject* aSender) override;
  void ComboBoxChange(QObject* aSender) override;
  void CxCheckBoxClick(QObject* aSender) override;

  // Each answers true when the tag is one of its own. Called only with a current position.
  virtual bool EditSetup(std::int32_t /*aTag*/, TEditSetup& /*aSetup*/) const { return false; }
  // The typed value (display unit, clamped to the limits); store and report when it differs.
  virtual bool StoreEdit(std::int32_t /*aTag*/, double /*aValue*/) { return false; }
  virtual bool ComboItems(std::int32_t /*aTag*/, std::vector<TComboItem>& /*aItems*/, int& /*aSelected*/) const {
    return false;
  }
  virtual bool StoreCombo(std::int32_t /*aTag*/, const TComboItem& /*aItem*/) { return false; }
  // A combo whose stored value is not offered selects (and so stores and reports) its first item.
  virtual bool TakesFirstEntry(std::int32_t /*aTag*/) const { return false; }
  // Called before such a first entry replaces the stored value: a note for the user, none here.
  virtual void NoteFirstEntryTaken(std::int32_t /*aTag*/, const TComboItem& /*aFirst*/) {}
  virtual bool CheckValue(std::int32_t /*aTag*/, bool& /*aChecked*/) const { return false; }
  virtual bool StoreCheck(std::int32_t /*aTag*/, bool /*aChecked*/) { return false; }
  virtual bool StoreGallery(std::int32_t /*aTag*/, int /*aValue*/) { return false; }

  // Diameter items of aMillimetres: the display unit's shortest text with unit, the item value
  // in mm; the selected one is the item whose text is the stored diameter's text.
  static void DiameterItems(std::initializer_list<int> aMillimetres, double aStoredMm, std::vector<TComboItem>& aItems,
                            int& aSelected);
  // A length of aMillimetres in the display unit.
  static double MmInDisplayUnit(double aMillimetres);
  // The display unit's decimals and suffix of lengths.
  static TEditSetup LengthSetup(double aValue);

 private:
  Tdm& FDm;
};

}  // namespace korvant
