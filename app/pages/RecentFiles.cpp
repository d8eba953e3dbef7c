/*
 * Keeps the recently used files and their folders and shows them as two columns of clickable rows.
 * TRecentFiles holds both lists, newest first, and reads and writes them as one file; the page
 * loads it once in its constructor. AddRecentFile updates the lists, saves them and rebuilds the
 * rows, while a click on a pin or on a vanished entry changes the lists and rebuilds. The rows
 * hold plain pointers to entries owned by the lists, so a change to the lists must be followed by
 * Rebuild.
 */
#include "app/pages/RecentFiles.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <sstream>

#include "app/framework/ResText.h"
#include "persist/KorvantUtils.h"
#include "persist/PersistFile.h"
#include "persist/xPersistence.h"

namespace korvant {

namespace fs = std::filesystem;

namespace {

constexpr int cRecentRowHeight = 36;
constexpr int cPinWidth = 32;

// Loading and saving share these options, so that what is written can be read back in the same
// form.
constexpr TPersistInstanceOptions cRecentOptions{pidFields, pinIncludedNestedInstances, picNeverCreate,
                                                 pitSaveTypeInObjectList};

using TRecentEntries = std::vector<std::unique_ptr<TRecentFile>>;

// The folder of a file: the path up to and including the last '/'.
std::string FolderOf(const std::string& aFileName) {
  // "/a/b/plan.x" gives "/a/b/". A name without a slash gives an empty folder.
  const std::size_t slash = aFileName.rfind('/');
  return slash == std::string::npos ? std::string() : aFileName.substr(0, slash + 1);
}

// Puts a path at the front of a list. A path already present is moved, not added again, so its
// entry keeps its pin. Otherwise unpinned entries are dropped from the end until there is room:
// with 15 entries and a limit of 15 the last unpinned one goes, and the new one makes 15 again.
void AddToList(TRecentEntries& aList, const std::string& aPath, int aMaxItems) {
  const auto same = std::find_if(aList.begin(), aList.end(), [&](const auto& e) { return e->fFileName == aPath; });
  if (same != aList.end()) {
    // Brings the match to the front and shifts those before it back by one: [A, B, C] with C
    // becomes [C, A, B]. Only the owning pointers move, so the entries keep their addresses.
    std::rotate(aList.begin(), same, same + 1);
    return;
  }
  // Pinned entries are never evicted, so a list of nearly all pinned entries may grow.
  for (std::size_t i = aList.size(); i-- > 0 && static_cast<int>(aList.size()) >= aMaxItems;)
    if (!aList[i]->fSticky) aList.erase(aList.begin() + static_cast<std::ptrdiff_t>(i));
  aList.insert(aList.begin(), std::make_unique<TRecentFile>(aPath));
}

// Pin images: an outlined pin head when free, a filled one when pinned.
QIcon PinIcon(bool aPinned) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(60, 60, 60), 1.5));
  painter.setBrush(aPinned ? QBrush(QColor(40, 90, 160)) : Qt::NoBrush);
  painter.drawEllipse(QRectF(4, 1.5, 8, 8));
  painter.drawLine(QPointF(8, 9.5), QPointF(8, 15));
  return QIcon(pixmap);
}

}  // namespace

void TRecentFiles::AddRecentFile(const std::string& aFileName) {
  AddToList(fFiles->FItems, aFileName, fMaxItems);
  AddToList(fFolders->FItems, FolderOf(aFileName), fMaxItems);
}

// Finds the entry by address, so it may belong to either list, and the list that does not hold it
// is left unchanged.
void TRecentFiles::MoveToTop(const TRecentFile* aEntry) {
  for (TRecentEntries* list : {&fFiles->FItems, &fFolders->FItems}) {
    const auto it = std::find_if(list->begin(), list->end(), [&](const auto& e) { return e.get() == aEntry; });
    if (it != list->end()) std::rotate(list->begin(), it, it + 1);
  }
}

// Destroys the entry; the caller's pointer must not be used afterwards.
void TRecentFiles::Remove(const TRecentFile* aEntry) {
  for (TRecentEntries* list : {&fFiles->FItems, &fFolders->FItems})
    std::erase_if(*list, [&](const auto& e) { return e.get() == aEntry; });
}

void TRecentFiles::Clear() {
  fFiles->FItems.clear();
  fFolders->FItems.clear();
}

void TRecentFiles::LoadFromFile(const fs::path& aFile) {
  Clear();
  // Kept because reading may replace fMaxItems. A value below 1 would let the page show no rows at
  // all, so the old limit is put back at the end.
  const int maxItems = fMaxItems;
  try {
    xPersistence::TPersistUtils::Object_LoadFromFile(aFile, ObjectRefOf(*this), cRecentOptions, xPersistence::pibObject);
  } catch (...) {
    // A damaged file gives what was read; the page shows no message.
  }
  // These repairs run after a failed read as well as a good one. Both lists must exist and hold no
  // null entries, because the other methods use them without a check.
  if (!fFiles) fFiles = std::make_unique<TRecentFileList>();
  if (!fFolders) fFolders = std::make_unique<TRecentFileList>();
  for (TRecentEntries* list : {&fFiles->FItems, &fFolders->FItems})
    std::erase_if(*list, [](const auto& e) { return !e || e->fFileName.empty(); });
  if (fMaxItems < 1) fMaxItems = maxItems;
}

