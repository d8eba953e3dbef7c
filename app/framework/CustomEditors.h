#pragma once
// The editor framework: every input control of the design program is bound to the parameter
// model through one editor object, keyed by the control's tag (the change tag of the parameter
// it edits). The editor installs its own handlers (focus in and out, click, change, Enter key,
// mouse wheel) through an event filter and Qt signals, and turns them into two calls: the enter
// callback and the virtual ControlChanged(tag). Silent setters write a value with the control's
// signals blocked, so refreshing a page never reports a change. A ribbon item (TBarEditItem)
// hosts one of these controls and carries the same tag, so one descendant serves both.

#include <QLineEdit>
#include <QPointer>
#include <QVariant>
#include <QWidgetAction>

#include <cstdint>
#include <functional>
#include <string>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDate;
class QDateEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

namespace korvant {

class TdmKorvant;
class TRibbonGallery;

// The tag of a control or ribbon item (a dynamic property; 0 when none was set).
std::int32_t ControlTag(const QObject* aControl);
void SetControlTag(QObject* aControl, std::int32_t aTag);

// Number format and limits of a currency edit.
struct TCurrencyProperties {
  int DecimalPlaces = 2;
  double MinValue = 0;
  double MaxValue = 0;
  bool MinApplies = false;
  bool MaxApplies = false;
  std::string EditFormat = "0.00";
  std::string DisplayFormat = "0.00";
  std::string Prefix, Suffix;
  // Called with the typed text; sets the value to keep (the framework's handler clamps).
  std::function<void(QVariant& aDisplayValue, bool& aError)> OnValidate;
};

// A numeric edit: shows the value with the edit format while focused, with prefix and suffix
// otherwise; no thousands separator; the decimal separator of the process-wide settings.
class TCurrencyEdit : public QLineEdit {
 public:
  explicit TCurrencyEdit(QWidget* aParent = nullptr);
  TCurrencyProperties& Properties() { return FProperties; }
  double Value() const { return FValue; }
  // Shows the value (no validation); emits nothing itself.
  void SetValue(double aValue);
  // Runs the validate event on the typed text and takes the result as value.
  void ValidateText();
  void UpdateText();
  // The text the edit shows for its value while focused (the edit format's).
  QString ShownEditText() const;

 protected:
  void focusInEvent(QFocusEvent* aEvent) override;
  void focusOutEvent(QFocusEvent* aEvent) override;

 private:
  TCurrencyProperties FProperties;
  double FValue = 0;
};

// A radio group: one radio item per value; the group's value is the checked item's value.
class TRadioGroup : public QWidget {
 public:
  explicit TRadioGroup(QWidget* aParent = nullptr);
  QRadioButton* AddItem(const QString& aCaption, int aValue);
  void Clear();
  int Count() const;
  QRadioButton* Item(int aIndex) const;
  // The checked item's value, -1 when none.
  int Value() const;
  void SetValue(int aValue);
  QButtonGroup* Group() const { return FGroup; }

 private:
  QButtonGroup* FGroup;
};

// A ribbon item hosting one editor control. The edit value is the control's value (number,
// text, checked state or the combo's text); the tag sits on the item and on the control.
class TBarEditItem : public QWidgetAction {
 public:
  TBarEditItem(QObject* aOwner, QWidget* aControl);
  ~TBarEditItem() override;
  QWidget* Control() const { return FControl; }
  QVariant EditValue() const;
  void SetEditValue(const QVariant& aValue);

 protected:
  QWidget* createWidget(QWidget* aParent) override;

