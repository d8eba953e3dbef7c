/*
 * Sets up the window message ids and the entity registry that the whole process shares, once and
 * on first use. Both accessors at the end run RegisterCADUnits before they return a reference, so
 * callers need no start-up call of their own. The shared objects are function-local statics, which
 * keeps them independent of the initialisation order between source files.
 */
#include "cad/entities/CADRegistrations.h"

#include <mutex>

#include "cad/CADCamera.h"
#include "cad/entities/CADEntityRegistry.h"
#include "cad/entities/CADPoint.h"
#include "cad/entities/effects/CADLensFlare.h"
#include "cad/entities/drafting/DraftingRegistrations.h"
#include "cad/entities/mesh/FreeForm.h"
#include "cad/entities/solids/SolidsRegistrations.h"

namespace korvant {

namespace {

TCADWindowMessages& MessageIds() {
  static TCADWindowMessages ids;
  return ids;
}

TCADEntityRegistry& ProcessRegistry() {
  static TCADEntityRegistry registry;
  return registry;
}

std::once_flag& StartUpOnce() {
  static std::once_flag once;
  return once;
}

void RegisterWindowMessages(TCADWindowMessages& m) {
  // Windows gives the same id to every program that registers the same string, so these texts, not
  // the field names, are what the communicating sides must agree on.
  m.DW_STEP = RegisterWindowMessage("DW_STEP");
  m.DW_ABORTFANG = RegisterWindowMessage("DW_ABORTFANG");
  m.DW_ZOLTSAVE = RegisterWindowMessage("DW_ZOLTSAVE");
  m.DW_NEWDOCUMENT = RegisterWindowMessage("DW_NEWDOCUMENT");
  m.DW_ABORTALL = RegisterWindowMessage("DW_ABORTALL");
  m.DW_LAYERAKT = RegisterWindowMessage("DW_LAYERAKT");
  m.DW_ENABLEFANG = RegisterWindowMessage("DW_ENABLEFANG");
  m.DW_EBENE = RegisterWindowMessage("DW_EBENE");
  m.DW_DRAWBUTTONUP = RegisterWindowMessage("DW_DRAWBUTTONUP");
  m.DW_CADVIEWPOPUP = RegisterWindowMessage("DW_CADVIEWPOPUP");
  m.DW_DRAW = RegisterWindowMessage("DW_DRAW");
  m.DW_CONSTRUCTIONSSELECTED = RegisterWindowMessage("DW_CONSTRUCTIONSSELECTED");
  m.DW_CONSTRUCTIONSSELECTED2 = RegisterWindowMessage("DW_CONSTRUCTIONSSELECTED2");
  m.DW_MOUSEMOVE = RegisterWindowMessage("DW_MOUSEMOVE");
  m.DW_REFRESHLINKS = RegisterWindowMessage("DW_REFRESHLINKS");
  m.DW_LINKEDLISTINDEXREQUEST = RegisterWindowMessage("DW_LINKEDLISTINDEXREQUEST");
  m.DW_ISLINKEDREQUEST = RegisterWindowMessage("DW_ISLINKEDREQUEST");
  m.DW_Help = RegisterWindowMessage("DW_Help");
}

}  // namespace

// Takes the registry as a parameter, so a registry other than the process-wide one can be filled
// the same way.
void RegisterCADEntityClasses(TCADEntityRegistry& aRegistry) {
  // Each class registers itself from its own file; later entity families add their calls here.
  RegisterPointEntities(aRegistry);
  RegisterDraftingEntities(aRegistry);
  RegisterFreeFormEntities(aRegistry);
  RegisterLensFlareEntities(aRegistry);
  RegisterSolidEntities(aRegistry);
}

void RegisterCADUnits() {
  // Concurrent callers wait here until the first one has finished. Code run inside must not call
  // CADWindowMessages or CADEntityRegistry, since entering call_once again on the same flag would
  // block.
  std::call_once(StartUpOnce(), [] {
    RegisterWindowMessages(MessageIds());
    (void)DWStopDrawingMessage();
    MessageIds().MATRIX_INCALC = RegisterWindowMessage("MATRIX_INCALC");
    RegisterCADEntityClasses(ProcessRegistry());
    // Runs last because the check is meant for the complete set of classes.
    ProcessRegistry().SelfCheck();
  });
}

const TCADWindowMessages& CADWindowMessages() {
  RegisterCADUnits();
  return MessageIds();
}

const TCADEntityRegistry& CADEntityRegistry() {
  RegisterCADUnits();
  return ProcessRegistry();
}

}  // namespace korvant