void TRecentFiles::SaveToFile(const fs::path& aFile) const {
  try {
    // The whole text is built in memory first, so an error while it is being produced comes before
    // the file is touched.
    std::ostringstream json;
    xPersistence::TPersistUtils::Object_SaveToStream(ObjectRefOf(const_cast<TRecentFiles&>(*this)), &json, cRecentOptions,
                                                     TPersistSaveOptions{pscUncompressed, psoPrettyPrint},
                                                     xPersistence::pibObject);
    SaveBytesToFileAtomic(aFile, json.str());
  } catch (...) {
    // The list is a convenience: a failing write keeps the old file and says nothing.
  }
}

fs::path RecentFilesPath() { return fs::path(TKorvantUtils::AppDataPath()) / "Column" / "recent.files"; }

// Appends spaces to the narrower text until it is at least as wide as the other. With widths of 40
// and 100 pixels and a space of 4, that takes 15 spaces. Equal widths need none, and the order of
// the pair stays title, then folder.
std::pair<QString, QString> PadToEqualWidth(const QFont& aFont, QString aTitle, QString aFolder) {
  const QFontMetrics metrics(aFont);
  const int title = metrics.horizontalAdvance(aTitle);
  const int folder = metrics.horizontalAdvance(aFolder);
  QString& shorter = title < folder ? aTitle : aFolder;
  const int target = std::max(title, folder);
  while (metrics.horizontalAdvance(shorter) < target) shorter += ' ';
  return {aTitle, aFolder};
}

// ---- the page -------------------------------------------------------------------------------

TfrmKorvantRecent::TfrmKorvantRecent(TPathProc aLoadFileProc, TPathProc aOpenPathProc)
    : FRecentFiles(std::make_unique<TRecentFiles>(15)),
      FLoadFileProc(std::move(aLoadFileProc)),
      FOpenPathProc(std::move(aOpenPathProc)) {
  setObjectName("frmKorvantRecent");
  auto* columns = new QHBoxLayout;
  lgMain()->addLayout(columns);
  // Builds a heading, a line and an empty list widget, and stores the label and the list in the
  // members passed by reference. The list gets its own box layout here, which BuildList later
  // relies on, and the stretch below it keeps the rows at the top.
  auto makeColumn = [&](QLabel*& aLabel, QWidget*& aList, const char* aName) {
    auto* column = new QVBoxLayout;
    aLabel = new QLabel(lcMain());
    QFont bold = aLabel->font();
    bold.setBold(true);
    aLabel->setFont(bold);
    auto* separator = new QFrame(lcMain());
    separator->setFrameShape(QFrame::HLine);
    aList = new QWidget(lcMain());
    aList->setObjectName(aName);
    auto* rows = new QVBoxLayout(aList);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    column->addWidget(aLabel);
    column->addWidget(separator);
    column->addWidget(aList);
    column->addStretch(1);
    return column;
  };
  columns->addLayout(makeColumn(lblFiles, lgFilesList, "lgFilesList"), 1);
  auto* sepMain = new QFrame(lcMain());
  sepMain->setFrameShape(QFrame::VLine);
  columns->addWidget(sepMain);
  columns->addLayout(makeColumn(lblFolders, lgFoldersList, "lgFoldersList"), 1);
  // Comes after both columns exist, since Rebuild fills the list widgets made above.
  FRecentFiles->LoadFromFile(RecentFilesPath());
  Rebuild();
}

TfrmKorvantRecent::~TfrmKorvantRecent() = default;

void TfrmKorvantRecent::AddRecentFile(const std::string& aFileName) {
  FRecentFiles->AddRecentFile(aFileName);
  FRecentFiles->SaveToFile(RecentFilesPath());
  Rebuild();
}

// Only the two headings depend on the language; the rows show paths.
void TfrmKorvantRecent::LoadResStrings() {
  lblFiles->setText(QString::fromStdString(ResText("TResCommon.RecentProjects")));
  lblFolders->setText(QString::fromStdString(ResText("TResCommon.RecentPlaces")));
}

void TfrmKorvantRecent::Rebuild() {
  BuildList(lgFilesList, FRecentFiles->Files(), false, FFileRows, FFilesSeparator);
  BuildList(lgFoldersList, FRecentFiles->Folders(), true, FFolderRows, FFoldersSeparator);
}

