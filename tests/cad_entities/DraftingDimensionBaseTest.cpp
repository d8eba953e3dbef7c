// The dimension base: the measured value as the engineer reads it (rounding, separators,
// prefixes and suffixes, alternate units, the user's text), arrowhead kinds, the block's life
// (named D<n>, gone with the dimension, no double free after the block list was cleared), the
// style fallback and rebuilding after a change.
#include <gtest/gtest.h>

#include <memory>

#include "DraftingTestSupport.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/drafting/CADDimension.h"
#include "cad/entities/drafting/CADLine.h"
#include "cad/entities/tables/CADBlocks.h"
#include "cad/entities/tables/CADDimStyles.h"
#include "cad/entities/tables/CADGlobals.h"
#include "core/FormatSettings.h"

namespace korvant {
namespace {

// A dimension whose block holds one line from the origin to LineDefPoint; it counts its builds.
class TProbeDimension : public TDimension_ {
 public:
  explicit TProbeDimension(TCAD_EntityList* aList)
      : TDimension_(1, 1.0, true, UnitZ3D, 0, 0, 0, aList, EntityKindDimension, "") {}
  void BuildDimension() override {
    RunBuild([this](TCAD_EntityList& list) {
      list.Clear();
      ++Builds;
      AddLine(list, 1.0, 0, UnitZ3D, 0.0, ZeroPoint3D, Flinedefpt);
    });
  }
  double GetActualMeasurement() const override { return Flinedefpt.VectorLength(); }
  void ClosestVertex(const TPoint&, const TFangContextInfo&, TFangResult&) override {}
  int Builds = 0;
};

class DimensionBase : public entitytest::DraftingFixture {
 protected:
  TProbeDimension* Make() {
    return static_cast<TProbeDimension*>(Doc.Tree.AddEntity(std::make_unique<TProbeDimension>(&Doc.Tree)));
  }
  TCAD_DimStyle& Style() { return Doc.Globals().Dimstyle(); }
};

TEST_F(DimensionBase, MeasurementTextRoundsHalfAwayFromZeroAndAddsTexts) {
  TProbeDimension* dim = Make();
  struct Case {
    const char* Name;
    double Value;
    int Dec;
    const char* Post;
    const char* Text;
    const char* Expected;
  };
  const Case cases[] = {
      {"two places", 12.346, 2, "", "", "12.35"},
      {"half up", 12.5, 0, "", "", "13"},
      {"half down", -12.5, 0, "", "", "-13"},
      {"no trailing zeros", 2.0, 3, "", "", "2"},
      {"suffix", 12.346, 2, "mm", "", "12.35mm"},
      {"placeholder in the suffix", 12.346, 2, "L=<>mm", "", "L= 12.35 mm"},
      {"own text with placeholder", 12.346, 2, "", "<> word", "12.35 word"},
      {"own text alone", 12.346, 2, "", "fixed", "fixed"},
      // 0.0000015 at 7 places keeps its value; below 0.00001 it is written with an exponent of
      // at least 4 digits (7 asked, 4 at most).
      {"tiny with exponent", 0.0000015, 7, "", "", "1.5E-0006"},
      // 400 places are clamped to 15: no overflow, the value shows in full.
      {"absurd places", 1.25, 400, "", "", "1.25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Style().SetDIMDEC(static_cast<std::int16_t>(c.Dec));
    Style().SetDIMPOST(c.Post);
    dim->SetText(c.Text);
    EXPECT_EQ(dim->GetMeasurementText(Style(), c.Value), c.Expected);
  }
}

TEST_F(DimensionBase, MeasurementTextUsesTheProcessDecimalSeparatorAndAlternateUnits) {
  TProbeDimension* dim = Make();
  Style().SetDIMDEC(2);
  {
    TFormatSettingsScope german(TFormatSettings::German());
    EXPECT_EQ(dim->GetMeasurementText(Style(), 12.346), "12,35");
  }
  // 2 mm shown with 2 x 25.4 = 50.8 behind it, no blanks added.
  Style().SetDIMALT(1);
  Style().SetDIMALTF(25.4);
  Style().SetDIMAPOST("[<>]");
  EXPECT_EQ(dim->GetMeasurementText(Style(), 2.0), "2[50.8]");
  Style().SetDIMAPOST("");
  EXPECT_EQ(dim->GetMeasurementText(Style(), 2.0), "2");
}

TEST_F(DimensionBase, ArrowBlocksAndTicks) {
  TProbeDimension* dim = Make();
  const auto block = [this](const char* aName, const char* aHandle) {
    TCAD_Block* b = Doc.BlockTable.NewItem();
    b->SetBlockName(aName);
    b->SetHandle(aHandle);
  };
  block("_archtick", "A1");
  block("_Closed", "A2");
  EXPECT_FALSE(dim->IsArrowBlock("A1"));
  EXPECT_FALSE(dim->IsArrowBlock("a1"));
  EXPECT_TRUE(dim->IsArrowBlock("A2"));
  EXPECT_TRUE(dim->IsArrowBlock("FF"));
  EXPECT_TRUE(dim->IsArrowBlock("00"));
}

TEST_F(DimensionBase, OwnsItsBlockUntilDestroyed) {
  TProbeDimension* first = Make();
  TProbeDimension* second = Make();
  ASSERT_NE(first->Block(), nullptr);
  EXPECT_EQ(first->Block()->BlockName(), "D1");
  EXPECT_EQ(second->Block()->BlockName(), "D2");
  // Found by its handle too.
  EXPECT_EQ(Doc.BlockTable.GetBlockByHandle(first->BlockHandle()), first->Block());

  Doc.Tree.RemoveEntity(first, true);
  EXPECT_EQ(Doc.BlockTable.GetBlockByName("D1"), nullptr);
  EXPECT_EQ(Doc.BlockTable.Count(), 1);

  // The block list let go of the block first: the dimension finds none and frees nothing.
  Doc.BlockTable.Clear();
  EXPECT_EQ(second->Block(), nullptr);
  Doc.Tree.RemoveEntity(second, true);
}

TEST_F(DimensionBase, StyleFallsBackToTheGlobalStyle) {
  TProbeDimension* dim = Make();
  EXPECT_EQ(dim->GetDimStyle(), &Style());
  dim->SetStyleHandle("NOPE");
  EXPECT_EQ(dim->GetDimStyle(), &Style());
}

TEST_F(DimensionBase, ChangesRebuildAtTheNextDrawAndColourZeroStays) {
  TProbeDimension* dim = Make();
  dim->SetLineDefPoint({3.0, 4.0, 0.0});
  GL.ClearCalls();
  dim->DoRender(rci, true, true, {});
  EXPECT_EQ(dim->Builds, 1);
  EXPECT_FALSE(dim->DimOptions().Contains(TDimensionOption::doDimensionDirty));
  EXPECT_EQ(dim->ColIndex(), 0);
  EXPECT_EQ(dim->Block()->EntityList().BlockColInx(), 7);
  dim->DoRender(rci, true, true, {});
  EXPECT_EQ(dim->Builds, 1);

  dim->SetLineDefPoint({6.0, 8.0, 0.0});
  dim->DoRender(rci, true, true, {});
  EXPECT_EQ(dim->Builds, 2);
  TPoint3D eMax{-1e30, -1e30, -1e30}, eMin{1e30, 1e30, 1e30};
  ASSERT_TRUE(dim->Max_Min_Extents(eMax, eMin));
  entitytest::ExpectPoint(eMax, {6.0, 8.0, 0.0});
  EXPECT_FALSE(dim->IsInsideRect3D(Context(), {-1000, -1000}, {1000, 1000}));
  EXPECT_TRUE(dim->IsTouchRect3D(Context(), {0, 0}, {400, 400}));
}

}  // namespace
}  // namespace korvant
