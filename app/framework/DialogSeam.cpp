/*
 * Routes dialogs and the parent-window message through two replaceable interfaces, with a Qt and a
 * do-nothing implementation as defaults. Two file-wide pointers hold the current replacements, and
 * null means the default. A scope object sets its pointer on construction and puts the former
 * value back on destruction, so callers ask Dialogs() or ParentWindow() anew instead of keeping
 * the reference beyond a scope.
 */
#include "app/framework/DialogSeam.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>

namespace korvant {

namespace {

// "Project file|*.kvl" as Qt writes it: "Project file (*.kvl)".
QString QtFileFilter(const std::string& aFilter) {
  // Only the first bar separates the description from the patterns, and semicolons become the
  // blanks Qt expects: "Drawings|*.a;*.b" turns into "Drawings (*.a *.b)". Text without a bar is
  // passed on unchanged.
  const QString filter = QString::fromStdString(aFilter);
  const qsizetype bar = filter.indexOf('|');
  if (bar < 0) return filter;
  return filter.left(bar) + " (" + filter.mid(bar + 1).replace(';', ' ') + ")";
}

class TQtDialogs final : public IDialogs {
 public:
  TMsgAnswer AskYesNoCancel(QWidget* aParent, const std::string& aText) override {
    const auto answer = QMessageBox::question(aParent, QGuiApplication::applicationDisplayName(),
                                              QString::fromStdString(aText),
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Yes) return TMsgAnswer::Yes;
    if (answer == QMessageBox::No) return TMsgAnswer::No;
    return TMsgAnswer::Cancel;
  }
  void ShowError(QWidget* aParent, const std::string& aText, const std::string& aDetail) override {
    QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), QString::fromStdString(aText),
                    QMessageBox::Ok, aParent);
    // The detail is the technical reason (a parser's text, a file path): folded away behind the
    // box's details button, so that the message in the user's language stands alone.
    if (!aDetail.empty()) box.setDetailedText(QString::fromStdString(aDetail));
    box.exec();
  }
  void ShowInformation(QWidget* aParent, const std::string& aText) override {
    QMessageBox::information(aParent, QGuiApplication::applicationDisplayName(), QString::fromStdString(aText));
  }
  std::optional<std::string> OpenFile(QWidget* aParent, const std::string& aFilter,
                                      const std::string& aInitialFolder) override {
    const QString file = QFileDialog::getOpenFileName(aParent, {}, QString::fromStdString(aInitialFolder),
                                                      QtFileFilter(aFilter));
    // Qt reports a cancelled dialog as an empty name, which becomes "no value" here, so a caller
    // never receives an empty path.
    if (file.isEmpty()) return std::nullopt;
    return file.toStdString();
  }
  std::optional<std::string> SaveFile(QWidget* aParent, const std::string& aFilter, const std::string& aProposedFile,
                                      const std::string& aDefaultSuffix) override {
    QFileDialog dialog(aParent, {}, QString::fromStdString(aProposedFile), QtFileFilter(aFilter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The suffix must be set before the dialog runs, because selectedFiles() applies it to a name
    // typed without one.
    dialog.setDefaultSuffix(QString::fromStdString(aDefaultSuffix));
    dialog.selectFile(QString::fromStdString(aProposedFile));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
  }
};

// Linux has no window message for the parent: nothing to tell.
class TNoParentWindow final : public IParentWindow {
 public:
  void PostShowWindow(long long /*aHandle*/, int /*aCode*/) override {}
};

IDialogs* gDialogs = nullptr;
IParentWindow* gParentWindow = nullptr;

}  // namespace

IDialogs& Dialogs() {
  // Built on the first call, even when a replacement is in force, and kept until the program ends.
  static TQtDialogs qtDialogs;
  return gDialogs ? *gDialogs : qtDialogs;
}

// FPrevious takes the old pointer before the body overwrites it. With scope B opened inside scope
// A, closing B brings A back and closing A brings back the default, so scopes must close in
// reverse order. The scope doesn't own aDialogs, which has to outlive it.
TDialogsScope::TDialogsScope(IDialogs& aDialogs) : FPrevious(gDialogs) { gDialogs = &aDialogs; }
TDialogsScope::~TDialogsScope() { gDialogs = FPrevious; }

IParentWindow& ParentWindow() {
  static TNoParentWindow none;
  return gParentWindow ? *gParentWindow : none;
}

// Nests by the same rule as TDialogsScope, on its own pointer, so the two kinds of scope can be
// mixed freely.
TParentWindowScope::TParentWindowScope(IParentWindow& aParent) : FPrevious(gParentWindow) { gParentWindow = &aParent; }
TParentWindowScope::~TParentWindowScope() { gParentWindow = FPrevious; }

}  // namespace korvant