 private:
  QPointer<QWidget> FControl;
};

// Proxies: the control itself or the ribbon item hosting it; empty for a control of another
// kind, which reads 0, false, -1 or "" and writes nothing.
struct TcxCurrencyEditProxy {
  TCurrencyEdit* CurrencyEdit = nullptr;
  TBarEditItem* BarEditItem = nullptr;
  TcxCurrencyEditProxy() = default;
  TcxCurrencyEditProxy(QObject* aComponent);  // from the control or its ribbon item
  TCurrencyProperties* ProxyProperties() const;
  std::int32_t ProxyTag() const;
  void SetProxyTag(std::int32_t aTag) const;
  double ProxyValue() const;
  void SetProxyValue(double aValue) const;
  TCurrencyEdit* Edit() const;
};

struct TcxSpinEditProxy {
  QSpinBox* SpinEdit = nullptr;
  TBarEditItem* BarEditItem = nullptr;
  TcxSpinEditProxy() = default;
  TcxSpinEditProxy(QObject* aComponent);  // from the control or its ribbon item
  std::int32_t ProxyTag() const;
  void SetProxyTag(std::int32_t aTag) const;
  QSpinBox* Edit() const;
};

struct TcxCheckBoxProxy {
  QCheckBox* CheckBox = nullptr;
  TBarEditItem* BarEditItem = nullptr;
  TcxCheckBoxProxy() = default;
  TcxCheckBoxProxy(QObject* aComponent);  // from the control or its ribbon item
  std::int32_t ProxyTag() const;
  void SetProxyTag(std::int32_t aTag) const;
  bool ProxyChecked() const;
  QCheckBox* Box() const;
};

struct TcxComboBoxProxy {
  QComboBox* ComboBox = nullptr;
  TBarEditItem* BarEditItem = nullptr;
  TcxComboBoxProxy() = default;
  TcxComboBoxProxy(QObject* aComponent);  // from the control or its ribbon item
  std::int32_t ProxyTag() const;
  void SetProxyTag(std::int32_t aTag) const;
  // For a ribbon item: the first item whose text equals the edit value exactly (case too).
  int ProxyItemIndex() const;
  void SetProxyItemIndex(int aIndex) const;
  QVariant ProxySelectedObject() const;
  QString ProxySelectedText() const;
  QComboBox* Combo() const;
};

// The image combo is a combo whose items carry a value (item data) and a description (text).
struct TcxImageComboBoxProxy : TcxComboBoxProxy {
  using TcxComboBoxProxy::TcxComboBoxProxy;
  // The first item whose value as text equals aValue (case-sensitive), -1 when none.
  int IndexOfValue(const QString& aValue) const;
};

// What the 3-D view of the connection needs of an editor for its floating in-place edits: bind
// the edit it shows over the view (Enter or Escape hides it, leaving it stores and reports like
// a page's control) and learn when the edit was left.
class IGraphicEditHost {
 public:
  virtual ~IGraphicEditHost() = default;
  virtual void InitCxCurrencyEdit_Grafik(TCurrencyEdit* aEdit, std::int32_t aTag) = 0;
  virtual void InitCxComboBox_Grafik(QComboBox* aCombo, std::int32_t aTag) = 0;
  virtual void SetOnGrafikEditExit(std::function<void(QObject*)> aHandler) = 0;
};

class TCustomEditors : public QObject, public IGraphicEditHost {
 public:
  TCustomEditors();
  ~TCustomEditors() override;

  std::function<QWidget*()> OnGetWindowHandle;
  std::function<void(QObject*)> OnEditEnter;
  std::function<void(QObject*)> OnGrafikEditExit;

  virtual void Changed() = 0;
  virtual void ControlChanged(std::int32_t aTag) = 0;
  virtual void SetNoUserAction(bool /*aValue*/) {}
  virtual QWidget* GetWindowHandle();

  // ---- set-up: a tag of 0 keeps the control's own tag ------------------------------------
  virtual TcxCurrencyEditProxy InitCxCurrencyEdit(TcxCurrencyEditProxy aProxy, std::int32_t aTag);
  virtual TcxSpinEditProxy InitCxSpinEdit(TcxSpinEditProxy aProxy, std::int32_t aTag);
  virtual TcxCheckBoxProxy InitCxCheckBox(TcxCheckBoxProxy aProxy, std::int32_t aTag);
  virtual TcxComboBoxProxy InitCxComboBox(TcxComboBoxProxy aProxy, std::int32_t aTag);
  virtual TcxImageComboBoxProxy InitCxImageComboBox(TcxImageComboBoxProxy aProxy, std::int32_t aTag);
  void InitCxCurrencyEdit_Grafik(TCurrencyEdit* aEdit, std::int32_t aTag) override;
  virtual void InitCxTextEdit(QLineEdit* aEdit, std::int32_t aTag);
  virtual void InitCxTextEdit(TBarEditItem* aItem, std::int32_t aTag);
  void InitCxMemo(QPlainTextEdit* aMemo, std::int32_t aTag);
  void InitCxDateEdit(QDateEdit* aEdit, std::int32_t aTag);
  void InitCxComboBox_Grafik(QComboBox* aCombo, std::int32_t aTag) override;
  void SetOnGrafikEditExit(std::function<void(QObject*)> aHandler) override { OnGrafikEditExit = std::move(aHandler); }
  void InitCxRadioButton(QRadioButton* aButton, std::int32_t aTag);
  // The tag also goes to the first radio item.
  void InitCxRadioGroup(TRadioGroup* aGroup, std::int32_t aTag);

