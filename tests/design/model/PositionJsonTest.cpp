// The stored form of a default position: keys in stored order, "@Type" names, values as
// {"FValue","FUnit"} and enumerations by member name; it loads back equal and in place.

#include <string>

#include <gtest/gtest.h>

#include "tests/design/PositionBuilders.h"
#include "tests/design/PositionJsonText.h"
#include "persist/PersistObjectFile.h"
#include "persist/xPersBackendJsonJdo.h"

namespace korvant {
namespace {

using namespace designtest;

std::string Save(const TAnchorParameterPosition& aPosition) {
  return Object_SaveToJsonString(aPosition, cProjectInstanceOptions, {pscUncompressed, psoCompact});
}

TEST(PositionJson, DefaultPositionMatchesTheHandWrittenText) {
  const auto position = designtest::DefaultPosition();
  const std::string expected = DefaultPositionText();
  ASSERT_EQ(Save(*position), expected);

  TAnchorParameterPosition loaded;
  std::string error;
  ASSERT_TRUE(Object_LoadFromJsonString(TPersist_Json_Jdo(), expected, loaded, cProjectInstanceOptions, &error))
      << error;
  EXPECT_EQ(Save(loaded), expected);
  // The stored values type is read as it stands, without the setter's rebuild.
  EXPECT_EQ(loaded.FLoad.FFire.FValues[0]->FLoadingType, TLoadingType::fire);
}

TEST(PositionJson, LoadingFillsInPlace) {
  const auto position = designtest::DefaultPosition();
  std::string error;
  ASSERT_TRUE(Object_LoadFromJsonString(TPersist_Json_Jdo(),
                                        R"({"FProduct":{"FSize":30},"FFixture":{"FLayout":"agl_8"}})", *position,
                                        cProjectInstanceOptions, &error))
      << error;
  EXPECT_EQ(position->FProduct.FSize, 30);
  EXPECT_EQ(position->FProduct.FColumnShoeId, 3);
  EXPECT_EQ(position->FFixture.FLayout, TAnchorGroupLayout::agl_8);
  EXPECT_EQ(position->FFixture.FHoles.size(), 4u);  // the field is read, the holes are not rebuilt
  EXPECT_EQ(position->FBase.FOutline.size(), 4u);
}

}  // namespace
}  // namespace korvant
