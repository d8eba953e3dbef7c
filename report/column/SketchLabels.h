#pragma once
// A label of a build-time sketch whose text only the printed report knows, such as the bar
// diameter of the chosen column shoe: the sketch keeps the label's place in a text field of its
// PNG under a key, and the report writes the label there when it prints the sketch. A key that
// is a text key of the report ("TResColumn.…") is filled with that text in the report's language,
// so a sketch drawn once at build time speaks every language; a label may run over several lines
// ("\n"). A picture without the fields (one of the product documentation put in the sketch's
// place) is printed as it is.

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvant {

// The place of the column shoe's bar label ("2 x Ø16") in the shoe plan.
inline constexpr const char* cShoeBarLabelKey = "ShoeBarLabel";

// Whether a label's key names a text of the report rather than a value the chapter writes.
inline bool IsSketchTextKey(const QString& aKey) { return aKey.startsWith("TRes"); }

// Where a label goes: the left end of its base line in the sketch's pixels, and the pixel size of
// its font (DejaVu Sans, as the sketches' own labels).
struct TSketchLabelPlace {
  double X = 0;
  double Y = 0;
  int PixelSize = 0;
};

inline void KeepSketchLabelPlace(QImage& aSketch, const char* aKey, const TSketchLabelPlace& aPlace) {
  aSketch.setText(aKey, QString("%1 %2 %3").arg(aPlace.X).arg(aPlace.Y).arg(aPlace.PixelSize));
}

// The place a sketch keeps under aKey; nothing when it keeps none or one that does not read.
inline std::optional<TSketchLabelPlace> SketchLabelPlace(const QImage& aSketch, const char* aKey) {
  const QStringList fields = aSketch.text(aKey).split(' ', Qt::SkipEmptyParts);
  if (fields.size() != 3) return std::nullopt;
  bool x = false, y = false, size = false;
  const TSketchLabelPlace place{fields[0].toDouble(&x), fields[1].toDouble(&y), fields[2].toInt(&size)};
  if (!x || !y || !size || place.PixelSize <= 0 || place.X < 0 || place.Y < 0 || place.X >= aSketch.width() ||
      place.Y >= aSketch.height())
    return std::nullopt;
  return place;
}

}  // namespace korvant
