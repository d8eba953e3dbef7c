// The header values with the handle seed and the default dimension style, and the line-type table
// with its built-ins, free IDs, look-ups, use and protection.
#include <gtest/gtest.h>

#include <sstream>

#include "TableTestSupport.h"
#include "cad/testing/RecordingGL.h"
#include "cad/entities/tables/CADDimStyles.h"

namespace korvant {
namespace {

using entitytest::AddSegment;
using entitytest::TestRegistry;
using entitytest::TFixtureDocument;
using entitytest::TMessageRecorder;

// A new document starts with "2" as its next handle, because initialising it has already given
// "01" to the default dimension style.
TEST(HandleSeed, CountsInUpperCaseHexadecimal) {
  TFixtureDocument doc;  // initialised: the default dimension style took "01"
  TCAD_Globals& g = doc.Globals();
  EXPECT_EQ(g.Dimstyle().DimStyle_Handle(), "01");
  // The call returns the seed as it stands and then stores its successor, so "2" is handed out and
  // "3" is what Handseed() answers next.
  EXPECT_EQ(g.IncHandseed(), "2");
  EXPECT_EQ(g.Handseed(), "3");
  std::vector<std::string> handed;
  for (int i = 0; i < 14; ++i) handed.push_back(g.IncHandseed());
  EXPECT_EQ(handed, (std::vector<std::string>{"3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F", "10"}));
  // A seed is handed out in the spelling it was set in. Only the increment writes new text, so
  // "ff" comes back in lower case and 0xFF + 1 follows as "100".
  g.SetHandseed("ff");
  EXPECT_EQ(g.IncHandseed(), "ff");
  EXPECT_EQ(g.Handseed(), "100");
  // This is the last value that can be handed out: its successor is the largest 64-bit number, and
  // that one stays in the seed.
  g.SetHandseed("FFFFFFFFFFFFFFFE");
  EXPECT_EQ(g.IncHandseed(), "FFFFFFFFFFFFFFFE");
  EXPECT_EQ(g.Handseed(), "FFFFFFFFFFFFFFFF");
}

TEST(HandleSeed, TextThatIsNoSeedAndTheExhaustedSeedAreRefused) {
  TFixtureDocument doc;
  TCAD_Globals& g = doc.Globals();
  g.SetHandseed("2A");
  // Each text breaks a rule of its own: letters that are no hexadecimal digits, no digits, 17
  // digits where 64 bits hold 16, a space inside, a sign, and a 0x prefix.
  for (const char* text : {"ZZ", "", "12345678901234567", "1 2", "-1", "0x1"}) {
    try {
      g.SetHandseed(text);
      ADD_FAILURE() << text << " accepted";
    } catch (const std::invalid_argument& e) {
      // The message must quote the refused text in double quotes, so that an empty text still
      // shows up as "".
      EXPECT_NE(std::string(e.what()).find("\"" + std::string(text) + "\""), std::string::npos) << e.what();
    }
    // A refused text leaves the earlier seed in force.
    EXPECT_EQ(g.Handseed(), "2A") << text;
  }
  // Setting the largest value is allowed; only handing it out fails, since no successor could be
  // stored.
  g.SetHandseed("FFFFFFFFFFFFFFFF");
  try {
    g.IncHandseed();
    ADD_FAILURE() << "the last seed was handed out";
  } catch (const std::overflow_error& e) {
    EXPECT_STREQ(e.what(), "handle seed exhausted");
  }
  // The overflow is raised without touching the seed, so a further call would fail in the same way
  // instead of wrapping round to used handles.
  EXPECT_EQ(g.Handseed(), "FFFFFFFFFFFFFFFF");
  // The free routine refuses a seed it was handed unchecked.
  std::string seed = "ZZ";
  EXPECT_THROW(IncrementHandseed(seed), std::invalid_argument);
  // The argument is left unchanged when the call throws.
  EXPECT_EQ(seed, "ZZ");
}

// A line type that always has a pattern, so that entities cache a pattern list.
class TPatternLType : public TCAD_LType {
 public:
  TPatternLType() : TCAD_LType("pattern", nullptr) {}
  bool HasPattern() const override { return true; }
};

// A cached pattern list is built for one scale, so a change of either scale has to drop the lists
// of entities in the tree and in the blocks. The next render with a pattern builds them again.
TEST(HeaderValues, LineTypeScalesDropThePatternListsOfTreeAndBlocks) {
  TFixtureDocument doc;
  doc.Registry = &TestRegistry();
  TCAD_Globals& g = doc.Globals();
  RecordingGL gl;
  gl.SetRecording(false);
  TRenderContextInfo rci(gl);
  TPatternLType pattern;
  TTestSegment& inTree = AddSegment(doc.Tree, 0);
  TTestSegment& inBlock = AddSegment(doc.BlockTable.NewItem()->EntityList(), 0);
  // ASSERT_NE returns from the lambda only, not from the test, so after a failure here the test
  // body still runs on.
  const auto cache = [&] {
    inTree.RenderLineType(pattern, rci, {});
    inBlock.RenderLineType(pattern, rci, {});
    ASSERT_NE(inTree.LTypeElist(), nullptr);
    ASSERT_NE(inBlock.LTypeElist(), nullptr);
  };
  cache();
  EXPECT_EQ(g.LTScale(), 1.0);
  // Setting the scale already held counts as no change: nothing is dropped and the cached list
  // survives.
  g.SetLTScale(1.0);
  EXPECT_EQ(doc.LineTypeListDrops, 0);
  EXPECT_NE(inTree.LTypeElist(), nullptr);
  // The scale is 1 before and after this call, yet the drop count rises to 1. The argument 0
  // decides about the drop, not the corrected value that is stored.
  g.SetLTScale(0.0);  // stored as 1, the lists still dropped
  EXPECT_EQ(g.LTScale(), 1.0);
  EXPECT_EQ(doc.LineTypeListDrops, 1);
  EXPECT_EQ(inTree.LTypeElist(), nullptr);
  EXPECT_EQ(inBlock.LTypeElist(), nullptr);
  cache();
  g.SetLTScale(2.5);
  EXPECT_EQ(g.LTScale(), 2.5);
  EXPECT_EQ(doc.LineTypeListDrops, 2);
  // A new document already holds 1, so this call leaves the count at 2; the change to 0 below
  // raises it to 3.
  g.SetPSLTScale(1);
  EXPECT_EQ(doc.LineTypeListDrops, 2);
  g.SetPSLTScale(0);
  EXPECT_EQ(g.PSLTScale(), 0);
  EXPECT_EQ(doc.LineTypeListDrops, 3);
}

// Initialize() splits the header values into two groups. Point mode, point size and current layer
// survive it, while the other values changed here are reset, and the seed ends at "2" again, as in
// a new document.
TEST(HeaderValues, InitializeSetsItsValuesAndKeepsTheOthers) {
  TFixtureDocument doc;
  TCAD_Globals& g = doc.Globals();
  g.PDMode = 34;
  g.PDSize = 0.5;
  g.CLayer = "walls";
  g.OSMode = 7;
  g.Fillmode = 0;
  g.TextSize = 9.0;
  g.AcadVer = "AC1015";
  g.SetHandseed("7F");
  g.Initialize();
  EXPECT_EQ(g.PDMode, 34);
  EXPECT_EQ(g.PDSize, 0.5);
  EXPECT_EQ(g.CLayer, "walls");
  EXPECT_EQ(g.OSMode, 0);
  EXPECT_EQ(g.Fillmode, 1);
  EXPECT_EQ(g.Handling, 1);
  EXPECT_EQ(g.TextSize, 3.5);
  EXPECT_EQ(g.AcadVer, "");
  EXPECT_EQ(g.Handseed(), "2");
  EXPECT_EQ(g.Dimstyle().DimStyle_Handle(), "01");
  EXPECT_EQ(g.Dimstyle().DimStyle_ID(), -1);  // no table
}

std::string Text(std::int16_t aValue) { return std::to_string(aValue); }
// A stream prints a double with six significant digits and no trailing zeros, so 1.0 gives "1" and
// 0.0394 gives "0.0394". The expected texts of the table rely on this form.
std::string Text(double aValue) {
  std::ostringstream s;
  s << aValue;
  return s.str();
}
// The quotes keep a text apart from a number of the same digits and make an empty text visible as
// "".
std::string Text(const std::string& aValue) { return "\"" + aValue + "\""; }

TEST(HeaderValues, TheDefaultDimensionStyleOfANewDrawing) {
  TFixtureDocument doc;
  TCAD_Globals& g = doc.Globals();
  // Spoil every value, then a new drawing.
  TCAD_DimStyle spoiled("Spoiled", nullptr);
// The variable list calls this macro once per row. It uses only the name and the type, and sets
// the variable to that type's value-initialised state, so defaults that differ, such as 2.5 for
// DIMTXT, must be written again by Initialize().
#define KORVANT_SPOIL(name, type, value, filled) spoiled.Set##name(dimstyle_types::type{});
  KORVANT_DIMSTYLE_VARIABLES(KORVANT_SPOIL)
#undef KORVANT_SPOIL
  spoiled.SetDIMTXSTY("x");
  spoiled.SetDIMBLK("x");
  g.SetDimstyle(spoiled);
  // Without this check the test could pass on a style that was never replaced.
  ASSERT_EQ(g.Dimstyle().DimStyle_Name(), "Spoiled");
  g.Initialize();
  struct TCase {
    const char* Name;
    std::string Value;
    std::string Expected;
  };
  const TCAD_DimStyle& d = g.Dimstyle();
// One name serves twice: as text for the failure message and as the getter whose result goes
// through Text(). Expected texts for string variables therefore carry their own quotes.
#define V(name, expected) TCase{#name, Text(d.name()), expected}
  const TCase table[] = {
      V(DIMADEC, "0"),       V(DIMALT, "0"),      V(DIMALTD, "4"),
      V(DIMALTF, "0.0394"),  V(DIMALTRND, "0"),   V(DIMALTTD, "4"),
      V(DIMALTTZ, "0"),      V(DIMALTU, "8"),     V(DIMALTZ, "0"),
      V(DIMAPOST, "\"\""),   V(DIMASZ, "2.5"),    V(DIMATFIT, "3"),
      V(DIMAUNIT, "0"),      V(DIMAZIN, "0"),     V(DIMBLK, "\"00\""),
      V(DIMBLK1, "\"00\""),  V(DIMBLK2, "\"00\""), V(DIMCEN, "2.5"),
      V(DIMCLRD, "0"),       V(DIMCLRE, "0"),     V(DIMCLRT, "0"),
      V(DIMDEC, "2"),        V(DIMDLE, "0"),      V(DIMDLI, "3.75"),
      V(DIMEXE, "1.25"),     V(DIMEXO, "0.625"),  V(DIMFRAC, "0"),
      V(DIMGAP, "0.625"),    V(DIMJUST, "0"),     V(DIMLDRBLK, "\"00\""),
      V(DIMLFAC, "1"),       V(DIMLIM, "0"),      V(DIMLWD, "-2"),
      V(DIMLWE, "-2"),       V(DIMPOST, "\"\""),  V(DIMRND, "0"),
      V(DIMSAH, "0"),        V(DIMSCALE, "1"),    V(DIMSD1, "0"),
      V(DIMSD2, "0"),        V(DIMSE1, "0"),      V(DIMSE2, "0"),
      V(DIMSOXD, "0"),       V(DimStyle_Name, "\"Standard\""), V(DIMTAD, "1"),
      V(DIMTDEC, "4"),       V(DIMTFAC, "1"),     V(DIMTIH, "0"),
      V(DIMTIX, "0"),        V(DIMTM, "0"),       V(DIMTMOVE, "0"),
      V(DIMTOFL, "1"),       V(DIMTOH, "0"),      V(DIMTOL, "0"),
      V(DIMTOLJ, "1"),       V(DIMTP, "0"),       V(DIMTSZ, "0"),
      V(DIMTVP, "0"),        V(DIMTXSTY, "\"STANDARD\""), V(DIMTXT, "2.5"),
      V(DIMTZIN, "0"),       V(DIMUPT, "0"),      V(DIMZIN, "8"),
  };
#undef V
  for (const TCase& c : table) EXPECT_EQ(c.Value, c.Expected) << c.Name;
}

// Doc must be declared before LTypes, because members are set up in the order of declaration and
// the reference binds to a member of Doc. The constructor body runs after both and fills the table
// with the built-ins.
class LTypeTable : public ::testing::Test {
 protected:
  LTypeTable() { LTypes.Clear(true); }
  TFixtureDocument Doc;
  TCAD_LTypeList& LTypes = Doc.LTypes;
};

TEST_F(LTypeTable, BuiltInsByField) {
  struct TCase {
    const char* Name;
    const char* Description;
    double PatternLength;
    std::vector<double> Dashes;
    const char* Handle;
  };
  // The pattern length is the sum of the dash lengths without their signs: 5 + 5 + 0 + 5 = 15 for
  // the dash-dotted line. A positive value is a dash, a negative one a gap and 0 a dot. The
  // handles "2" to "6" continue the seed after "01".
  const TCase table[] = {
      {"Continuous", "Solid __________", 0, {}, "2"},
      {"Dashed line", "Dashed line - - - - - ", 10, {5, -5}, "3"},
      {"Dotted line", "Dotted line . . . . . . .", 5, {-5, 0}, "4"},
      {"Dash-dotted line", "Dash-dotted line - . - . - . - ", 15, {5, -5, 0, -5}, "5"},
      {"Dash-dot-dotted line", "Dash-dot-dotted line - . . - . .", 20, {5, -5, 0, -5, 0, -5}, "6"},
  };
  ASSERT_EQ(LTypes.Count(), 5);
  EXPECT_EQ(LTypes.UniObjectID, -3);
  for (int i = 0; i < 5; ++i) {
    const TCase& c = table[i];
    const TCAD_LType& l = *LTypes.GetItem(i);
    EXPECT_EQ(l.Name, c.Name);
    EXPECT_EQ(l.ID, i) << c.Name;
    EXPECT_EQ(l.Flag70, 0) << c.Name;
    EXPECT_EQ(l.Description, c.Description);
    EXPECT_EQ(l.Handle, c.Handle) << c.Name;
    EXPECT_EQ(l.Linestyle.PatternLength, c.PatternLength) << c.Name;
    EXPECT_EQ(l.Linestyle.Flag73, c.Dashes.size()) << c.Name;
    EXPECT_EQ(l.Linestyle.dashlength().Items(), c.Dashes) << c.Name;
    // There is one complex element per dash. The assertion stops the test on a different count,
    // since the loop below checks elements by index.
    ASSERT_EQ(l.Linestyle.complexelement().Count(), static_cast<int>(c.Dashes.size())) << c.Name;
    for (int k = 0; k < l.Linestyle.complexelement().Count(); ++k) {
      const TComplexLineType& e = *l.Linestyle.complexelement().GetItem(k);
      EXPECT_EQ(e.Flag74, 0);
      EXPECT_EQ(e.Flag9, "");
    }
    EXPECT_EQ(l.HasPattern(), !c.Dashes.empty()) << c.Name;
    EXPECT_EQ(l.Parentlist(), &LTypes);
  }
  // Clear(true) makes Continuous the current line type. Clear(false) destroys the entries without
  // a replacement, so the document's pointer has to become null.
  EXPECT_EQ(Doc.CurrentLType(), LTypes.GetItem(0));
  LTypes.Clear(false);
  EXPECT_EQ(Doc.CurrentLType(), nullptr);
}

TEST_F(LTypeTable, FreeIDsAndLastMatchLookUps) {
  struct TCase {
    std::vector<std::int32_t> IDs;
    std::int32_t Free;
  };
  // {0, 2} has a gap at 1. {1, 0} is full but out of order, so the answer must not depend on the
  // sequence of the entries. An empty table starts at 0.
  for (const TCase& c : std::vector<TCase>{{{0, 2}, 1}, {{1, 0}, 2}, {{}, 0}}) {
    TCAD_LTypeList list(nullptr);
    // NewLType() assigns an ID of its own, which is overwritten here to build the wanted case.
    for (const std::int32_t id : c.IDs) list.NewLType("L")->ID = id;
    EXPECT_EQ(list.GetLocalFree_LTypeID(), c.Free) << ::testing::PrintToString(c.IDs);
  }
  // Names need not be unique. The built-ins hold the IDs 0 to 4, so the two new entries get 5 and
  // 6, and a look-up by name answers the later one.
  TCAD_LType* first = LTypes.NewLType("Twice");
  TCAD_LType* second = LTypes.NewLType("Twice");
  EXPECT_EQ(first->ID, 5);
  EXPECT_EQ(second->ID, 6);
  EXPECT_EQ(LTypes.IndexOfName("Twice"), 6);
  EXPECT_EQ(LTypes.IndexOfName("twice"), -1);
  // By name means names: the built-ins' names are found, their handles are not.
  EXPECT_EQ(LTypes.GetLType_ByName("Twice"), second);
  EXPECT_EQ(LTypes.GetLType_ByName("Dotted line"), LTypes.GetItem(2));
  EXPECT_EQ(LTypes.GetLType_ByName("4"), nullptr);
  EXPECT_EQ(LTypes.GetLType_ByHandle("4"), LTypes.GetItem(2));
  EXPECT_EQ(LTypes.GetLType_ByID(6), second);
  // Five built-ins and two new entries give the indexes 0 to 6, so 7 is the first one outside.
  EXPECT_THROW(LTypes.GetItem(7), std::out_of_range);
}

TEST_F(LTypeTable, UseIsAskedOfTreeAndBlocks) {
  TCAD_LType* loaded = LTypes.NewLType("loaded");
  loaded->ID = 3;  // an ID of a built-in, but no handle: counted as used
  EXPECT_TRUE(loaded->IsLTypeUsed());
  TCAD_LType* dotted = LTypes.GetItem(2);
  EXPECT_FALSE(dotted->IsLTypeUsed());
  // The third argument is the line-type ID of the new segment; 2 is the dotted line.
  AddSegment(Doc.Tree, 0, 2);
  EXPECT_TRUE(dotted->IsLTypeUsed());
  TCAD_LType* own = LTypes.NewLType("own");
  // The handle has to be set first: a line type without one counts as used, whatever the entities
  // refer to.
  own->Handle = Doc.IncHandseed();
  EXPECT_FALSE(own->IsLTypeUsed());
  AddSegment(Doc.BlockTable.NewItem()->EntityList(), 0, own->ID);
  EXPECT_TRUE(own->IsLTypeUsed());
}

TEST_F(LTypeTable, ContinuousAndTheCurrentLineTypeAreNotDeleted) {
  TMessageRecorder messages;
  // Index 0 is Continuous and, after the fixture's Clear(true), also the current line type.
  EXPECT_FALSE(LTypes.Delete(0));
  Doc.SetCurrentLType(LTypes.GetItem(3));
  EXPECT_FALSE(LTypes.Delete(3));
  EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Can not delete LType", "Can not delete LType"}));
  // Removing the dashed line closes the gap: the dotted line moves from index 2 to 1 and the valid
  // indexes end at 3. An index beyond that throws, whereas a protected entry gives false and a
  // warning.
  EXPECT_TRUE(LTypes.Delete(1));
  EXPECT_EQ(LTypes.Count(), 4);
  EXPECT_EQ(LTypes.GetItem(1)->Name, "Dotted line");
  EXPECT_THROW(LTypes.Delete(4), std::out_of_range);
}

TEST_F(LTypeTable, AssignIsADeepCopy) {
  TCAD_LType& source = *LTypes.GetItem(3);
  source.Flag72 = 65;
  source.Linestyle.complexelement().GetItem(1)->Flag9 = "GAS";
  source.Linestyle.complexelement().GetItem(1)->Flag74 = 2;
  TCAD_LType copy("copy", nullptr);
  copy.Assign(source);
  // The source is changed after the copy, so any list or element shared between the two would show
  // up in the checks below.
  source.Linestyle.dashlength().Clear();
  source.Linestyle.complexelement().GetItem(1)->Flag9 = "changed";
  EXPECT_EQ(copy.Name, "Dash-dotted line");
  EXPECT_EQ(copy.ID, 3);
  // Name, ID and handle all come from the source; only the parent list stays that of the copy.
  EXPECT_EQ(copy.Handle, "5");
  EXPECT_EQ(copy.Flag72, 65);
  EXPECT_EQ(copy.Parentlist(), nullptr);
  EXPECT_EQ(copy.Linestyle.dashlength().Items(), (std::vector<double>{5, -5, 0, -5}));
  EXPECT_EQ(copy.Linestyle.complexelement().GetItem(1)->Flag9, "GAS");
  EXPECT_EQ(copy.Linestyle.complexelement().GetItem(1)->Flag74, 2);
  EXPECT_EQ(copy.Linestyle.PatternLength, 15.0);
}

}  // namespace
}  // namespace korvant