void TfrmKorvantRecent::BuildList(QWidget* aList, const std::vector<std::unique_ptr<TRecentFile>>& aEntries,
                                  bool aFolder, std::vector<TRow>& aRows, bool& aSeparator) {
  // The cast holds because the constructor gave each list widget a QVBoxLayout.
  auto* layout = static_cast<QVBoxLayout*>(aList->layout());
  aList->setUpdatesEnabled(false);
  // The rows go later: a click on one of their buttons may be what rebuilds the list.
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      // Hidden at once, because the widget itself lives on until control returns to the event
      // loop. The layout item belongs to this loop once taken and is deleted directly.
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
  aRows.clear();
  aSeparator = false;
  // The limit applies to pinned and unpinned rows separately, so a list can show up to twice as
  // many rows.
  const int limit = FRecentFiles->MaxItems();
  int pinned = 0;
  for (const auto& entry : aEntries)
    if (entry->fSticky && pinned < limit) {
      aRows.push_back(AddRow(layout, *entry, aFolder));
      ++pinned;
    }
  // Draws the line when pinned rows were added and entries are left over: 3 pinned of 8 entries
  // get one, 8 pinned of 8 do not.
  if (pinned > 0 && static_cast<int>(aEntries.size()) > pinned) {
    auto* separator = new QFrame(aList);
    separator->setObjectName("separator");
    separator->setFrameShape(QFrame::HLine);
    layout->addWidget(separator);
    aSeparator = true;
  }
  int unpinned = 0;
  for (const auto& entry : aEntries)
    if (!entry->fSticky && unpinned < limit) {
      aRows.push_back(AddRow(layout, *entry, aFolder));
      ++unpinned;
    }
  aList->setUpdatesEnabled(true);
}

TfrmKorvantRecent::TRow TfrmKorvantRecent::AddRow(QVBoxLayout* aLayout, const TRecentFile& aEntry, bool aFolder) {
  auto* row = new QWidget(aLayout->parentWidget());
  row->setFixedHeight(cRecentRowHeight);
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  auto* entry = new QToolButton(row);
  entry->setAutoRaise(true);
  entry->setFocusPolicy(Qt::NoFocus);
  entry->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  entry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  entry->setStyleSheet("QToolButton { text-align: left; padding-left: 2px; }");
  entry->setIcon(style()->standardIcon(aFolder ? QStyle::SP_DirIcon : QStyle::SP_FileIcon));
  // A folder entry ends in '/': its title is the last folder's name, its second line the rest.
  std::string path = aEntry.fFileName;
  // Without this the file name part of a path ending in '/' would be empty. "/home/plans/" is cut
  // to "/home/plans" and shows "plans" above "/home"; a lone "/" is kept.
  if (aFolder && path.size() > 1 && path.back() == '/') path.pop_back();
  const fs::path shown(path);
  const auto [title, folder] = PadToEqualWidth(entry->font(), QString::fromStdString(shown.filename().string()),
                                               QString::fromStdString(shown.parent_path().string()));
  entry->setText(title + "\n" + folder);
  auto* pin = new QToolButton(row);
  pin->setAutoRaise(true);
  pin->setFocusPolicy(Qt::NoFocus);
  pin->setFixedWidth(cPinWidth);
  pin->setIcon(PinIcon(aEntry.fSticky));
  line->addWidget(entry, 1);
  line->addWidget(pin, 0, Qt::AlignRight);
  aLayout->addWidget(row);
  // The handlers keep the entry's address, which stays valid while the entry is moved within its
  // list and ends when it is removed.
  const TRecentFile* file = &aEntry;
  QObject::connect(entry, &QToolButton::clicked, this, [this, file, aFolder] { EntryClick(file, aFolder); });
  QObject::connect(pin, &QToolButton::clicked, this, [this, file] { PinClick(file); });
  return {row, entry, pin, file};
}

void TfrmKorvantRecent::EntryClick(const TRecentFile* aEntry, bool aFolder) {
  // Copied, because the procedure called below may change the lists and with them the entry.
  const std::string path = aEntry->fFileName;
  std::error_code error;
  // With the error code these calls do not throw; they return false on an error, so a path that
  // cannot be examined counts as absent and its row is removed.
  const bool present = aFolder ? fs::is_directory(path, error) : fs::is_regular_file(path, error);
  if (!present) {
    FRecentFiles->Remove(aEntry);
    Rebuild();
    return;
  }
  if (aFolder) {
    if (FOpenPathProc) FOpenPathProc(path);
  } else if (FLoadFileProc) {
    FLoadFileProc(path);
  }
}

// Toggles the pin and moves the entry to the front, so it leads its new group: pinning C in [A
// pinned, B, C] shows C, A, the line and then B. The loop looks up the owning pointer because
// aEntry itself is const.
void TfrmKorvantRecent::PinClick(const TRecentFile* aEntry) {
  for (const auto* list : {&FRecentFiles->Files(), &FRecentFiles->Folders()})
    for (const auto& entry : *list)
      if (entry.get() == aEntry) entry->fSticky = !entry->fSticky;
  FRecentFiles->MoveToTop(aEntry);
  Rebuild();
}

}  // namespace korvant
