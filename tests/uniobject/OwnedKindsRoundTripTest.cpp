// Images of a list whose object holds the record kinds (error, graphic link, image, stream, choice,
// multi-list, table) as full properties and short values: every format from 15 on, plain, packed
// and enciphered, reads back to the same image.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "uniobject/PropertyOwnedKinds.h"
#include "uniobject/PropertyTableKinds.h"
#include "uniobject/PropertyTextKinds.h"
#include "uniobject/UniversalList.h"
#include "UniListTestSupport.h"

namespace korvant {
namespace {

// Builds one object holding seven full properties and six short values, saves its list to a byte
// image and checks that reading the image back loses nothing. BuildRecordKindsObject fills the
// list, ImageOf turns a list into a byte string, and the test saves the reloaded list plain and
// compares that with the plain image of the source in the same format. A last pass reads single
// values from one packed and enciphered image. Those checks address properties by index, so they
// depend on the order in which the builder adds them.
void BuildRecordKindsObject(TUniversalList& aList) {
  using enum TPropertyKind;
  TUniversalObject* o = aList.NewItem(-1, 0, 4, u"Träger");
  TPropertyList& props = o->PreparePropertyList();
  TPropertyList_Short& values = o->PreparePropertyListShort();
  // The error gets no short value, so from here on a kind's short index is one below its full
  // index: the table is property 6 but short value 5.
  props.NewError(7, 2, u"Prüfer", 1, 3, u"kurz", u"lang ä");

  auto& graphic = dynamic_cast<TPr_GraphicLink&>(*props.NewItem(2, u"", pkGraphicLink));
  graphic.SetZeichnungsID(12);
  graphic.ConstructionIDList().NewItem(42);
  graphic.SetPriority(3);
  dynamic_cast<TPr_GraphicLink_Short&>(*values.NewItem(&graphic, pkGraphicLink)).SetStandardValue();

  auto& image = dynamic_cast<TPr_Image&>(*props.NewItem(3, u"Bild", pkImage));
  TUniPicture picture;
  picture.ClassByte = cGraphicJpeg;
  picture.Bytes = {0xFF, 0xD8, 0xFF, 0xE0};
  // The picture is a local that ends with this function while the property lives on in the list,
  // so the test relies on the setter not holding on to this pointer.
  image.SetValue_Image(&picture);
  values.NewItem(&image, pkImage)->SetStandardValue();

  auto& stream = dynamic_cast<TPr_Stream&>(*props.NewItem(4, u"Daten", pkStream));
  // One 32-bit integer makes the stream four bytes long, the size checked after loading.
  stream.PrepareStream().WriteInt32(0x01020304);
  values.NewItem(&stream, pkStream)->SetStandardValue();

  auto& choice = dynamic_cast<TPr_Choose&>(*props.NewItem(5, u"Wahl", pkChoose));
  choice.SetChooseObjectID(-8);
  choice.DefaultValueIDList().NewItem(3);
  choice.DefaultValueIDList().NewItem(5);
  values.NewItem(&choice, pkChoose)->SetStandardValue();

  auto& multi = dynamic_cast<TPr_MultiList&>(*props.NewItem(6, u"Multi", pkMultilist));
  // The inner object gets a property list of its own, so the record has to carry a whole list
  // nested inside one property.
  multi.PrepareUniList().NewItem(9, 0, 1, u"innen")->PreparePropertyList().NewItem(1, u"T", pkText);
  multi.PrepareIntegerList().NewItem(17);
  multi.PrepareDoubleList().NewItem(2.5);
  auto& multiValue = dynamic_cast<TPr_MultiList_Short&>(*values.NewItem(&multi, pkMultilist));
  multiValue.PrepareIntegerDoubleList().NewItem(4, 0.5);

  auto& table = dynamic_cast<TPr_Table&>(*props.NewItem(7, u"Tab", pkTable));
  // The columns must exist before the rows are made, since a new row gets its cells from them.
  // Column indexes count from 0, so width 80 belongs to B.
  table.HeaderRow().NewItem(1, u"A", pkText);
  table.HeaderRow().NewItem(2, u"B", pkLongInt);
  table.SetColWidth(1, 80);
  table.SetColSortIndex(0, -1);
  table.SetViewHeight(120);
  auto& rows = dynamic_cast<TPr_Table_Short&>(*values.NewItem(&table, pkTable));
  // Only cell 0 of the two rows is set, and the cell under B keeps its default.
  for (const char16_t* text : {u"x", u"y"})
    dynamic_cast<TPr_Text_Short&>(*rows.NewRow_WithDefaultValues(-1)->Get(0)).SetValue_Text(text);
  rows.SetViewHeight(90);
}

// Building the string from an iterator range keeps zero bytes, which a C string would cut off.
std::string ImageOf(TUniversalList& aList, bool aPack, const std::u16string& aPassword, int aVersion) {
  const std::vector<std::uint8_t> bytes = aList.SaveTo_OleVariant(aPack, aPassword, aVersion);
  return {bytes.begin(), bytes.end()};
}

TEST(RecordKindsImage, RoundTripsPlainPackedAndEnciphered) {
  TRecordingHook hook;
  TUniversalList list;
  BuildRecordKindsObject(list);
  ASSERT_TRUE(hook.Messages().empty()) << hook.LastText();
  // Three formats, two pack settings and two passwords give twelve round trips. The reference
  // image is made anew for each format, because only images of the same format can be compared.
  for (int version : {15, 16, 17}) {
    const std::string plain = ImageOf(list, false, u"", version);
    for (bool pack : {false, true})
      for (const std::u16string& password : {std::u16string(), std::u16string(u"Schlüssel")}) {
        const std::string image = ImageOf(list, pack, password, version);
        TUniversalList back;
        // The loader is given the password but not the pack flag, so it has to learn from the
        // image itself whether it is packed. A result of 0 means success.
        ASSERT_EQ(back.LoadFrom_OleVariant({image.begin(), image.end()}, password), 0)
            << version << ' ' << pack << ' ' << hook.LastText();
        EXPECT_EQ(ImageOf(back, false, u"", version), plain) << version << ' ' << pack;
      }
  }
  // What came back, from format 17 with packing and password.
  const std::string image = ImageOf(list, true, u"Schlüssel", 17);
  TUniversalList back;
  ASSERT_EQ(back.LoadFrom_OleVariant({image.begin(), image.end()}, u"Schlüssel"), 0);
  const TUniversalObject& o = *back.Get(0);
  // The counts are asserted first because the lines below index into both lists.
  ASSERT_EQ(o.Props()->Count(), 7);
  ASSERT_EQ(o.ShortProps()->Count(), 6);
  EXPECT_EQ(o.Props()->GetFirstError()->FehlermeldungErweitert, u"lang ä");
  EXPECT_EQ(o.Props()->SearchConstruction(42, 12)->Priority(), 3);
  EXPECT_EQ(dynamic_cast<const TPr_Image&>(*o.Props()->Get(2)).Value_Image()->Bytes.size(), 4u);
  EXPECT_EQ(dynamic_cast<const TPr_Stream&>(*o.Props()->Get(3)).Value_Stream()->Size(), 4u);
  EXPECT_EQ(dynamic_cast<const TPr_Choose&>(*o.Props()->Get(4)).DefaultValueIDList().Items(),
            (std::vector<std::int32_t>{3, 5}));
  const auto& multi = dynamic_cast<const TPr_MultiList&>(*o.Props()->Get(5));
  ASSERT_NE(multi.Value_UniList(), nullptr);
  EXPECT_EQ(multi.Value_UniList()->Get(0)->Name(), u"innen");
  const auto& table = dynamic_cast<const TPr_Table&>(*o.Props()->Get(6));
  EXPECT_EQ(table.GetColWidth(1), 80);
  EXPECT_EQ(table.GetColSortIndex(0), -1);
  const auto& rows = dynamic_cast<const TPr_Table_Short&>(*o.ShortProps()->Get(5));
  ASSERT_EQ(rows.RowCount(), 2);
  EXPECT_EQ(rows.GetCell(1, 0)->GetValueAsString(), u"y");
  EXPECT_EQ(rows.ViewHeight(), 90);
}

}  // namespace
}  // namespace korvant
