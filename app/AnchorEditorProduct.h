#pragma once
// The editor of the product inputs of a column position: the anchor family (5001, a gallery),
// material and grade together (5002), the anchor size (5003) and the column shoe (5004, a
// gallery; a new shoe raises the mortar joint to its standard height). Every combo box it sets
// up that ends without a selection selects its first entry as if the user had chosen it, so
// material and size always fit the current family.
//
// The product page also binds the shoe arrangement and the base member's reinforcement (tags
// 2007-2031 and 4105-4109); this editor stores those too.

#include <cstdint>

#include "app/CustomEditors.h"

namespace korvant {

class Tdm;
class TAnchorParameterPosition;

inline constexpr std::int32_t cTagFamily = 5001;
inline constexpr std::int32_t cTagMaterial = 5002;
inline constexpr std::int32_t cTagSize = 5003;
inline constexpr std::int32_t cTagColumnShoe = 5004;

class TAnchorEditorProduct : public TKorvantEditor {
 public:
  explicit TAnchorEditorProduct(Tdm& aDm);

  TcxComboBoxProxy InitCxComboBox(TcxComboBoxProxy aProxy, std::int32_t aTag) override;
  TcxCurrencyEditProxy InitCxCurrencyEdit(TcxCurrencyEditProxy aProxy, std::int32_t aTag) override;
  void OnRibbonGalleryItemClick(TRibbonGallery& aGallery, QAction* aItem) override;

  // The stirrup diameters of the base member's reinforcement, mm.
  static const std::vector<double>& StirrupDiameters();

 protected:
  void ComboBoxChange(QObject* aSender) override;
  void CurrencyEditExit(QObject* aSender) override;

 private:
  void FillCombo(QComboBox& aCombo, std::int32_t aTag, const TAnchorParameterPosition& aPosition);
  Tdm& FDm;
};

}  // namespace korvant
