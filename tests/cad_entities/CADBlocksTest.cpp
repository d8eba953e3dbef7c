// Blocks and the block list: names and handles, the base point's matrix, copies between lists,
// ownership of removed blocks and holders' references, the XML of blocks and block lists, and
// hostile block files that must leave the list as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "TableTestSupport.h"
#include "cad/entities/CADXml.h"
#include "cad/entities/tables/CADBlocks.h"

namespace korvant {
namespace {

using entitytest::AddSegment;
using entitytest::TestRegistry;
using entitytest::TFixtureDocument;

class BlockList : public ::testing::Test {
 protected:
  // The registry is set before any block is filled, since the tests below build entities from XML
  // and copy them between lists.
  BlockList() { Doc.Registry = &TestRegistry(); }
  // The list owns the block. The returned reference survives further insertions, and also a Delete
  // as long as the caller keeps the block it gets back.
  TCAD_Block& NewBlock(const std::string& aName) {
    TCAD_Block* block = Blocks.NewItem();
    block->SetBlockName(aName);
    return *block;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int i = 0; i < Blocks.Count(); ++i) names.push_back(Blocks.GetItem(i)->BlockName());
    return names;
  }
  TFixtureDocument Doc;
  TCAD_BlockList& Blocks = Doc.BlockTable;
};

TEST_F(BlockList, NamesAndHandles) {
  TCAD_BlockList fresh(nullptr);
  EXPECT_TRUE(fresh.Changed());
  EXPECT_EQ(fresh.CustomStatus(), 8);
  EXPECT_EQ(fresh.StatusDef(), 0);
  EXPECT_EQ(fresh.UniObjectID, -4);
  // Numbering starts at 1 in an empty list; below, D1 and D3 give D2, so the lowest gap is filled
  // rather than the highest number continued.
  EXPECT_EQ(fresh.GetUniqueName(), "D1");
  NewBlock("D1");
  NewBlock("D3").SetHandle("1f");
  EXPECT_EQ(Blocks.GetUniqueName(), "D2");
  // The two handle lookups differ: the block is found whatever the letter case, while the name
  // lookup needs the exact text and otherwise answers with an empty string.
  EXPECT_EQ(Blocks.GetBlockByHandle("1F"), Blocks.GetItem(1));
  EXPECT_EQ(Blocks.GetBlockNameByHandle("1F"), "");
  EXPECT_EQ(Blocks.GetBlockNameByHandle("1f"), "D3");
  EXPECT_EQ(Blocks.GetBlockByName("d1"), nullptr);
  EXPECT_EQ(Blocks.GetBlockByName("D1"), Blocks.GetItem(0));
  // An index equal to the count gives null instead of throwing.
  EXPECT_EQ(Blocks.GetItem(2), nullptr);
  // Only the exact names count: "D02", "d2", "D2x" and "D" leave D2 free; D2 taken, D4 is next.
  for (const char* name : {"D02", "d2", "D2x", "D", "D99999999999999999999999"}) NewBlock(name);
  // The last of the names has more digits than a 64-bit integer can hold, so the search for a free
  // number must cope with it as well.
  EXPECT_EQ(Blocks.GetUniqueName(), "D2");
  NewBlock("D2");
  EXPECT_EQ(Blocks.GetUniqueName(), "D4");
}

TEST_F(BlockList, SettersAndEntitiesMarkTheListChanged) {
  TCAD_Block& block = NewBlock("B");
  // The last change goes through the entity list instead of a block setter: the mark has to travel
  // from the entities through the block up to the block list.
  const std::vector<std::function<void()>> changes = {
      [&] { block.SetHandle("2"); },         [&] { block.SetBlockFlag(1); },
      [&] { block.SetDescription("d"); },    [&] { block.SetLayerName("0"); },
      [&] { block.SetXRefPath("x"); },       [&] { block.SetBasePoint({1, 0, 0}); },
      [&] { AddSegment(block.EntityList(), 0); },
  };
  for (std::size_t i = 0; i < changes.size(); ++i) {
    // Cleared before each step, so that no step can pass on the mark left by the one before it.
    Blocks.SetChanged(false);
    changes[i]();
    EXPECT_TRUE(Blocks.Changed()) << i;
  }
}

TEST_F(BlockList, TheBasePointMovesByItsNegative) {
  TCAD_Block& block = NewBlock("B");
  // Without a base point the matrix leaves points where they are.
  EXPECT_EQ(TransformPointAffine({1, 2, 3}, block.TranslationMatrix()), (TPoint3D{1, 2, 3}));
  block.SetBasePoint({10, 20, 0});
  // The matrix subtracts the base point: the origin goes to (-10, -20, 0), and the base point
  // itself lands on the origin.
  EXPECT_EQ(TransformPointAffine(ZeroPoint3D, block.TranslationMatrix()), (TPoint3D{-10, -20, 0}));
  EXPECT_EQ(TransformPointAffine({10, 20, 0}, block.TranslationMatrix()), ZeroPoint3D);
  // Loaded from a prepared file, the matrix is right too.
  pugi::xml_document doc;
  // The z attribute is left out on purpose; it must read as 0.
  doc.load_string(R"(<block><point3d name="FBasePoint" x="10" y="20"/></block>)");
  TCAD_Block loaded(&Blocks);
  ASSERT_TRUE(loaded.LoadFromXML(doc.document_element()));
  EXPECT_EQ(loaded.BasePoint(), (TPoint3D{10, 20, 0}));
  EXPECT_EQ(TransformPointAffine(ZeroPoint3D, loaded.TranslationMatrix()), (TPoint3D{-10, -20, 0}));
}

TEST_F(BlockList, AddRangeCopiesNamesAndEntitiesWithNewHandles) {
  TFixtureDocument otherDoc;
  otherDoc.Registry = &TestRegistry();
  // The other document numbers its handles from a different seed, so equal handles in the
  // comparison below would mean copied ones and not two counters that happen to agree.
  otherDoc.Globals().SetHandseed("A00");
  TCAD_BlockList& source = otherDoc.BlockTable;
  TCAD_Block* block = source.NewItem();
  block->SetBlockName("Anker");
  block->SetHandle("99");
  block->SetDescription("prepared");
  block->SetBasePoint({1, 1, 1});
  AddSegment(block->EntityList(), 5).P2 = {2, 0, 0};
  AddSegment(block->EntityList(), 5);
  // A second kind of entity, so that the comparison of kinds below has something to tell apart.
  block->EntityList().AddPoint(1, 0, UnitZ3D, 0, 0, {3, 4, 0});
  NewBlock("own");
  Blocks.AddRange(source);
  // Copies are appended behind the blocks already there, in list order.
  ASSERT_EQ(Names(), (std::vector<std::string>{"own", "Anker"}));
  const TCAD_Block& copy = *Blocks.GetItem(1);
  // Only the name and the entities come across. Handle, description and base point were set in the
  // source and must be at their defaults in the copy.
  EXPECT_EQ(copy.Handle(), "");
  EXPECT_EQ(copy.Description(), "");
  EXPECT_EQ(copy.BasePoint(), ZeroPoint3D);
  ASSERT_EQ(copy.EntityList().Count(), 3);
  for (int i = 0; i < 3; ++i) {
    const TCAD_Entity& a = *block->EntityList().GetItem(i);
    const TCAD_Entity& b = *copy.EntityList().GetItem(i);
    EXPECT_EQ(b.EntityKind(), a.EntityKind()) << i;
    EXPECT_EQ(b.LayerID(), a.LayerID()) << i;
    EXPECT_NE(b.Entityhandle(), a.Entityhandle()) << i;
    // The copied entities belong to the target's document; a pointer to the source's document
    // would dangle once that one is gone.
    EXPECT_EQ(b.Document(), &Doc) << i;
  }
}

TEST_F(BlockList, RemovedBlocksBelongToTheCallerAndHoldersFindTheirsAgain) {
  TCAD_Block& a = NewBlock("A");
  a.SetHandle("1A");
  TCAD_Block& b = NewBlock("B");
  // A holder keeps a name and a handle and looks its block up on each Resolve. The handle here
  // differs in case from the block's "1A"; the second holder has no handle and can find its block
  // by name only.
  TCAD_BlockRef byHandle("A", "1a");
  TCAD_BlockRef byName("B", "");
  EXPECT_EQ(byHandle.Resolve(Blocks), &a);
  EXPECT_EQ(byName.Resolve(Blocks), &b);

  // Ownership passes to the caller and the block keeps its address, so the reference a stays valid
  // while removed lives.
  std::unique_ptr<TCAD_Block> removed = Blocks.Delete(0);
  ASSERT_EQ(removed.get(), &a);
  EXPECT_TRUE(Blocks.Status_Changed());
  EXPECT_EQ(byHandle.Resolve(Blocks), nullptr);  // gone from the list, not dangling
  EXPECT_EQ(byName.Resolve(Blocks), &b);
  // An invalid index yields null and removes nothing.
  EXPECT_EQ(Blocks.Delete(5), nullptr);
  EXPECT_EQ(Blocks.Remove(&a), nullptr);  // no longer in the list

  // The parent link is cut on removal; otherwise the segment added below would report its change
  // to a list that no longer holds the block.
  EXPECT_EQ(removed->ParentBlockList(), nullptr);
  Blocks.Clear();
  AddSegment(removed->EntityList(), 0);  // outlives the list's Clear
  EXPECT_EQ(removed->EntityList().Count(), 1);
  EXPECT_EQ(byName.Resolve(Blocks), nullptr);
  TCAD_Block* back = Blocks.AddBlock(std::move(removed));
  // The holder was not touched in between: it finds the block again because the lookup runs anew.
  EXPECT_EQ(byHandle.Resolve(Blocks), back);

  EXPECT_EQ(back->ParentBlockList(), &Blocks);
  NewBlock("C");
  std::vector<std::unique_ptr<TCAD_Block>> all;
  {
    // Blocks taken from a list that is gone since still take changes.
    TCAD_BlockList gone(&Doc);
    gone.NewItem()->SetBlockName("moved");
    // Moves the blocks out without destroying them; the list itself dies at the closing brace,
    // before the blocks are used again.
    all = gone.ClearListOnly();
  }
  all[0]->SetDescription("after its list");
  Blocks.SetChanged(false);
  TCAD_Block* moved = Blocks.AddBlock(std::move(all[0]));
  moved->SetLayerName("0");
  EXPECT_TRUE(Blocks.Changed());
  all = Blocks.ClearListOnly();
  // The three are A, which was put back, then C and the moved block.
  EXPECT_EQ(all.size(), 3u);
  EXPECT_EQ(Blocks.Count(), 0);
  // The list is empty now, so even index 0 is invalid. The block passed in must come back, or it
  // would be destroyed unnoticed.
  std::unique_ptr<TCAD_Block> swapped = Blocks.SetItem(0, std::move(all[0]));
  EXPECT_NE(swapped, nullptr);  // invalid index: handed back
}

TEST_F(BlockList, UsedLayersLineTypesAndStyles) {
  TCAD_EntityList& entities = NewBlock("B").EntityList();
  // Layer 5 and line type 2, the values asked for below.
  AddSegment(entities, 5, 2);
  entities.AddEntity(std::make_unique<entitytest::TStyledSegment>(&entities, TCADStyleKind::skTextStyle, "Arial"));
  EXPECT_TRUE(Blocks.IsLayerUsed(5));
  EXPECT_FALSE(Blocks.IsLayerUsed(6));
  EXPECT_TRUE(Blocks.IsLTypeUsed(2));
  EXPECT_TRUE(Blocks.IsStyleUsed("Arial"));
  EXPECT_FALSE(Blocks.IsStyleUsed("arial"));
  // The kind of style counts as well as its name: "Arial" is used here as a text style, not as a
  // dimension style.
  EXPECT_FALSE(Blocks.IsDimStyleUsed("Arial"));
}

TEST_F(BlockList, SavedBlocksKeepNameAndEntitiesOnly) {
  TCAD_Block& block = NewBlock("Schuh");
  // Handle and description are set only to show that saving drops them.
  block.SetHandle("3C");
  block.SetDescription("Stützenschuh");
  AddSegment(block.EntityList(), 5);
  block.EntityList().AddPoint(1, 0, UnitZ3D, 0, 0, {3, 4, 0});
  pugi::xml_document doc;
  ASSERT_TRUE(block.SaveToXML(doc, "saved"));
  // The name passed to SaveToXML becomes the node's attribute; the block's own name is stored
  // separately and checked below.
  EXPECT_STREQ(doc.first_child().attribute("name").value(), "saved");
  // Appends to the same list, which then holds two blocks called "Schuh"; a duplicate name is
  // accepted. Hence the count of 2 in the reloaded list.
  TCAD_Block* back = Blocks.NewItemFromXML(doc.first_child());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->BlockName(), "Schuh");
  EXPECT_EQ(back->Handle(), "");
  EXPECT_EQ(back->Description(), "");
  ASSERT_EQ(back->EntityList().Count(), 2);
  EXPECT_EQ(back->EntityList().GetItem(0)->LayerID(), 5);
  EXPECT_EQ(back->EntityList().GetItem(1)->EntityKind(), EntityKindPoint);