  // ---- number formats ---------------------------------------------------------------------
  static void SetCurrencyProperties(TCurrencyProperties& aProperties, int aDecimals, double aMin, double aMax,
                                    const std::string& aSuffix, bool aMinApplies, bool aMaxApplies,
                                    const std::string& aPrefix = {});
  static void SetIntegerProperties(TCurrencyProperties& aProperties, int aMin, int aMax, bool aMinApplies,
                                   bool aMaxApplies, const std::string& aSuffix = {}, const std::string& aPrefix = {});

  // ---- silent setters: no change handler runs, also when setting fails ----------------------
  static void SilentCheck_Box(QCheckBox* aBox, bool aChecked);
  static void SilentCheck_Box(const TcxCheckBoxProxy& aProxy, bool aChecked);
  static void SilentCheck_Radio(QRadioButton* aButton, bool aChecked);
  static void SilentSetItemIndex_Combo(QComboBox* aCombo, int aIndex);
  static void SilentSetItemIndex_Combo(const TcxComboBoxProxy& aProxy, int aIndex);
  static void SilentSetItemIndex_ImageCombo(const TcxImageComboBoxProxy& aProxy, int aIndex);
  static void SilentSetSelectedGroupItem_Gallery(TRibbonGallery& aGallery, QAction* aItem);
  static void SilentSetDate(QDateEdit* aEdit, const QDate& aDate);
  static void SilentSetRadioGroup(TRadioGroup* aGroup, int aValue);
  static void SilentSetText(QLineEdit* aEdit, const QString& aText);
  static void SilentSetValue(const TcxCurrencyEditProxy& aProxy, double aValue);
  static bool IsValidDate(const QDateEdit* aEdit);

  // Selects with the change handler attached, so it runs even for the index already selected.
  void SetItemIndex_NoUserAction(const TcxComboBoxProxy& aProxy, int aIndex);
  void SetSelectedGroupItem_NoUserAction(TRibbonGallery& aGallery, QAction* aItem);

  // The framework's validation: the text parsed with the process-wide number settings (0 when
  // it does not parse), clamped to the limits that apply; never an error.
  static void CurrencyEditValidate(const TCurrencyProperties& aProperties, QVariant& aDisplayValue, bool& aError);

 protected:
  // Default handlers; descendants override the change handlers to store values.
  virtual void EditEnter(QObject* aSender);
  // Opens the date edit's drop-down calendar, then reports the entry as EditEnter does.
  virtual void DateEditEnter(QObject* aSender);
  virtual void CurrencyEditExit(QObject* aSender);
  virtual void TextEditExit(QObject* aSender);
  virtual void MemoExit(QObject* aSender);
  virtual void DateEditChange(QObject* aSender);
  virtual void SpinEditChange(QObject* aSender);
  virtual void ComboBoxChange(QObject* aSender);
  virtual void CxCheckBoxClick(QObject* aSender);
  virtual void CxRadioButtonClick(QObject* aSender);
  virtual void RadioGroupValueChanged(TRadioGroup* aGroup);

  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  enum class TKind { Currency, CurrencyGrafik, Spin, Text, Memo, Date, Combo, ComboGrafik, Check, Radio };
  void Bind(QWidget* aControl, TKind aKind);
  // The tag (unless 0) and the handlers of aKind.
  void BindTagged(QWidget* aControl, std::int32_t aTag, TKind aKind);
  // Runs a handler where no exception leaves the event.
  void Guarded(const std::function<void()>& aHandler);
  bool FIsFocusChanged = false;
};

class TKorvantEditor : public TCustomEditors {
 public:
  explicit TKorvantEditor(TdmKorvant& aDm);
  void ControlChanged(std::int32_t aTag) override { FCurrentTag = aTag; }
  void Changed() override;
  // The combo's items are emptied after binding; the page fills them afterwards.
  TcxComboBoxProxy InitCxComboBox(TcxComboBoxProxy aProxy, std::int32_t aTag) override;
  virtual void OnRibbonGalleryItemClick(TRibbonGallery& aGallery, QAction* aItem);
  std::int32_t CurrentTag() const { return FCurrentTag; }
  TdmKorvant& Dm() const { return FDm; }

 private:
  TdmKorvant& FDm;
  std::int32_t FCurrentTag = 0;
};

}  // namespace korvant
