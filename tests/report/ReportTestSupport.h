// Test support for the report tests: one GUI application for the whole binary (fonts and text
// layout need it), run on the off-screen platform.
#pragma once

#include <QFile>
#include <QGuiApplication>

namespace korvant {

inline void RequireGuiApplication() {
  if (QGuiApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "report_tests";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
}

}  // namespace korvant

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace korvant {

// The header a fresh RTF builder writes.
inline const std::string kRtfHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\deflang1033\\deff0\r\n"
    "{\\fonttbl\r\n{\\f0\\fswiss Arial;}\r\n{\\f1\\froman Times New Roman;}\r\n}\r\n"
    "{\\colortbl;\r\n}\r\n\\fs16\r\n";

// Runs a PDF tool on the bytes (written to a temporary file) and returns its standard output;
// a missing tool fails the test with the package to install.
inline std::string RunPdfTool(const QString& tool, QStringList args, const QByteArray& pdf) {
  if (QStandardPaths::findExecutable(tool).isEmpty()) {
    ADD_FAILURE() << "The tool " << tool.toStdString() << " is missing: install poppler-utils and qpdf";
    return {};
  }
  QTemporaryDir dir;
  const QString path = dir.filePath("report.pdf");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) {
    ADD_FAILURE() << "cannot write " << path.toStdString();
    return {};
  }
  file.close();
  for (QString& a : args) a.replace("{pdf}", path);
  QProcess process;
  process.start(QStandardPaths::findExecutable(tool), args);
  process.waitForFinished(60000);
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
    ADD_FAILURE() << tool.toStdString() << " failed: " << process.readAllStandardError().toStdString();
  return process.readAllStandardOutput().toStdString();
}

}  // namespace korvant