  // The whole list: fields and blocks.
  Blocks.SortOrder = 7;
  Blocks.UpdateNr = 3;
  pugi::xml_document listDoc;
  ASSERT_TRUE(Blocks.SaveToXML(listDoc, "blocks"));
  // The list loader refuses a block that carries a name attribute, so a list saved with one could
  // not be loaded again.
  for (const pugi::xml_node& child : listDoc.first_child().children("block"))
    EXPECT_FALSE(child.attribute("name")) << "blocks of a list carry no name";
  TCAD_BlockList other(&Doc);
  other.NewItem()->SetBlockName("old");
  ASSERT_TRUE(other.LoadFromXML(listDoc.first_child()));
  // Loading replaces the contents: "old" is gone, otherwise there would be three.
  ASSERT_EQ(other.Count(), 2);
  EXPECT_EQ(other.GetItem(1)->BlockName(), "Schuh");
  // This block has been through two round trips, once alone and once within the list.
  EXPECT_EQ(other.GetItem(1)->EntityList().Count(), 2);
  EXPECT_EQ(other.SortOrder, 7);
  EXPECT_EQ(other.UpdateNr, 3);
}

// A block file of prepared parts, with every field a prepared file may carry.
constexpr const char* PreparedBlock = R"(<?xml version="1.0"?>
<block>
  <str name="FHandle" value="5A"/>
  <int name="FBlockFlag" value="2"/>
  <str name="FDescription" value="Ankerplatte"/>
  <str name="FBlockName" value="Platte"/>
  <str name="FLayerName" value="Stahl"/>
  <str name="FXRefPath" value="teile/platte.xml"/>
  <point3d name="FBasePoint" x="1" y="2" z="3"/>
  <entitylist name="FEntityList"><entity kind="1"/><entity kind="1"/></entitylist>
