// The toolkit's own texts: the row by language identifier, culture and code, the fallback to
// English, the assertions on malformed input, the given texts of both rows, and Qt's German
// catalogue for the standard dialogs.
#include <QCoreApplication>

#include <string>

#include <gtest/gtest.h>

#include "app/framework/dxtexts/DevExpressLanguageHelper.h"
#include "tests/app/AppTestSupport.h"

namespace korvant {
namespace {

using THelper = TDevExpressLanguageHelper;

TEST(DxTexts, RowByIdentifierCultureAndCode) {
  // The chosen row is shared by the whole process and read back through free functions, so each
  // call below starts from the row the previous one left.
  apptest::RequireApplication();
  struct TDxCase {
    int Language;
    const char* Culture;
    const char* NoPages;
  };
  // Identifiers sharing their low ten bits share a language: 3079 and 1031 both leave 7 modulo
  // 1024, so Austrian German gets the German row. The unknown 99999 follows a German case, so its
  // fallback has to switch the row back to English, not merely leave it alone.
  for (const TDxCase& c : {TDxCase{1031, "de-de", "Es gibt keine Seiten zum Anzeigen"},
                           {2057, "en-gb", "There are no pages to display"},
                           {1045, "en-gb", "There are no pages to display"},  // no Polish row
                           {1033, "en-gb", "There are no pages to display"},  // language match
                           {3079, "de-de", "Es gibt keine Seiten zum Anzeigen"},
                           {99999, "en-gb", "There are no pages to display"}}) {
    SCOPED_TRACE(c.Language);
    THelper::SetDxResourceStringsByLCID(c.Language);
    EXPECT_EQ(DxResourceCulture(), c.Culture);
    // A text's key is its field name in the row without the leading "irs": sdxPreviewNoPages is
    // read from irssdxPreviewNoPages.
    EXPECT_EQ(DxResourceString("sdxPreviewNoPages"), c.NoPages);
  }
  // The calls alternate between the rows, so one that did nothing would show. A region without a
  // row of its own takes its language's row, and letter case does not matter.
  THelper::SetDxResourceStringsByCulture("de-AT");
  EXPECT_EQ(DxResourceCulture(), "de-de");
  THelper::SetDxResourceStringsByCulture("EN-us");
  EXPECT_EQ(DxResourceCulture(), "en-gb");
  THelper::SetDxResourceStringsByLanguageCode("DE");
  EXPECT_EQ(DxResourceCulture(), "de-de");
  THelper::SetDxResourceStringsByLanguageCode("pl");
  EXPECT_EQ(DxResourceCulture(), "en-gb");

  struct TDxBadCase {
    bool Culture;
    const char* Text;
    const char* Message;
  };
  // Malformed text throws, while a well-formed but unknown one such as "pl" falls back to English.
  // "de" is a valid code but no culture, as it lacks the region.
  for (const TDxBadCase& c : {TDxBadCase{true, "deDE", "Invalid format of lCulture"},
                              {true, "de", "Invalid format of lCulture"},
                              {true, "", "Invalid format of lCulture"},
                              {false, "deu", "Invalid format of aLanguage"},
                              {false, "d", "Invalid format of aLanguage"}}) {
    SCOPED_TRACE(c.Text);
    try {
      if (c.Culture)
        THelper::SetDxResourceStringsByCulture(c.Text);
      else
        THelper::SetDxResourceStringsByLanguageCode(c.Text);
      // Reached only when the setter returns normally; the failure is recorded and the remaining
      // cases still run.
      ADD_FAILURE() << "no assertion";
    } catch (const EDxAssertion& e) {
      EXPECT_STREQ(e.what(), c.Message);
    }
    EXPECT_EQ(DxResourceCulture(), "en-gb");  // unchanged
  }
}

TEST(DxTexts, GivenTextsOfBothRowsAndNoneEmpty) {
  // Fatal on a mismatch, because Row(1) is read next.
  ASSERT_EQ(THelper::RowCount(), 2);
  const THelper::TDxResourceStrings& en = THelper::Row(0);
  const THelper::TDxResourceStrings& de = THelper::Row(1);
  EXPECT_EQ(en.Culture, "en-gb");
  EXPECT_EQ(de.Culture, "de-de");
  struct TDxGiven {
    // A pointer to member lets one case read the same field from both rows, without selecting
    // either.
    std::string_view THelper::TDxResourceStrings::*Field;
    const char* English;
    const char* German;
  };
  using R = THelper::TDxResourceStrings;
  for (const TDxGiven& c : {TDxGiven{&R::irsdxSBAR_RIBBON_MINIMIZERIBBON, "Collapse the Ribbon", "Menüband minimieren"},
                            {&R::irsdxSBAR_RIBBONFORM_CLOSE, "Close", "Schließen"},
                            {&R::irssdxPreviewNoPages, "There are no pages to display",
                             "Es gibt keine Seiten zum Anzeigen"},
                            {&R::irssdxPDFViewerActionPrintCaption, "&Print", "Dr&ucken"},
                            {&R::irssdxPrintDialogRangeLegend, "For example: 1,3,5-12", "Zum Beispiel: 1,3,5-12"},
                            {&R::irssdxOf, "Of", "Von"},
                            {&R::irscxSMenuItemCaptionSave, "Save As\u2026", "Speichern unter\u2026"},
                            {&R::irsscxGridLast30Days, "Last 30 days", "Letzten 30 Tage"}}) {
    EXPECT_EQ(en.*c.Field, c.English);
    EXPECT_EQ(de.*c.Field, c.German);
  }
}

TEST(DxTexts, SameRowTwiceChangesNothingAndQtDialogsSpeakGerman) {
  apptest::RequireApplication();
  THelper::SetDxResourceStringsByLCID(1031);
  const std::string once = DxResourceString("dxSBAR_RIBBONFORM_CLOSE");
  const QString cancelOnce = QCoreApplication::translate("QPlatformTheme", "Cancel");
  THelper::SetDxResourceStringsByLCID(1031);
  // Before and after would also match if German had never been applied; the literal texts below
  // rule that out.
  EXPECT_EQ(DxResourceString("dxSBAR_RIBBONFORM_CLOSE"), once);
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancelOnce);
  EXPECT_EQ(once, "Schließen");
  EXPECT_EQ(cancelOnce.toStdString(), "Abbrechen");  // Qt's German catalogue
  THelper::SetDxResourceStringsByLCID(2057);
  // Qt returns the source text when no catalogue translates it, so "Cancel" shows that the German
  // one no longer applies.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), "Cancel");
  EXPECT_EQ(DxResourceString("dxSBAR_RIBBONFORM_CLOSE"), "Close");
  // An unknown key comes back as its own text.
  EXPECT_EQ(DxResourceString("noSuchText"), "noSuchText");
}

}  // namespace
}  // namespace korvant
