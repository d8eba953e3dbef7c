#pragma once
// The run of the design program, in the order it must happen: the skin and the hand cursor,
// the update client's "-started", the data module, the main window, the reason a project of
// the command line did not open, the event loop, then "-closed", the window and the data
// module. Tests override the steps to record them.

#include <memory>
#include <string>
#include <vector>

class QApplication;

namespace korvant {

class Tdm;
class TfrmColumnMain;

// The program's look: the Fusion style with the style sheet of the skin "KorvantSkin".
void ApplyKorvantSkin(QApplication& aApplication);
// The style sheet of a skin by name; empty for a skin the program does not know.
std::string SkinStyleSheet(const std::string& aSkinName);

class TPlinthosProgram {
 public:
  virtual ~TPlinthosProgram() = default;

  // aArguments: the command line without the program. Needs a QApplication. The exit code.
  int Run(const std::vector<std::string>& aArguments);

 protected:
  virtual void StartUpdateClient(const std::string& aParameters);
  virtual std::unique_ptr<Tdm> CreateDataModule(const std::vector<std::string>& aArguments);
  virtual std::unique_ptr<TfrmColumnMain> CreateMainWindow(Tdm& aDm, const std::vector<std::string>& aArguments);
  virtual int Exec(TfrmColumnMain& aWindow);
  virtual void DestroyMainWindow(std::unique_ptr<TfrmColumnMain> aWindow) { aWindow.reset(); }
  virtual void DestroyDataModule(std::unique_ptr<Tdm> aDm) { aDm.reset(); }
};

}  // namespace korvant