</block>)";

// Gives each test a folder of its own process and a list that already holds one block, "kept", so
// that a failed load can be seen to add, remove or replace nothing.
class BlockFiles : public BlockList {
 protected:
  BlockFiles() : Folder(std::filesystem::temp_directory_path() / ("cadblocks_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(Folder);
    Blocks.NewItem()->SetBlockName("kept");
  }
  ~BlockFiles() override { std::filesystem::remove_all(Folder); }
  std::string Write(const std::string& aName, const std::string& aText) {
    const auto path = Folder / aName;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its path is handed out. Binary mode keeps the bytes as given.
    std::ofstream(path, std::ios::binary) << aText;
    return path.string();
  }
  void ExpectUnchanged() {
    EXPECT_EQ(Names(), std::vector<std::string>{"kept"});
  }
  std::filesystem::path Folder;
};

TEST_F(BlockFiles, APreparedFileLoadsEveryField) {
  // A missing file gives null and no exception, unlike the truncated file in the next test.
  EXPECT_EQ(Blocks.NewItemFromXMLFile((Folder / "missing.xml").string()), nullptr);
  TCAD_Block* block = Blocks.NewItemFromXMLFile(Write("platte.xml", PreparedBlock));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->Handle(), "5A");
  EXPECT_EQ(block->BlockFlag(), 2);
  EXPECT_EQ(block->Description(), "Ankerplatte");
  EXPECT_EQ(block->BlockName(), "Platte");
  EXPECT_EQ(block->LayerName(), "Stahl");
  EXPECT_EQ(block->XRefPath(), "teile/platte.xml");
  EXPECT_EQ(block->BasePoint(), (TPoint3D{1, 2, 3}));
  EXPECT_EQ(block->EntityList().Count(), 2);
  EXPECT_EQ(block->ParentBlockList(), &Blocks);
  EXPECT_EQ(Blocks.Count(), 2);
}

