#pragma once
// The main window the program builds, on one of the design samples and the build's catalogue,
// sized and shown as after the start (the queued rebuild and zoom of the 3-D view done). The
// window goes before the data module, and the project counts as unchanged then, so no save
// question stops the benchmark.

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

#include "app/shell/ColumnMainForm.h"
#include "design/datamodule/CustomDataModule.h"

namespace {

class TBenchSampleWindow {
 public:
  explicit TBenchSampleWindow(const std::string& aProject)
      : FProject(std::string(KORVANT_DESIGN_DATA) + "/" + aProject),
        FDm(std::vector<std::string>{FProject}, KORVANT_SAMPLE_DB) {
    // The data module takes the project as its first argument, as the program hands it on; a
    // file it could not open leaves a new project, which is not the sample's report.
    if (FDm.ProjectFilePath() != FProject || FDm.CurrentPosition() == nullptr) return;
    FWindow = std::make_unique<korvant::TfrmColumnMain>(FDm, std::vector<std::string>{FProject});
    FWindow->resize(1280, 820);
    FWindow->show();
    QApplication::processEvents();
  }
  ~TBenchSampleWindow() {
    FDm.SetProjectChanged(false);
    FWindow.reset();
  }
  TBenchSampleWindow(const TBenchSampleWindow&) = delete;
  TBenchSampleWindow& operator=(const TBenchSampleWindow&) = delete;

  // False when the sample did not open (the data module started a new project instead).
  bool Opened() const { return FWindow != nullptr; }
  korvant::Tdm& Dm() { return FDm; }
  korvant::TfrmColumnMain& Window() { return *FWindow; }

 private:
  std::string FProject;
  korvant::Tdm FDm;
  std::unique_ptr<korvant::TfrmColumnMain> FWindow;
};

}  // namespace
