// KORVANT.Plinthos: the design program. Arguments: an optional project file (".kvl"); a number
// naming no file is the window handle of a parent program.
//
// Two variables serve the smoke test and the start-up benchmark: KORVANT_SCREENSHOT=<file.png>
// saves the screen (or, without one, the window) once the window is shown; KORVANT_QUIT_AFTER_SHOW=1
// closes the window then.

#include <QApplication>
#include <QScreen>
#include <QTimer>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/shell/ColumnMainForm.h"
#include "app/shell/PlinthosProgram.h"
#include "design/datamodule/CustomDataModule.h"

namespace {

class TPlinthosMain : public korvant::TPlinthosProgram {
 protected:
  int Exec(korvant::TfrmColumnMain& aWindow) override {
    const char* screenshot = std::getenv("KORVANT_SCREENSHOT");
    const char* quit = std::getenv("KORVANT_QUIT_AFTER_SHOW");
    const bool quitAfterShow = quit && std::string(quit) == "1";
    if ((screenshot && *screenshot) || quitAfterShow) {
      const std::string file = screenshot ? screenshot : "";
      QTimer::singleShot(file.empty() ? 0 : 1500, &aWindow, [&aWindow, file, quitAfterShow] {
        if (!file.empty()) {
          QScreen* screen = aWindow.screen();
          QPixmap picture = screen ? screen->grabWindow(0) : QPixmap();
          if (picture.isNull()) picture = aWindow.grab();
          picture.save(QString::fromStdString(file));
        }
        if (quitAfterShow) aWindow.close();
      });
    }
    return korvant::TPlinthosProgram::Exec(aWindow);
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("KORVANT.Plinthos");
  korvant::ApplyKorvantSkin(application);
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return TPlinthosMain().Run(arguments);
}