TEST_F(BlockFiles, HostileFilesAreRefusedAndTheListStaysAsItWas) {
  struct TCase {
    const char* File;
    std::string Text;
    const char* Expected;  // in the message
    // Text that is not well-formed XML throws; well-formed XML with the wrong content returns null
    // and leaves the reason in LoadMessages.
    bool Throws;
  };
  // In unknown.xml the name and the first entity are good and the second entity fails, so a block
  // that is already partly read must not reach the list.
  const std::vector<TCase> cases = {
      {"truncated.xml", R"(<block><entitylist name="FEntityList"><entity kind="1">)", "offset", true},
      {"unknown.xml", R"(<block><str name="FBlockName" value="X"/><entitylist name="FEntityList">)"
                      R"(<entity kind="1"/><entity kind="250"/></entitylist></block>)", "kind 250", false},
      {"notablock.xml", R"(<blocklist><block/></blocklist>)", "no block", false},
      {"badlist.xml", R"(<block><entity name="FEntityList"/></block>)", "not an entity list", false},
  };
  for (const TCase& c : cases) {
    const std::string path = Write(c.File, c.Text);
    std::string message;
    try {
      EXPECT_EQ(Blocks.NewItemFromXMLFile(path), nullptr) << c.File;
      // Must stop the test here, because front() on an empty container is undefined.
      ASSERT_FALSE(Blocks.LoadMessages().empty()) << c.File;
      message = Blocks.LoadMessages().front();
      // Checked on both routes, so a case that fails in the other way than expected is reported
      // too.
      EXPECT_FALSE(c.Throws) << c.File;
    } catch (const ECADXmlError& e) {
      message = e.what();
      EXPECT_TRUE(c.Throws) << c.File;
    }
    // Whichever route it takes, the message has to name the file as well as the cause.
    EXPECT_NE(message.find(c.File), std::string::npos) << message;
    EXPECT_NE(message.find(c.Expected), std::string::npos) << message;
    ExpectUnchanged();
  }

  // 70 MiB: refused by its size before anything is read.
  const auto huge = Folder / "huge.xml";
  std::ofstream(huge).close();
  // Grows the empty file without writing its contents. The added bytes read as zeros, which are no
  // XML either, so the message is searched for "limit" to show that the size was the reason.
  std::filesystem::resize_file(huge, 70u * 1024u * 1024u);
  try {
    Blocks.NewItemFromXMLFile(huge.string());
    ADD_FAILURE() << "a 70 MiB file was read";
  } catch (const ECADXmlError& e) {
    EXPECT_NE(std::string(e.what()).find("limit"), std::string::npos) << e.what();
  }
  ExpectUnchanged();
}

