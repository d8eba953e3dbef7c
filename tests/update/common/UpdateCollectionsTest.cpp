// Update scripts: their XML form, strict reading of feed texts, the clean-up rules, sorting
// and the path rewrites.

#include <gtest/gtest.h>

#include <sstream>

#include "update/common/UpdateCollections.h"
#include "UpdateTestSupport.h"

namespace korvant {
namespace {

// One main item "[InstallDir]" → "bin/" holding the file "a.dll" and the folder "res" with "b.txt".
void FillScriptSample(TMainStructCollection& aScript) {
  // The add calls return pointers to items that stay in their collection, so nothing is released
  // here. Several tests depend on the exact names and numbers below, above all the literal XML in
  // the layout test.
  TMainStructItem* main = aScript.AddMain();
  main->Name = "Program";
  main->SpecialDir = "[InstallDir]";
  // This is the one Inst part in the sample. The other items are saved with an empty Inst element.
  main->Inst()->TargetPath = "/opt/korvant/bin/";
  TStructItem* file = main->Dir()->Items().Add();
  file->Name = "a.dll";
  file->FileInfo()->PName = "bin/a.dll.pack";
  file->FileInfo()->Size = 10;
  file->FileInfo()->PSize = 8;
  file->FileInfo()->CRC = -5;
  file->FileInfo()->PCRC = 77;
  file->FileInfo()->Time = 1234;
  // The version is saved as four separate numbers: 1 becomes MajorNumber, 2 MinorNumber, 3
  // ReleaseNumber and 4 BuildNumber.
  file->FileInfo()->SetVersion(TFileVersion::Create(1, 2, 3, 4));
  file->FileInfo()->CompareMode = TFileCompareMode::fcmVersion;
  TStructItem* folder = main->Dir()->Items().Add();
  folder->Name = "res";
  // This flag decides which part survives the clean-up: a folder loses its FileInfo, a file loses
  // its empty Dir.
  folder->IsDirectory = true;
  TStructItem* text = folder->Dir()->Items().Add();
  text->Name = "b.txt";
  // No file details are set for this item on purpose. Its saved FileInfo therefore shows the
  // defaults: -1 for both sizes, 2147483647 for both checksums and fcmDefault as the compare mode.
  text->DeleteMe = true;
}

// Wraps item markup in the XML declaration and the root element, so that the test cases hold only
// the part they are about.
std::string ScriptXml(const std::string& aBody) { return "<?xml version=\"1.0\"?>\n<STRUCT>" + aBody + "</STRUCT>\n"; }

// The whole text is compared, so a change in indentation, element order, default values or the
// spelling of booleans fails here. Such a change alters the file format, not just the looks of the
// output.
TEST(UpdateScript, SavedXmlLayout) {
  TMainStructCollection script;
  FillScriptSample(script);
  // Properties in case-blind name order; parts an item lacks are empty elements; the file's
  // empty Dir part and the folder's FileInfo part were cleaned away before saving.
  const std::string expected =
      "<?xml version=\"1.0\"?>\n"
      "<STRUCT>\n"
      "\t<STRUCTUREITEM>\n"
      "\t\t<DeleteMe>False</DeleteMe>\n"
      "\t\t<Dir>\n"
      "\t\t\t<Items>\n"
      "\t\t\t\t<STRUCTITEM>\n"
      "\t\t\t\t\t<DeleteMe>False</DeleteMe>\n"
      "\t\t\t\t\t<Dir />\n"
      "\t\t\t\t\t<FileInfo>\n"
      "\t\t\t\t\t\t<BuildNumber>4</BuildNumber>\n"
      "\t\t\t\t\t\t<CompareMode>fcmVersion</CompareMode>\n"
      "\t\t\t\t\t\t<CRC>-5</CRC>\n"
      "\t\t\t\t\t\t<MajorNumber>1</MajorNumber>\n"
      "\t\t\t\t\t\t<MinorNumber>2</MinorNumber>\n"
      "\t\t\t\t\t\t<PCRC>77</PCRC>\n"
      "\t\t\t\t\t\t<PName>bin/a.dll.pack</PName>\n"
      "\t\t\t\t\t\t<PSize>8</PSize>\n"
      "\t\t\t\t\t\t<ReleaseNumber>3</ReleaseNumber>\n"
      "\t\t\t\t\t\t<Size>10</Size>\n"
      "\t\t\t\t\t\t<Time>1234</Time>\n"
      "\t\t\t\t\t</FileInfo>\n"
      "\t\t\t\t\t<Inst />\n"
      "\t\t\t\t\t<IsDirectory>False</IsDirectory>\n"
      "\t\t\t\t\t<Name>a.dll</Name>\n"
      "\t\t\t\t</STRUCTITEM>\n"
      "\t\t\t\t<STRUCTITEM>\n"
      "\t\t\t\t\t<DeleteMe>False</DeleteMe>\n"
      "\t\t\t\t\t<Dir>\n"
      "\t\t\t\t\t\t<Items>\n"
      "\t\t\t\t\t\t\t<STRUCTITEM>\n"
      "\t\t\t\t\t\t\t\t<DeleteMe>True</DeleteMe>\n"
      "\t\t\t\t\t\t\t\t<Dir />\n"
      "\t\t\t\t\t\t\t\t<FileInfo>\n"
      "\t\t\t\t\t\t\t\t\t<BuildNumber>0</BuildNumber>\n"
      "\t\t\t\t\t\t\t\t\t<CompareMode>fcmDefault</CompareMode>\n"
      "\t\t\t\t\t\t\t\t\t<CRC>2147483647</CRC>\n"
      "\t\t\t\t\t\t\t\t\t<MajorNumber>0</MajorNumber>\n"
      "\t\t\t\t\t\t\t\t\t<MinorNumber>0</MinorNumber>\n"
      "\t\t\t\t\t\t\t\t\t<PCRC>2147483647</PCRC>\n"
      "\t\t\t\t\t\t\t\t\t<PName />\n"
      "\t\t\t\t\t\t\t\t\t<PSize>-1</PSize>\n"
      "\t\t\t\t\t\t\t\t\t<ReleaseNumber>0</ReleaseNumber>\n"
      "\t\t\t\t\t\t\t\t\t<Size>-1</Size>\n"
      "\t\t\t\t\t\t\t\t\t<Time>0</Time>\n"
      "\t\t\t\t\t\t\t\t</FileInfo>\n"
      "\t\t\t\t\t\t\t\t<Inst />\n"
      "\t\t\t\t\t\t\t\t<IsDirectory>False</IsDirectory>\n"
      "\t\t\t\t\t\t\t\t<Name>b.txt</Name>\n"
      "\t\t\t\t\t\t\t</STRUCTITEM>\n"
      "\t\t\t\t\t\t</Items>\n"
      "\t\t\t\t\t\t<Sync>False</Sync>\n"
      "\t\t\t\t\t</Dir>\n"
      "\t\t\t\t\t<FileInfo />\n"
      "\t\t\t\t\t<Inst />\n"
      "\t\t\t\t\t<IsDirectory>True</IsDirectory>\n"
      "\t\t\t\t\t<Name>res</Name>\n"
      "\t\t\t\t</STRUCTITEM>\n"
      "\t\t\t</Items>\n"
      "\t\t\t<Sync>False</Sync>\n"
      "\t\t</Dir>\n"
      "\t\t<FileInfo />\n"
      "\t\t<Inst>\n"
      "\t\t\t<SourceFile />\n"
      "\t\t\t<SyncPath />\n"
      "\t\t\t<TargetPath>/opt/korvant/bin/</TargetPath>\n"
      "\t\t</Inst>\n"
      "\t\t<IsDirectory>True</IsDirectory>\n"
      "\t\t<Name>Program</Name>\n"
      "\t\t<SpecialDir>[InstallDir]</SpecialDir>\n"
      "\t</STRUCTUREITEM>\n"
      "</STRUCT>\n";
  EXPECT_EQ(script.SaveToText(), expected);
}

TEST(UpdateScript, SaveThenLoadGivesTheSameTree) {
  TTempFolder temp;
  // The folder "a" does not exist yet, so saving has to create the missing parent folder as well.
  const std::string file = (temp.Root / "a" / "module.xml").string();
  TMainStructCollection script;
  FillScriptSample(script);
  ASSERT_TRUE(script.SaveToFile(file));
  TMainStructCollection back;
  ASSERT_TRUE(back.LoadFromFile(file));
  // Equal texts cover every saved property at once. The checks after it are for things the text
  // cannot show, such as lookups and parent links.
  EXPECT_EQ(back.SaveToText(), script.SaveToText());
  ASSERT_EQ(back.Count(), 1u);
  EXPECT_EQ(back.Items(0)->SpecialDir, "[InstallDir]");
  // The file was saved as "a.dll", so this lookup also shows that names are matched without regard
  // to letter case.
  const TStructItem* dll = back.Items(0)->Dir()->Items().GetFileByName("A.DLL");
  ASSERT_NE(dll, nullptr);
  EXPECT_EQ(dll->FileInfo()->CRC, -5);
  EXPECT_EQ(dll->FileInfo()->CompareMode, TFileCompareMode::fcmVersion);
  EXPECT_EQ(dll->FileInfo()->Version(), TFileVersion::Create(1, 2, 3, 4));
  // The link must lead to the collection of the loaded tree. Deleting an item and similar steps
  // start from it, and it is not part of the XML, so loading has to set it.
  EXPECT_EQ(dll->ParentCollection, &back.Items(0)->Dir()->Items());
  // The tree holds four items, namely the main item, a.dll, res and b.txt, yet the result is 2.
  // This is not a count of all nodes.
  EXPECT_EQ(back.GeObjectsCount(), 2u);

  TMainStructCollection none;
  // A missing file is an ordinary false result and leaves the collection empty, whereas unreadable
  // content raises EUpdateScriptError.
  EXPECT_FALSE(none.LoadFromFile((temp.Root / "missing.xml").string()));
  EXPECT_TRUE(none.IsEmpty());
}

TEST(UpdateScript, LoadingRulesAndCleanUp) {
  // Each item stands for one rule. Element names of items are matched exactly, unknown elements
  // are skipped, and booleans are accepted as "true" and as "True".
  std::istringstream in(ScriptXml(
      "<STRUCTUREITEM><Name>Main</Name><SpecialDir>[InstallDir]</SpecialDir><Dir><Items>"
      "<STRUCTITEM><Name>nosize.dll</Name><FileInfo><PName>p</PName></FileInfo></STRUCTITEM>"
      "<STRUCTITEM><Name>bare.dll</Name></STRUCTITEM>"
      "<structitem><Name>lower</Name></structitem>"
      "<STRUCTITEM><Name></Name><UnknownThing>x</UnknownThing></STRUCTITEM>"
      "<STRUCTITEM><Name>emptydir</Name><IsDirectory>true</IsDirectory><Dir><Sync>False</Sync></Dir></STRUCTITEM>"
      "<STRUCTITEM><Name>syncdir</Name><IsDirectory>True</IsDirectory><FileInfo><Size>5</Size></FileInfo>"
      "<Dir><Sync>True</Sync></Dir></STRUCTITEM>"
      "<STRUCTITEM><Name>gone</Name><IsDirectory>True</IsDirectory><DeleteMe>True</DeleteMe></STRUCTITEM>"
      "</Items></Dir></STRUCTUREITEM>"));
  TMainStructCollection script;
  ASSERT_TRUE(script.LoadFromStream(&in));
  ASSERT_EQ(script.Count(), 1u);
  const TStructCollection& items = script.Items(0)->Dir()->Items();
  // Names are gathered in list order, so the comparison also shows that the clean-up keeps the
  // order of the document.
  std::vector<std::string> names;
  for (const TStructItem* i : items) names.push_back(i->Name);
  // "lower" is no item; "emptydir" carried nothing and went; the nameless file stays.
  EXPECT_EQ(names, (std::vector<std::string>{"nosize.dll", "bare.dll", "", "syncdir", "gone"}));
  // The part was present without a Size, so the size keeps its default of -1 while the given PName
  // is taken over.
  EXPECT_EQ(items.Items(0)->FileInfo()->Size, -1);
  EXPECT_EQ(items.Items(0)->FileInfo()->PName, "p");
  ASSERT_NE(items.Items(1)->FileInfo(), nullptr);  // a file keeps its part with defaults
  EXPECT_EQ(items.Items(1)->Dir(), nullptr);
  EXPECT_EQ(items.Items(1)->Inst(), nullptr);
  EXPECT_EQ(items.Items(3)->FileInfo(), nullptr);  // a folder loses its file part
  ASSERT_NE(items.Items(3)->Dir(), nullptr);       // kept for Sync
  EXPECT_TRUE(items.Items(3)->Dir()->Sync);
  // This folder has no content either, but its delete mark is an instruction to carry out, so
  // unlike "emptydir" it has to outlive the clean-up.
  EXPECT_TRUE(items.Items(4)->DeleteMe);
  EXPECT_EQ(items.Items(4)->Dir(), nullptr);
}

TEST(UpdateScript, FeedTextsAreReadStrictly) {
  // Each entry breaks one rule. Numbers allow digits with an optional minus and nothing else, so
  // blanks, a plus sign, hex and a lone minus fail. 2147483648 is one above the largest 32-bit
  // value. Enumerations and booleans are read by name, so an ordinal such as 1 is refused.
  const char* cases[] = {
      "<FileInfo><Size>12a</Size></FileInfo>",
      "<FileInfo><Size> 12</Size></FileInfo>",
      "<FileInfo><Size>+12</Size></FileInfo>",
      "<FileInfo><Size>0x10</Size></FileInfo>",
      "<FileInfo><Size>-</Size></FileInfo>",
      "<FileInfo><Size>2147483648</Size></FileInfo>",
      "<FileInfo><CompareMode>fcmSometimes</CompareMode></FileInfo>",
      "<FileInfo><CompareMode>1</CompareMode></FileInfo>",
      "<DeleteMe>Yes</DeleteMe>",
      "<Dir><Sync>1</Sync></Dir>",
  };
  // Every case gets a fresh script, and the markup is printed on failure because the cases share a
  // single check.
  for (const char* body : cases) {
    std::istringstream in(ScriptXml("<STRUCTUREITEM><Dir><Items><STRUCTITEM><Name>x</Name>" + std::string(body) +
                                    "</STRUCTITEM></Items></Dir></STRUCTUREITEM>"));
    TMainStructCollection script;
    EXPECT_THROW(script.LoadFromStream(&in), EUpdateScriptError) << body;
  }
  // The inner element is never closed. The error of the XML parser has to arrive as the same
  // exception type as a bad value, so callers need to catch only one.
  std::istringstream broken("<STRUCT><STRUCTUREITEM></STRUCT>");
  TMainStructCollection script;
  EXPECT_THROW(script.LoadFromStream(&broken), EUpdateScriptError);
  // Nesting beyond any real installation is refused rather than recursed into.
  std::string deep;
  // Opening and closing parts are repeated equally often, so the document is well formed and each
  // item valid. Only the depth of 100 nested folders can cause the exception.
  for (int i = 0; i < 100; ++i) deep += "<STRUCTITEM><Name>d</Name><IsDirectory>True</IsDirectory><Dir><Items>";
  for (int i = 0; i < 100; ++i) deep += "</Items></Dir></STRUCTITEM>";
  std::istringstream nested(ScriptXml("<STRUCTUREITEM><Dir><Items>" + deep + "</Items></Dir></STRUCTUREITEM>"));
  EXPECT_THROW(script.LoadFromStream(&nested), EUpdateScriptError);
  // Accepted forms: negative numbers, member names in any letter case.
  std::istringstream good(ScriptXml(
      "<STRUCTUREITEM><Dir><Items><STRUCTITEM><Name>x</Name><DeleteMe>TRUE</DeleteMe>"
      "<FileInfo><CRC>-2147483648</CRC><CompareMode>FCMNEVER</CompareMode></FileInfo></STRUCTITEM>"
      "</Items></Dir></STRUCTUREITEM>"));
  // The same script object has just failed twice. The first item found below must come from this
  // load, so nothing of the earlier attempts may remain in front of it.
  ASSERT_TRUE(script.LoadFromStream(&good));
  const TStructItem* x = script.Items(0)->Dir()->Items().Items(0);
  EXPECT_TRUE(x->DeleteMe);
  // The lowest 32-bit value is the edge case of the sign: its magnitude, 2147483648, does not fit
  // a positive 32-bit number, so reading the digits first and negating afterwards would overflow.
  EXPECT_EQ(x->FileInfo()->CRC, INT32_MIN);
  EXPECT_EQ(x->FileInfo()->CompareMode, TFileCompareMode::fcmNever);
}

TEST(UpdateScript, SortLookupsAndPathRewrites) {
  TMainStructCollection script;
  // The item that sorts last is added first. In plain byte order "[Zeta]" would stay ahead of
  // "[alpha]", and its empty name would keep it ahead of "Main" too, so only a case-blind sort by
  // SpecialDir swaps them.
  TMainStructItem* second = script.AddMain();
  second->SpecialDir = "[Zeta]";
  TMainStructItem* first = script.AddMain();
  first->SpecialDir = "[alpha]";
  first->Name = "Main";
  first->Inst()->TargetPath = "/old/target/bin/";
  TStructCollection& items = first->Dir()->Items();
  // The first pair is written with its type so that the type of the list can be deduced from it;
  // the others are converted to it.
  for (auto [name, dir] : {std::pair{"b.dll", false}, {"Z", true}, {"A.dll", false}, {"a", true}}) {
    TStructItem* i = items.Add();
    i->Name = name;
    i->IsDirectory = dir;
    i->Inst()->SourceFile = std::string("/src/old/") + name;
  }
  items.GetDirByName("Z")->Inst()->SyncPath = "/src/old/Z/";
  // The call also sorts the nested list: folders come first, then files, each group without regard
  // to case. The index numbers used from here on rely on the result: 0 is "a", 1 is "Z", 2 is
  // "A.dll" and 3 is "b.dll".
  script.Sort(true);
  // Pointers and references taken before the sort still lead to the same items, since sorting
  // reorders the list and does not copy its items.
  EXPECT_EQ(script.Items(0), first);
  std::vector<std::string> order;
  for (const TStructItem* i : items) order.push_back(i->Name);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "Z", "A.dll", "b.dll"}));

  EXPECT_EQ(items.GetFileByName("B.DLL"), items.Items(3));
  // The name exists, but as a file, so the folder lookup does not return it.
  EXPECT_EQ(items.GetDirByName("b.dll"), nullptr);
  // "z" clashes with the folder "Z". Passing that folder as the second argument exempts it, so an
  // item may keep its own name, and the file-only check ignores folders altogether.
  EXPECT_FALSE(items.IsNameAvailable("z", nullptr));
  EXPECT_TRUE(items.IsNameAvailable("z", items.Items(1)));
  EXPECT_TRUE(items.IsFileNameAvailable("z", nullptr));
  // The exempted item is not the owner of this name; the first main item is, so the name stays
  // taken.
  EXPECT_FALSE(script.IsSpecialDirAvailable("[ALPHA]", second));
  EXPECT_EQ(script.GetBySpecialDir("[zeta]"), second);

  // The old source prefix is dropped entirely. The target path "/old/target/bin/" yields "bin", so
  // "/src/old/A.dll" becomes "/new/bin/A.dll", and a folder's SyncPath keeps its closing slash.
  script.RebuildInstSourcePath("/new");
  // The main item's sub-folder is the last name of its target path.
  EXPECT_EQ(items.Items(2)->Inst()->SourceFile, "/new/bin/A.dll");
  EXPECT_EQ(items.Items(1)->Inst()->SyncPath, "/new/bin/Z/");
  // Only the last folder name survives here as well: "/old/target/bin/" turns into
  // "/install/bin/".
  script.RebuildInstTargetPath("/install");
  EXPECT_EQ(first->Inst()->TargetPath, "/install/bin/");

  // Only files are marked. The folder at index 0 keeps its flag unset.
  script.MarkAllFilesForDeletion();
  EXPECT_TRUE(items.Items(3)->DeleteMe);
  EXPECT_FALSE(items.Items(0)->DeleteMe);
  TMainStructCollection copy;
  copy.Assign(script);
  EXPECT_EQ(copy.SaveToText(), script.SaveToText());
  // The item takes itself out of its collection, so the count drops from 4 to 3. It was the last
  // one, so the indices of the others stay as they were.
  items.Items(3)->Delete();
  EXPECT_EQ(items.Count(), 3u);
  // This step comes last because it removes the source, sync and target paths that the checks
  // above read.
  script.DeleteInstInformation();
  EXPECT_EQ(items.Items(0)->Inst(), nullptr);
}

}  // namespace
}  // namespace korvant
