#pragma once
// The ribbon page of the base member: concrete (class, state, aggregate, thickness), the edges
// laid out as a plan of the member (real or not, distance from the column centre, centring),
// the covers and the base column. Its editor is a TAnchorEditorBase of its own.

#include <array>
#include <memory>

#include "app/editors/AnchorEditorBase.h"
#include "app/framework/CustomForm.h"

class QToolButton;

namespace korvant {

class TfrmColumnBase : public TfrmCustomRibbon {
 public:
  explicit TfrmColumnBase(Tdm& aDm);
  ~TfrmColumnBase() override;

  void FillLists() override;
  void LoadResStrings() override;
  void NotifyChange(std::int32_t aTag) override;

  // The edge buttons report 4012-4015 when their state differs from the position's.
  void btnEdgeClick(int aEdgeIndex, bool aDown);
  // Sets equal distances to opposite real edges (their mean) and reports 4008, 4010, 4009, 4011.
  void btnEdgeCenterClick();
  // Stores the state and reports 4200 on every click.
  void btnColumnClick(bool aDown);

  TAnchorEditorBase& Editor() const { return *FEditor; }

  TRibbonGroup *barConcrete, *barEdge, *barCover, *barColumn;
  TBarEditItem *cmbConcreteStrength, *cmbConcreteState, *edtConcreteAggregate, *edtConcreteThickness;
  // Left, front, right, back.
  std::array<QAction*, 4> btnEdge{};
  QAction* btnEdgeCenter;
  std::array<TCurrencyEdit*, 4> edtEdge{};
  QWidget* EdgePlan;
  TBarEditItem *edtCoverSide, *edtCoverTop, *edtCoverBottom;
  QAction* btnColumn;
  TBarEditItem *edtColumnWidth, *edtColumnLength, *edtColumnHeight;

 private:
  Tdm& FDm;
  std::unique_ptr<TAnchorEditorBase> FEditor;
};

}  // namespace korvant
