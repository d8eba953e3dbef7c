// The dimension-style table: the standard style and its defaults, ASCII-only case-blind names and
// handles, the changed flag, protected deletion with its notices, copies and save sizes.
#include <gtest/gtest.h>

#include "TableTestSupport.h"
#include "cad/entities/tables/CADDimStyles.h"

namespace korvant {
namespace {

using entitytest::TFixtureDocument;
using entitytest::TStyledSegment;

// Gives each test a table that holds just the standard style. The constructor hooks OnNotice
// before it calls Clear(true), so notices from the set-up would land in Notices too. Styles refers
// to a member of Doc, so Doc has to stay declared before it.
class DimStyleTable : public ::testing::Test {
 protected:
  DimStyleTable() {
    Styles.OnNotice = [this](const TDimStyleListNotice& n) { Notices.push_back(n); };
    Styles.Clear(true);
  }
  TFixtureDocument Doc;
  TCAD_DimStyleList& Styles = Doc.DimStyleTable;
  std::vector<TDimStyleListNotice> Notices;
};

TEST_F(DimStyleTable, ClearWithStandardMakesTheDefaultStyleCurrent) {
  ASSERT_EQ(Styles.Count(), 1);
  const TCAD_DimStyle& d = *Styles.Get(0);
  EXPECT_EQ(d.DimStyle_Name(), "Standard");
  EXPECT_EQ(d.DimStyle_ID(), 0);
  EXPECT_EQ(d.DimStyle_Handle(), "2");  // the fixture's seed after the header values took "01"
  EXPECT_EQ(d.DIMASZ(), 2.5);
  EXPECT_EQ(d.DIMTXT(), 2.5);
  EXPECT_EQ(d.DIMEXO(), 0.625);
  EXPECT_EQ(d.DIMZIN(), 8);
  EXPECT_EQ(d.DIMTDEC(), 2);  // a new style's, not a new drawing's 4
  EXPECT_EQ(d.DIMTXSTY(), "STANDARD");
  EXPECT_EQ(d.DIMBLK(), "00");
  EXPECT_EQ(Doc.CurrentDimStyle(), &d);
  EXPECT_EQ(Styles.UniObjectID, -10);
  // Clearing without the standard style also sets the document's current style to null, so it
  // can't go on pointing at a removed entry. d refers to that entry and must not be read from here
  // on.
  Styles.Clear(false);
  EXPECT_EQ(Doc.CurrentDimStyle(), nullptr);
}

TEST_F(DimStyleTable, NamesAndHandlesFoldOnlyAsciiLetters) {
  EXPECT_EQ(Styles.NewDimStyle("standard"), -1);
  EXPECT_EQ(Styles.Count(), 1);
  const int umlaut = Styles.NewDimStyle("Ärger");
  EXPECT_EQ(umlaut, 1);
  // Folding covers A to Z alone, so "äRGER" fails on its first letter, while "ÄRGER" matches
  // "Ärger": the same umlaut, then RGER against rger.
  EXPECT_EQ(Styles.IndexOfName("äRGER"), -1);  // umlauts compare exactly
  EXPECT_EQ(Styles.IndexOfName("ÄRGER"), 1);
  Styles.Get(1)->SetDimStyle_Handle("1A");
  EXPECT_EQ(Styles.GetDimStyle_ByHandle("1a"), Styles.Get(1));
  EXPECT_EQ(Styles.GetDimStyleNameByHandle("1a"), "Ärger");
  EXPECT_EQ(Styles.GetDimStyleHandleByName("ärger"), "");
  EXPECT_EQ(Styles.GetDimStyleNameByID(1), "Ärger");
  EXPECT_EQ(Styles.Create_Or_Find_DimStyle("STANDARD"), 0);
  // A name the table lacks is appended and its index returned, here 2 after styles 0 and 1.
  // NewDimStyleEx answers the duplicate "neu" with null, where NewDimStyle answers -1.
  EXPECT_EQ(Styles.Create_Or_Find_DimStyle("Neu"), 2);
  EXPECT_EQ(Styles.NewDimStyleEx("neu"), nullptr);
}

TEST_F(DimStyleTable, AStyleWithoutTable) {
  TCAD_DimStyle alone("Alone", nullptr);
  EXPECT_EQ(alone.DimStyle_ID(), -1);
  EXPECT_EQ(alone.DimStyle_Handle(), "");
  EXPECT_EQ(alone.DIMASZ(), 2.5);
  alone.SetDIMASZ(4.0);
  EXPECT_EQ(alone.DIMASZ(), 4.0);
  EXPECT_FALSE(alone.IsDimStyleUsed());
}

TEST_F(DimStyleTable, SettersMarkTheTableOnlyForOtherValues) {
  TCAD_DimStyle& d = *Styles.Get(0);
  // The mark is cleared first so that the checks below see only what the setters do. 2.5 and
  // "STANDARD" are the values the style already holds.
  Styles.SetChanged(false);
  EXPECT_TRUE(Styles.Status_Changed());  // clearing Changed leaves the status bit
  d.SetDIMASZ(2.5);
  d.SetDIMTXSTY("STANDARD");
  EXPECT_FALSE(Styles.Changed());
  d.SetDIMASZ(3.0);
  EXPECT_TRUE(Styles.Changed());
  Styles.SetChanged(false);
  d.SetDIMPOST("mm");
  EXPECT_TRUE(Styles.Changed());
  // FillWithDefault keeps name, handle, ID, flag and the three older variables.
  d.SetDimStyleflag(4);
  d.SetDIMFIT(3);
  d.FillWithDefault();
  EXPECT_EQ(d.DIMASZ(), 2.5);
  EXPECT_EQ(d.DIMPOST(), "");
  EXPECT_EQ(d.DimStyleflag(), 4);
  EXPECT_EQ(d.DIMFIT(), 3);
  EXPECT_EQ(d.DimStyle_Name(), "Standard");
}

TEST_F(DimStyleTable, StandardCurrentAndOutsideIndicesAreNotDeleted) {
  const int other = Styles.NewDimStyle("Other");
  const int current = Styles.NewDimStyle("Current");
  Doc.SetCurrentDimStyle(Styles.Get(current));
  EXPECT_FALSE(Styles.Delete(0));
  EXPECT_FALSE(Styles.Delete(current));
  // Count() is 3 here, one past the last index, so this gives code 4 with index 3, while the two
  // protected styles give 703. Get(-1) sends a notice as well, which makes four.
  EXPECT_FALSE(Styles.Delete(Styles.Count()));
  EXPECT_EQ(Styles.Get(-1), nullptr);
  ASSERT_EQ(Notices.size(), 4u);
  EXPECT_EQ(Notices[0].Code, 703);
  EXPECT_EQ(Notices[1].Code, 703);
  EXPECT_EQ(Notices[2].Code, 4);
  EXPECT_EQ(Notices[2].Index, 3);
  EXPECT_EQ(Notices[2].Text, "DimStylelist");
  EXPECT_EQ(Notices[3].Index, -1);
  EXPECT_EQ(Styles.Count(), 3);
  Styles.SetChanged(false);
  EXPECT_TRUE(Styles.Delete(other));
  EXPECT_TRUE(Styles.Changed());
  EXPECT_EQ(Styles.Remove("nobody"), -1);
  EXPECT_EQ(Styles.Count(), 2);
}

TEST_F(DimStyleTable, AddCopiesIntoAStyleWithItsOwnID) {
  TCAD_DimStyle given("Given", nullptr);
  given.SetDimStyle_Handle("7E");
  given.SetDIMSCALE(20.0);
  given.SetDIMUNIT(2);
  // The ID does not travel with the copy: the added style gets 1 from the table instead of 40,
  // while name, handle and values are taken over.
  given.SetDimStyle_ID(40);
  const int index = Styles.Add(given);
  ASSERT_EQ(index, 1);
  const TCAD_DimStyle& added = *Styles.Get(index);
  EXPECT_EQ(added.DimStyle_Name(), "Given");
  EXPECT_EQ(added.DimStyle_Handle(), "7E");
  EXPECT_EQ(added.DIMSCALE(), 20.0);
  EXPECT_EQ(added.DIMUNIT(), 2);
  EXPECT_EQ(added.DimStyle_ID(), 1);
  EXPECT_EQ(added.ParentDimstylelist(), &Styles);
  // The second add leaves the table at two styles, as the count of the copy below shows.
  EXPECT_EQ(Styles.Add(given), -1);

  TCAD_DimStyleList copy(nullptr);
  copy.Assign(Styles);
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy.Get(1)->DIMSCALE(), 20.0);
  EXPECT_EQ(copy.doc(), &Doc);
}

TEST_F(DimStyleTable, SaveSizeCountsTheTexts) {
  // 2 + 232 + "Standard" 8 + handle "2" 1 + DIMBLK, DIMBLK1, DIMBLK2, DIMLDRBLK "00" 2 each
  // + "STANDARD" 8 = 259.
  EXPECT_EQ(Styles.GetSavesize(), 259);
  // The micro sign takes two bytes in UTF-8, so a byte count would give 262; counting characters
  // gives 259 + 2 = 261.
  Styles.Get(0)->SetDIMPOST("µm");  // two characters
  EXPECT_EQ(Styles.GetSavesize(), 261);
}

TEST_F(DimStyleTable, UseIsAskedOfTreeAndBlocks) {
  EXPECT_TRUE(Styles.Get(0)->IsDimStyleUsed());
  TCAD_DimStyle* other = Styles.NewDimStyleEx("Other");
  EXPECT_FALSE(other->IsDimStyleUsed());
  TCAD_EntityList& block = Doc.BlockTable.NewItem()->EntityList();
  // The entity sits in a block, not in the tree, and names the style by its handle; that alone
  // turns the answer from false to true.
  block.AddEntity(std::make_unique<TStyledSegment>(&block, TCADStyleKind::skDimStyle, other->DimStyle_Handle()));
  EXPECT_TRUE(other->IsDimStyleUsed());
}

}  // namespace
}  // namespace korvant
