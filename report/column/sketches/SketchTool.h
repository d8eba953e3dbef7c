#pragma once
// What the report's build-time picture tools share: the command line (one folder to write
// into), the off-screen Qt application, and a picture saved whole or not at all.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>

#include <cstdio>
#include <functional>

namespace korvant::sketchtool {

// Saves aImage as PNG, or as JPEG (quality 90, no alpha) when the path ends in ".jpg"; a failed
// write leaves no partial file and names the path on stderr.
inline bool SavePicture(const QImage& aImage, const QString& aPath, const char* aTool) {
  QSaveFile file(aPath);
  const bool jpeg = aPath.endsWith(".jpg");
  const QImage image = jpeg ? aImage.convertToFormat(QImage::Format_RGB32) : aImage;
  if (!file.open(QIODevice::WriteOnly) || !image.save(&file, jpeg ? "JPG" : "PNG", jpeg ? 90 : -1) ||
      !file.commit()) {
    std::fprintf(stderr, "%s: cannot write %s\n", aTool, aPath.toLocal8Bit().constData());
    return false;
  }
  return true;
}

// The tool's main: "<tool> <folder>" draws every picture into the folder through aWriteAll,
// which answers false after a picture could not be written. Exit codes: 0 written, 1 a folder or
// picture could not be written, 2 wrong arguments.
inline int RunSketchTool(int argc, char** argv, const char* aTool,
                         const std::function<bool(const QString& aFolder)>& aWriteAll) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", aTool);
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString folder = QString::fromLocal8Bit(argv[1]);
  if (!QDir().mkpath(folder)) {
    std::fprintf(stderr, "%s: cannot create %s\n", aTool, argv[1]);
    return 1;
  }
  return aWriteAll(folder) ? 0 : 1;
}

}  // namespace korvant::sketchtool
