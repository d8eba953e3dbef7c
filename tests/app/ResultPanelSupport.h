#pragma once
// What the result and message panels must show for the data module's current result: every
// decisive proof of the run with its utilisation, the safety factors, fire and mounting
// bending where they apply, and the messages of the run.

#include <QLabel>
#include <QProgressBar>
#include <QStandardItemModel>

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/pages/ColumnMessage.h"
#include "app/pages/ColumnResult.h"
#include "design/datamodule/CustomDataModule.h"
#include "design/results/ColumnUtils.h"
#include "persist/TranslationProvider.h"

namespace korvant::apptest {

using TExpectedBars = std::vector<std::pair<std::string, double>>;

// The lines of both groups as the run's result gives them.
inline std::pair<TExpectedBars, TExpectedBars> ExpectedBars(Tdm& aDm) {
  TExpectedBars final, mounting;
  const TColumnCalcResultItem* result = aDm.CurrentColumnResult();
  const TAnchorParameterPosition* position = aDm.CurrentPosition();
  if (!result || !position) return {};
  TProofInfoList proofs;
  result->GetProofInfo(proofs, *position);
  for (const auto& proof : proofs)
    if (proof->Stage == TStage::stage2) final.emplace_back(TColumnUtils::ProofName(proof->ProofClassName), proof->Utilisation);
  if (!position->FLoad.CurrentLoadFinal()->IsZero()) {
    final.emplace_back(GetResText("TResColumn.ProofSafetyFactorColumn"), 10000 / result->GetCriticalSaftyFactor() / 101);
    final.emplace_back(GetResText("TResColumn.ProofSafetyFactorJoint"), 10000 / result->GetCriticalSaftyFactorJoint() / 101);
  }
  if (!position->FLoad.FFire.FValues.IsZero())
    final.emplace_back(GetResText("TResColumn.ProofBendingDesignFire"), result->GetCriticalFireUtilisation());
  for (const auto& proof : proofs)
    if (proof->Stage == TStage::stage1)
      mounting.emplace_back(TColumnUtils::ProofName(proof->ProofClassName), proof->Utilisation);
  if (result->GetCriticalBendingResultUtilisationS1() > 0)
    mounting.emplace_back(GetResText("TResColumn.ProofBendingDesignColumn"), result->GetCriticalBendingResultUtilisationS1());
  if (result->GetCriticalBendingResultJointUtilisationS1() > 0)
    mounting.emplace_back(GetResText("TResColumn.ProofBendingDesignJoint"), result->GetCriticalBendingResultJointUtilisationS1());
  return {final, mounting};
}

// Each bar: caption, text, position and colour of its value, in order, nothing more.
inline void ExpectPanelShows(TfrmColumnResult& aPanel, Tdm& aDm) {
  const auto [final, mounting] = ExpectedBars(aDm);
  ASSERT_FALSE(final.empty() && mounting.empty()) << "no result";
  for (const auto& [group, expected] : {std::pair{aPanel.nbgFinalControl, final}, std::pair{aPanel.nbgMountingControl, mounting}}) {
    const auto lines = TfrmColumnResult::Lines(group);
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE(expected[i].first);
      ASSERT_NE(lines[i].Bar, nullptr);
      EXPECT_EQ(lines[i].Caption->text().toStdString(), expected[i].first);
      EXPECT_EQ(lines[i].Bar->text(), TfrmColumnResult::BarText(expected[i].second));
      EXPECT_EQ(lines[i].Bar->value(), TfrmColumnResult::BarPosition(expected[i].second));
      EXPECT_EQ(lines[i].Bar->palette().color(QPalette::Highlight), TfrmColumnResult::BarColor(expected[i].second));
    }
  }
}

// The texts of the message rows, in order.
inline std::vector<std::string> MessageTexts(const TfrmKorvantMessage& aPanel) {
  std::vector<std::string> texts;
  for (int r = 0; r < aPanel.Model().rowCount(); ++r) texts.push_back(aPanel.Model().item(r, 1)->text().toStdString());
  return texts;
}

}  // namespace korvant::apptest
