#pragma once
// What the CAD units do once at program start: register the window messages by name, register the
// entity classes in the kind registry and check it. The shared constant texts of the CAD core.

#include <cstdint>

namespace korvant {

class TCADEntityRegistry;

// Names of the standard floor, group and construction of a new document.
inline constexpr const char* StandardFloorName = "Standard";
inline constexpr const char* StandardGroupName = "Standard";
inline constexpr const char* StandardConstructionName = "Standard";
// Refusals of the layer, style and line-type lists.
inline constexpr const char* CanNotDeleteLayerText = "Can not delete layer";
inline constexpr const char* CanNotDeleteStyleText = "Can not delete style";
inline constexpr const char* CanNotDeleteLTypeText = "Can not delete LType";
// Name of the standard model space.
inline constexpr const char* StandardModelSpaceName = "Modellbereich";

// The ids of the registered messages, in the order they are registered.
struct TCADWindowMessages {
  std::uint32_t DW_STEP = 0;
  std::uint32_t DW_ABORTFANG = 0;
  std::uint32_t DW_ZOLTSAVE = 0;
  std::uint32_t DW_NEWDOCUMENT = 0;
  std::uint32_t DW_ABORTALL = 0;
  std::uint32_t DW_LAYERAKT = 0;
  std::uint32_t DW_ENABLEFANG = 0;
  std::uint32_t DW_EBENE = 0;
  std::uint32_t DW_DRAWBUTTONUP = 0;
  std::uint32_t DW_CADVIEWPOPUP = 0;
  std::uint32_t DW_DRAW = 0;
  std::uint32_t DW_CONSTRUCTIONSSELECTED = 0;
  std::uint32_t DW_CONSTRUCTIONSSELECTED2 = 0;
  std::uint32_t DW_MOUSEMOVE = 0;
  std::uint32_t DW_REFRESHLINKS = 0;
  std::uint32_t DW_LINKEDLISTINDEXREQUEST = 0;
  std::uint32_t DW_ISLINKEDREQUEST = 0;
  std::uint32_t DW_Help = 0;
  std::uint32_t MATRIX_INCALC = 0;
};

// Runs the start-up registrations once per process (later calls do nothing): the "DW_…"
// messages, the stop-drawing message, "MATRIX_INCALC", then the entity classes, then the
// registry's self-check (a registration mistake raises EAssertionFailed).
void RegisterCADUnits();
// The message ids (registered first when needed).
const TCADWindowMessages& CADWindowMessages();
// Fills a registry with every entity class of the CAD core; the process-wide one and tests use it.
void RegisterCADEntityClasses(TCADEntityRegistry& aRegistry);

}  // namespace korvant
