#include <gtest/gtest.h>

#include "cad/entities/CADXml.h"

namespace korvant {
namespace {

TEST(CADXml, PlaceholderBuilds) { EXPECT_EQ(CADXmlFloatText(1.5), "1.5"); }

}  // namespace
}  // namespace korvant
