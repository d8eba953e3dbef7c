#pragma once
// What the whole CAD core shares without belonging to one class: render passes, draw styles,
// rotation axes, mesh faces, the global constants of the document, its tables and the snap code,
// and the process-wide zoom margin.

#include <array>
#include <cstdint>
#include <vector>

#include "core/ScreenPoints.h"

namespace korvant {

// Which entities a render pass draws.
enum class TRenderMode : std::uint8_t { rmAll, rmSolidOnly, rmTransparentOnly };
// How an entity is coloured: by its layer, as selected, as highlighted.
enum class TSelectDrawStyle : std::uint8_t { sdLayer, sdSelected, sdHighlighted };
// Axis of a view rotation; rotO rotates nothing.
enum class TArtRotation : std::uint8_t { rotX, rotY, rotZ, rotO };

// The vertex numbers of one face of a polyface mesh; nf[0] is the first vertex (index 1 in files).
struct TPolyFace {
  std::array<std::int32_t, 4> nf{};
};

using TFaceList = std::vector<TPolyFace>;
using TBulgeList = std::vector<double>;
using TDoubleArray = std::vector<double>;
using TPointxyList = std::vector<TPoint>;

// Running maxima start at CadMinInt, running minima at CadMaxInt (not INT_MIN: keeps negation safe).
inline constexpr std::int32_t CadMinInt = -2147483647;
inline constexpr std::int32_t CadMaxInt = 2147483647;

// Object-snap bits; a mode m is on when (flags & m) == m.
inline constexpr std::int32_t OsModeEndpoint = 1;
inline constexpr std::int32_t OsModeMidpoint = 2;
inline constexpr std::int32_t OsModeCenter = 4;
inline constexpr std::int32_t OsModeNode = 8;
inline constexpr std::int32_t OsModeQuadrant = 16;
inline constexpr std::int32_t OsModeIntersection = 32;
inline constexpr std::int32_t OsModeInsertion = 64;
inline constexpr std::int32_t OsModePerpendicular = 128;

// Node types of the floor/group/construction tree.
inline constexpr std::uint8_t TypIDFloor = 100;
inline constexpr std::uint8_t TypIDGroup = 101;
inline constexpr std::uint8_t TypIDConstruction = 102;

// Universal-object IDs of a new document and its tables; -9 is not used.
inline constexpr std::int32_t UniObjectIDDocument = -1;
inline constexpr std::int32_t UniObjectIDLayers = -2;
inline constexpr std::int32_t UniObjectIDLTypes = -3;
inline constexpr std::int32_t UniObjectIDBlocks = -4;
inline constexpr std::int32_t UniObjectIDStyles = -5;
inline constexpr std::int32_t UniObjectIDPaperSpaces = -6;
inline constexpr std::int32_t UniObjectIDLayouts = -7;
inline constexpr std::int32_t UniObjectIDModelSpaces = -8;
inline constexpr std::int32_t UniObjectIDDimStyles = -10;
inline constexpr std::int32_t InitialObjectID = -100;

// The share of the viewport, in percent, that zoom-to-fit leaves free (5 at start). Process-wide:
// the program's graphic sets 3 once, the report 0.5 while it draws its pictures.
inline constexpr double DefaultZoomMarginPercent = 5.0;
double ZoomMarginPercent();
void SetZoomMarginPercent(double aPercent);

// Sets the zoom margin for its lifetime and restores the previous value afterwards.
class TZoomMarginScope {
 public:
  explicit TZoomMarginScope(double aPercent);
  ~TZoomMarginScope();
  TZoomMarginScope(const TZoomMarginScope&) = delete;
  TZoomMarginScope& operator=(const TZoomMarginScope&) = delete;

 private:
  double FPrevious;
};

}  // namespace korvant
