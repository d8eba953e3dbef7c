#pragma once
// The one way the design program asks, tells and picks files: every question, message and file
// dialog goes through Dialogs(), which is the Qt implementation unless a test installed a
// scripted one with TDialogsScope. The parent-window handshake of the command line has its
// seam here too.

#include <optional>
#include <string>

class QWidget;

namespace korvant {

enum class TMsgAnswer { Yes, No, Cancel, Ok };

class IDialogs {
 public:
  virtual ~IDialogs() = default;
  // Yes, No and Cancel, Yes the default; closing the box answers Cancel.
  virtual TMsgAnswer AskYesNoCancel(QWidget* aParent, const std::string& aText) = 0;
  // An error with an OK button; aDetail (may be empty) stands below the text.
  virtual void ShowError(QWidget* aParent, const std::string& aText, const std::string& aDetail) = 0;
  virtual void ShowInformation(QWidget* aParent, const std::string& aText) = 0;
  // The chosen file, or none when cancelled. aFilter is "Description|*.ext".
  virtual std::optional<std::string> OpenFile(QWidget* aParent, const std::string& aFilter,
                                              const std::string& aInitialFolder) = 0;
  // Asks before overwriting; aDefaultSuffix is appended to a name without one.
  virtual std::optional<std::string> SaveFile(QWidget* aParent, const std::string& aFilter,
                                              const std::string& aProposedFile, const std::string& aDefaultSuffix) = 0;
};

// The seam in force: the innermost TDialogsScope's, else the Qt dialogs.
IDialogs& Dialogs();

class TDialogsScope {
 public:
  explicit TDialogsScope(IDialogs& aDialogs);
  ~TDialogsScope();
  TDialogsScope(const TDialogsScope&) = delete;
  TDialogsScope& operator=(const TDialogsScope&) = delete;

 private:
  IDialogs* FPrevious;
};

// The program started by a parent that passed its window handle as the first argument: the
// parent is told once, when the main window goes, to show itself again (show-window request,
// code 99). Linux has no such message, so the default does nothing; tests record it.
class IParentWindow {
 public:
  virtual ~IParentWindow() = default;
  virtual void PostShowWindow(long long aHandle, int aCode) = 0;
};

IParentWindow& ParentWindow();

class TParentWindowScope {
 public:
  explicit TParentWindowScope(IParentWindow& aParent);
  ~TParentWindowScope();
  TParentWindowScope(const TParentWindowScope&) = delete;
  TParentWindowScope& operator=(const TParentWindowScope&) = delete;

 private:
  IParentWindow* FPrevious;
};

}  // namespace korvant