TEST_F(BlockFiles, HostileBlockListsLeaveTheListAsItWas) {
  struct TCase {
    const char* Name;
    std::string Text;
    const char* Expected;
  };
  // The faults come late: a good block precedes the named one, and a sort order of 9 precedes the
  // unknown kind. A loader that applied values while reading would leave traces of them.
  const std::vector<TCase> cases = {
      {"named block", R"(<blocklist><block/><block name="evil"/></blocklist>)", "carries the name \"evil\""},
      {"unknown kind", R"(<blocklist><int name="FSortOrder" value="9"/><block><entitylist name="FEntityList">)"
                       R"(<entity kind="250"/></entitylist></block></blocklist>)", "kind 250"},
      {"not a list", R"(<block/>)", "no block list"},
  };
  // Differs from the 9 in the second case, so a sort order taken over from a refused list would
  // show.
  Blocks.SortOrder = 1;
  for (const TCase& c : cases) {
    pugi::xml_document doc;
    // The text must parse, so that the refusal below comes from the list loader and not from the
    // XML parser.
    ASSERT_TRUE(doc.load_string(c.Text.c_str())) << c.Name;
    EXPECT_FALSE(Blocks.LoadFromXML(doc.document_element())) << c.Name;
    ASSERT_FALSE(Blocks.LoadMessages().empty()) << c.Name;
    EXPECT_NE(Blocks.LoadMessages().front().find(c.Expected), std::string::npos) << Blocks.LoadMessages().front();
    ExpectUnchanged();
    EXPECT_EQ(Blocks.SortOrder, 1) << c.Name;
  }

  // More entities in all than the limit, spread over blocks each below it.
  std::string text = "<blocklist>";
  // 600,000 entities per block and 1,200,000 in the two together, so the limit only takes effect
  // if the count runs across the whole list and does not restart with each block.
  const std::string block = "<block><entitylist name=\"FEntityList\">" + [] {
    std::string entities;
    for (int i = 0; i < 600000; ++i) entities += "<entity kind=\"1\"/>";
    return entities;
  }() + "</entitylist></block>";
  text += block + block + "</blocklist>";
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(text.c_str()));
  // Exceeding the limit throws, while the content errors above return false; the list must be
  // unchanged either way.
  EXPECT_THROW(Blocks.LoadFromXML(doc.document_element()), ECADXmlError);
  ExpectUnchanged();
}

}  // namespace
}  // namespace korvant
