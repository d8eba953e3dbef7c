#pragma once
// Reference pictures ("golden" pictures): a picture drawn by a test is compared pixel by pixel
// with a PNG checked in under tests/<folder>/golden/. A pixel differs when one of its colour
// channels is off by more than a tolerance (Mesa's software renderer rounds the same way on every
// machine of one Mesa version, but edges may move by a shade between versions); the picture
// matches while at most a bound of pixels differ. On a mismatch the test fails, and the drawn
// picture and a difference image (differing pixels red over the greyed reference) are written
// beside the build's test output, named in the failure.
//
// After an intended change of a picture, rewrite the references and look at them before they
// are committed:
//   KORVANT_UPDATE_GOLDEN=1 ctest --test-dir build/asan -L <label>
// (the comparisons pass then and say which file they wrote).

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace korvant::testsupport {

struct TGoldenTolerance {
  int PerChannel = 16;          // 0 … 255: a channel off by more makes the pixel differ
  int MaxDifferingPixels = 40;  // the picture matches while at most this many pixels differ
};

inline bool GoldenUpdateRequested() {
  const char* update = std::getenv("KORVANT_UPDATE_GOLDEN");
  return update != nullptr && std::strcmp(update, "1") == 0;
}

// Pixels whose largest channel difference exceeds aPerChannel; aDiff (when given) becomes the
// difference image. Both pictures are of one size.
inline int DifferingPixels(const QImage& aDrawn, const QImage& aReference, int aPerChannel, QImage* aDiff = nullptr) {
  if (aDiff != nullptr) *aDiff = QImage(aReference.size(), QImage::Format_RGB888);
  int differing = 0;
  for (int y = 0; y < aReference.height(); ++y)
    for (int x = 0; x < aReference.width(); ++x) {
      const QRgb a = aDrawn.pixel(x, y), b = aReference.pixel(x, y);
      const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
      const bool differs = d > aPerChannel;
      differing += differs ? 1 : 0;
      if (aDiff != nullptr) {
        const int grey = 128 + qGray(b) / 2;
        aDiff->setPixelColor(x, y, differs ? QColor(255, 0, 0) : QColor(grey, grey, grey));
      }
    }
  return differing;
}

// Compares aPicture with aGoldenFolder/aName.png; writes aOutputFolder/aName.drawn.png and
// aName.diff.png when they differ.
inline ::testing::AssertionResult MatchesGolden(const QImage& aPicture, const std::filesystem::path& aGoldenFolder,
                                                const std::filesystem::path& aOutputFolder, const std::string& aName,
                                                TGoldenTolerance aTolerance = {}) {
  const std::filesystem::path reference = aGoldenFolder / (aName + ".png");
  // Stored without alpha and at the strongest compression: the references stay small.
  const QImage drawn = aPicture.convertToFormat(QImage::Format_RGB888);
  if (GoldenUpdateRequested()) {
    std::filesystem::create_directories(aGoldenFolder);
    if (!drawn.save(QString::fromStdString(reference.string()), "PNG", 0))
      return ::testing::AssertionFailure() << "could not write the reference " << reference;
    return ::testing::AssertionSuccess() << "reference rewritten: " << reference;
  }
  const QImage golden(QString::fromStdString(reference.string()));
  if (golden.isNull())
    return ::testing::AssertionFailure() << "no reference picture " << reference
                                         << " (KORVANT_UPDATE_GOLDEN=1 writes it from the drawn picture)";
  std::filesystem::create_directories(aOutputFolder);
  const std::filesystem::path drawnPath = aOutputFolder / (aName + ".drawn.png");
  const std::filesystem::path diffPath = aOutputFolder / (aName + ".diff.png");
  if (golden.size() != drawn.size()) {
    drawn.save(QString::fromStdString(drawnPath.string()));
    return ::testing::AssertionFailure() << aName << ": drawn " << drawn.width() << " x " << drawn.height()
                                         << ", reference " << golden.width() << " x " << golden.height()
                                         << "; drawn picture: " << drawnPath;
  }
  QImage diff;
  const int differing = DifferingPixels(drawn, golden, aTolerance.PerChannel, &diff);
  if (differing <= aTolerance.MaxDifferingPixels) return ::testing::AssertionSuccess();
  drawn.save(QString::fromStdString(drawnPath.string()));
  diff.save(QString::fromStdString(diffPath.string()));
  return ::testing::AssertionFailure() << aName << ": " << differing << " pixels differ by more than "
                                       << aTolerance.PerChannel << " (at most " << aTolerance.MaxDifferingPixels
                                       << " may) from " << reference << "; drawn picture: " << drawnPath
                                       << ", difference: " << diffPath;
}

}  // namespace korvant::testsupport
