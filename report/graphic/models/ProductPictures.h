#pragma once
// Pictures of product models for the catalogue: one model of the Common folder drawn off screen as
// the connection graphic draws it (its colour, the two lights, the backdrop, the standard
// direction), zoomed to fill the picture, without the axis cross.

#include <QImage>

#include <string>

namespace korvant::models {

// The model as a square picture of aSize pixels; a null image when the model does not load.
QImage DrawProductPicture(const std::string& aModelFile, int aSize);

}  // namespace korvant::models
