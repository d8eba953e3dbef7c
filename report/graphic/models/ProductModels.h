#pragma once
// The product models of the connection graphic, drawn from a product's catalogue values. Both
// stand on the bolt's axis with local -y pointing into the column, as the graphic inserts them.
//
// A column shoe: z = 0 is its underside on the grout joint. The base plate (Thickness) with the
// bolt's hole, Width wide, reaching from the rear bars (RearBarDistance, less half a rear bar:
// the back plate touches them) to the column face (Width / 2 in front of the bolt); two side
// plates and a back plate up to Height; and an anchor bar welded to each side plate from the
// base plate up to FrontBarTop. The side and back plates are half as thick as the base plate:
// the catalogue gives them no thickness of their own.
//
// An anchor: z = 0 is the top of the base member. The shaft of its diameter reaches the embedment
// depth; a headed bolt ends in its head (diameter dh down to hnom), a bar anchor whose bars the
// graphic draws ends one diameter below the surface, any other anchor is a threaded rod down to
// its embedment. Above the base it stands out by its length less the embedded length, threaded
// there (core diameter, ISO pitch from the two diameters).

#include <string>

#include "report/graphic/models/ModelMesh.h"

namespace korvant::models {

struct TShoeModelValues {
  double Width = 0, Thickness = 0, Height = 0, ThreadSize = 0;
  double FrontBarDiameter = 0, FrontBarTop = 0, RearBarDiameter = 0, RearBarDistance = 0;
};

enum class TAnchorEnd { Head, BarsBelow, Thread };

struct TAnchorModelValues {
  double Diameter = 0, CoreDiameter = 0, Embedment = 0, Length = 0;
  TAnchorEnd End = TAnchorEnd::Thread;
  double HeadDiameter = 0, HeadDepth = 0;  // only for TAnchorEnd::Head
};

TModelMesh ShoeModel(const TShoeModelValues& v);
TModelMesh AnchorModel(const TAnchorModelValues& v);

}  // namespace korvant::models
