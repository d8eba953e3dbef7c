// The start-up registrations: message ids in their order, once per process; the entity classes.
#include <gtest/gtest.h>

#include "cad/CADCamera.h"
#include "cad/entities/CADEntityRegistry.h"
#include "cad/entities/CADRegistrations.h"

namespace korvant {
namespace {

TEST(CADRegistrations, MessagesAreRegisteredOnceInTheirOrder) {
  RegisterCADUnits();
  const TCADWindowMessages& m = CADWindowMessages();
  // The ids stand in the order of registration. Strictly rising values also prove that no two
  // messages share an id.
  const std::uint32_t ids[] = {m.DW_STEP, m.DW_ABORTFANG, m.DW_ZOLTSAVE, m.DW_NEWDOCUMENT, m.DW_ABORTALL,
                               m.DW_LAYERAKT, m.DW_ENABLEFANG, m.DW_EBENE, m.DW_DRAWBUTTONUP, m.DW_CADVIEWPOPUP,
                               m.DW_DRAW, m.DW_CONSTRUCTIONSSELECTED, m.DW_CONSTRUCTIONSSELECTED2, m.DW_MOUSEMOVE,
                               m.DW_REFRESHLINKS, m.DW_LINKEDLISTINDEXREQUEST, m.DW_ISLINKEDREQUEST, m.DW_Help};
  for (std::size_t i = 1; i < std::size(ids); ++i) EXPECT_LT(ids[i - 1], ids[i]) << i;
  // Windows gives registered messages ids from 0xC000 upwards.
  EXPECT_GE(m.DW_STEP, 0xC000u);
  // Registering a known name again answers the id it already has.
  EXPECT_EQ(RegisterWindowMessage("DW_ABORTFANG"), m.DW_ABORTFANG);
  EXPECT_EQ(RegisterWindowMessage("MATRIX_INCALC"), m.MATRIX_INCALC);
  EXPECT_GT(m.MATRIX_INCALC, m.DW_Help);
  RegisterCADUnits();
  EXPECT_EQ(CADWindowMessages().DW_Help, m.DW_Help);
  // A fresh registry filled once gives the size to compare with: had the second RegisterCADUnits()
  // added the classes again, the shared registry would be larger.
  TCADEntityRegistry once;
  RegisterCADEntityClasses(once);
  EXPECT_EQ(CADEntityRegistry().Entries().size(), once.Entries().size());  // not registered twice
  EXPECT_EQ(CADEntityRegistry().FindKind(1)->ClassName, "TPoint_");
}

TEST(CADRegistrations, TheStopEventStaysSet) {
  DWStopDrawingEvent().Set();
  // A wait of 0 ms only polls. The second one succeeds too, so a wait does not reset the event.
  EXPECT_TRUE(DWStopDrawingEvent().WaitFor(std::chrono::milliseconds(0)));
  EXPECT_TRUE(DWStopDrawingEvent().WaitFor(std::chrono::milliseconds(0)));
  EXPECT_TRUE(DWStopDrawingEvent().IsSet());
  // The event is shared by the whole process and would otherwise stay set for later tests.
  DWStopDrawingEvent().Reset();
}

}  // namespace
}  // namespace korvant
