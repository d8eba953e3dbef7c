/*
 * Checks the colour table with its 257 standard entries, its reference counting and its growth,
 * then colour blending and the colour and face property objects the entries are built from.
 * Callers hold colours by index: BeginUse adds a reference and EndUse drops it, and an added
 * colour can be freed when its count reaches 0. A freed entry leaves an empty slot, so the indices
 * of the others stay valid. Each test builds its own table, so counts and indices start afresh.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "cad/GLQJXObjects.h"

using namespace korvant;

namespace {

// The standard colours as RRGGBB, index 0 to 256, typed from the colour index table.
constexpr const char* StandardColorHex =
    "FFFFFF FF0000 FFFF00 00FF00 00FFFF 0000FF FF00FF 000000 808080 C0C0C0 FF0000 FF8080 A60000 A65353 800000 804040 "
    "4C0000 4C2626 260000 261313 FF4000 FF9F80 A62900 A66853 993300 805040 4C1300 4C3026 260A00 261813 FF8000 FFBF80 "
    "A65300 A67C53 804000 806040 4C2600 4C3926 261300 261D13 FFBF00 FFDF80 A67C00 A69153 806000 807040 4C3900 4C4326 "
    "261D00 262113 FFFF00 FFFF80 A6A600 A6A653 808000 808040 4C4C00 4C4C26 262600 262613 BFFF00 DFFF80 7CA600 91A653 "
    "608000 708040 394C00 434C26 1D2600 212613 80FF00 BFFF80 53A600 7CA653 408000 608040 264C00 394C26 132600 1D2613 "
    "40FF00 9FFF80 1EA600 68A653 208000 508040 134C00 304C26 0A2600 182613 00FF00 80FF80 00A600 53A653 009000 408040 "
    "004C00 264C26 002600 132613 00FF40 80FF9F 00A629 53A668 008020 408050 004C13 264C30 00260A 132618 00FF80 80FFBF "
    "00A653 53A67C 008040 408060 004C26 264C39 002613 13261D 00FFBF 80FFDF 00A67C 53A691 008060 408070 004C39 264C43 "
    "00261D 132621 00FFFF 80FFFF 00A6A6 53A6A6 008080 408080 004C4C 264C4C 002626 132626 00BFFF 80DFFF 007CA6 5391A6 "
    "006080 407080 00394C 26434C 001D26 132126 0080FF 80BFFF 0053A6 537CA6 004080 406080 00264C 26394C 001326 131D26 "
    "0040FF 809FFF 0029A6 5368A6 002080 405080 00134C 26304C 000A26 131826 0000FF 8080FF 0000A6 5353A6 000080 404080 "
    "00004C 26264C 000026 131326 4000FF 9F80FF 2900A6 6853A6 200080 504080 13004C 30264C 0A0026 181326 8000FF BF80FF "
    "5300A6 7C53A6 400080 604080 26004C 39264C 130026 1D1326 BF00FF DF80FF 7C00A6 9153A6 600080 704080 39004C 43264C "
    "1D0026 211326 FF00FF FF80FF A600A6 A653A6 800080 804080 4C004C 4C264C 260026 261326 FF00BF FF80DF A6007C A65391 "
    "800060 804070 4C0039 4C2643 26001D 261321 FF0080 FF80BF A60053 A6537C 800040 804060 4C0026 4C2639 260013 26131D "
    "FF0040 FF809F 9F0029 A65368 800020 804050 4C0013 4C2630 26000A 261318 545454 767676 989898 BBBBBB DDDDDD FFFFFF "
    "FFFFFF";

// Splits RRGGBB into its channels: 0x993300 gives 153, 51, 0. Red is not masked, so the value must
// not exceed 24 bits.
TColor FromHex(unsigned rrggbb) { return ColorFromRGB(int(rrggbb >> 16), int((rrggbb >> 8) & 0xFF), int(rrggbb & 0xFF)); }

}  // namespace

TEST(CADColors, EveryStandardColourHasItsIndexAndItsValue) {
  std::istringstream in(StandardColorHex);
  TQJXCADColors colors;
  ASSERT_EQ(colors.Count(), 257);
  std::string hex;
  for (int i = 0; i < 257; ++i) {
    // Stops the test if the list is shorter than the table, rather than comparing with a stale
    // value.
    ASSERT_TRUE(in >> hex);
    const TColor expected = FromHex(static_cast<unsigned>(std::stoul(hex, nullptr, 16)));
    EXPECT_EQ(AcadStandardColors[i], expected) << i;
    // The entry keeps its colour as float components, so reading it back also shows that each byte
    // survives the conversion. Front and back faces must agree.
    const TQJXCADColor& c = *colors.Items(i);
    EXPECT_EQ(c.FrontProperties().Emission().AsWinColor(), expected) << i;
    EXPECT_EQ(c.BackProperties().Emission().AsWinColor(), expected) << i;
    // Standard colours are not freed when their last user leaves, which keeps indices 0 to 256
    // fixed.
    EXPECT_FALSE(c.RefCountDeletion());
  }
  // These entries leave the steps of their neighbours: the largest channel of 24 is 0x99 where 14
  // and 34 have 0x80, and that of 242 is 0x9F where 232 has 0xA6. A table computed from regular
  // steps would fail here.
  EXPECT_EQ(AcadStandardColors[24], FromHex(0x993300));
  EXPECT_EQ(AcadStandardColors[94], FromHex(0x009000));
  EXPECT_EQ(AcadStandardColors[242], FromHex(0x9F0029));
}

TEST(CADColors, IndicesOutsideTheTableUseTheStandardColour) {
  TQJXCADColors colors;
  // Each of the three calls adds a reference to the same fallback colour, hence the count of 3
  // below.
  for (int index : {-1, 257, -5}) {
    TQJXCADColor& c = colors.BeginUse(index);
    EXPECT_EQ(&c, &colors.StdColor()) << index;
  }
  EXPECT_EQ(colors.StdColor().RefCount(), 3);
  // Index -1 stands for the fallback colour when releasing too, so this drops one of its
  // references, unlike 300 below.
  colors.EndUse(-1);
  EXPECT_EQ(colors.StdColor().RefCount(), 2);
  colors.EndUse(300);  // outside: nothing
  EXPECT_EQ(colors.Count(), 257);
  EXPECT_EQ(colors.StdColor().RefCount(), 2);
  TQJXCADColor& white = colors.BeginUse(0);
  colors.EndUse(white);
  colors.EndUse(white);  // never below 0, and a standard colour stays
  EXPECT_EQ(white.RefCount(), 0);
  EXPECT_EQ(colors.Items(0), &white);
}

TEST(CADColors, FreedColourLeavesItsSlotToTheNextAndLaterIndicesStay) {
  TQJXCADColors colors;
  // AddColor does not search: red is already at index 1, yet it gets a new entry at 257, the first
  // index after the standard ones.
  const int red = colors.AddColor(clRed, true);
  const TColor violet = ColorFromRGB(90, 0, 200);
  const int blue = colors.AddColor(violet, true);
  ASSERT_EQ(red, 257);
  ASSERT_EQ(blue, 258);
  colors.BeginUse(red);
  // The count falls from 1 to 0, and this colour was added with true, so it is freed. The table
  // does not shrink, and violet stays at 258.
  colors.EndUse(red);
  EXPECT_EQ(colors.Items(red), nullptr);
  EXPECT_EQ(&colors.BeginUse(red), &colors.StdColor()) << "an empty slot shows the standard colour";
  EXPECT_EQ(colors.Items(blue)->FrontProperties().Emission().AsWinColor(), violet);
  EXPECT_EQ(colors.AddOrGetColor(violet, true), blue) << "empty slots are skipped";
  // The new colour takes the empty slot 257 instead of the end, so the count stays 259.
  EXPECT_EQ(colors.AddColor(clGray, true), red);
  EXPECT_EQ(colors.Count(), 259);
}

TEST(CADColors, AddOrGetColorFindsTheFirstMatchOrAddsOnce) {
  TQJXCADColors colors;
  // Pure red stands at index 1 and again at 10; the search runs upwards and returns the first.
  EXPECT_EQ(colors.AddOrGetColor(ColorFromRGB(255, 0, 0), true), 1);
  const TColor teal = ColorFromRGB(1, 2, 3);
  // This value is not in the standard table, so the first call appends it and the second finds it,
  // leaving 258 entries.
  EXPECT_EQ(colors.AddOrGetColor(teal, true), 257);
  EXPECT_EQ(colors.AddOrGetColor(teal, true), 257);
  EXPECT_EQ(colors.Count(), 258);
  // A system colour is stored as its RGB value.
  const int index = colors.AddColor(clWindowText, false);
  EXPECT_EQ(colors.Items(index)->FrontProperties().Emission().AsWinColor(), clBlack);
}

// At 32768 entries the highest index is 32767, the largest a signed 16-bit number holds. The
// refused colour must leave the count as it was.
TEST(CADColors, TableRefusesToGrowPastTheSixteenBitIndices) {
  TQJXCADColors colors;
  while (colors.Count() < TQJXCADColors::MaxColorCount) colors.AddColor(clRed, false);
  EXPECT_THROW(colors.AddColor(clRed, false), std::length_error);
  EXPECT_EQ(colors.Count(), 32768);
}

TEST(CADColors, BlendColorsMixesEachChannelRoundingTiesToEven) {
  // The intensity is an int so that a failure message prints it as a number; a byte would be
  // streamed as a character. It is narrowed only for the call.
  struct Case {
    TColor a, b;
    int intensity;
    TColor expected;
  };
  // Each channel is a + (b - a) * intensity / 255, so 0 returns the first colour and 255 the
  // second. Black to white at 128 gives 128, which is 0x80.
  const Case cases[] = {
      {clBlack, clWhite, 128, FromHex(0x808080)},
      {clRed, clBlue, 0, clRed},
      {clRed, clBlue, 255, clBlue},
      // 0 + 255 · 1/255 … and a tie: 1 + (2 - 1) · 127.5/255 cannot occur with bytes, but
      // 10 + (11 - 10) · 128/255 = 10.502 rounds up and 0 + 1 · 127/255 = 0.498 down.
      {ColorFromRGB(10, 0, 0), ColorFromRGB(11, 1, 0), 128, ColorFromRGB(11, 1, 0)},
      {ColorFromRGB(0, 0, 0), ColorFromRGB(1, 0, 0), 127, ColorFromRGB(0, 0, 0)},
      // System colours are taken as bytes, not resolved; the top byte of the result is 0.
      {clWindowText, clBlack, 0, ColorFromRGB(8, 0, 0)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TQJXCADColors::BlendColors(c.a, c.b, static_cast<std::uint8_t>(c.intensity)), c.expected)
        << ColorBits(c.a) << " " << ColorBits(c.b) << " " << c.intensity;
}

TEST(GLQJXColor, WindowsColourRoundTripAndNotifications) {
  struct Owner : IGLNotifyTarget {
    int Count = 0;
    void NotifyChange(const void*) override { ++Count; }
  } owner;
  TGLQJXColor color(&owner);
  EXPECT_EQ(color.Color(), (TVectorf{0, 0, 0, 1}));
  // All components change in one step, so the owner hears of it once and not per channel.
  color.SetAsWinColor(ColorFromRGB(255, 128, 0));
  EXPECT_EQ(owner.Count, 1);
  EXPECT_FLOAT_EQ(color.Green(), 128.0f / 255.0f);
  EXPECT_EQ(color.AsWinColor(), ColorFromRGB(255, 128, 0));
  color.SetGreen(color.Green());  // unchanged component: silent
  // The colour does become white here; only the notification is left out, so the count stays 1.
  color.SetDWColor(clWhite);      // silent by design
  EXPECT_EQ(owner.Count, 1);
  color.SetRed(0.5f);  // 127.5 rounds to even: 128
  EXPECT_EQ(owner.Count, 2);
  EXPECT_EQ(ColorRed(color.AsWinColor()), 128);

  int handlerCalls = 0;
  // The handler is passed in and red really changes from 1 to 0, so only the null owner can
  // explain the silence.
  TGLQJXColor lonely(nullptr, {1, 1, 1, 1}, [&](const void*) { ++handlerCalls; });
  lonely.SetRed(0.0f);
  EXPECT_EQ(handlerCalls, 0) << "a colour without owner notifies nobody";
}

TEST(GLQJXFaceProperties, DefaultsAndAssignCopyEveryValue) {
  TGLQJXFaceProperties source;
  // These are OpenGL's own material defaults for ambient, diffuse and specular.
  EXPECT_EQ(source.Ambient().Color(), (TVectorf{0.2f, 0.2f, 0.2f, 1}));
  EXPECT_EQ(source.Diffuse().Color(), (TVectorf{0.8f, 0.8f, 0.8f, 1}));
  EXPECT_EQ(source.Specular().Color(), (TVectorf{0, 0, 0, 1}));
  EXPECT_EQ(source.PolygonMode(), TPolygonMode::pmFill);
  source.SetShininess(64);
  source.SetPolygonMode(TPolygonMode::pmLines);
  // Sets the emission, as the copied value (1, 0, 0, 1) shows below.
  source.DWSetColor(clRed);
  TGLQJXFaceProperties target;
  target.Assign(&source);
  EXPECT_EQ(target.Emission().Color(), (TVectorf{1, 0, 0, 1}));
  EXPECT_EQ(target.Shininess(), 64);
  EXPECT_EQ(target.PolygonMode(), TPolygonMode::pmLines);
  // A null source must leave the target as it is, not reset it to defaults.
  target.Assign(nullptr);  // ignored
  EXPECT_EQ(target.Shininess(), 64);
}
