// Guards the catalogue reader: a failed base load reports false with its cause and never
// reaches the anchors; a failed anchor load ends in "Fehler beim Laden der DübelDB: ..." with
// the first failure's message; hidden anchors, observers, range restriction and reloads.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CatalogTestSupport.h"
#include "SampleMappers.h"
#include "catalog/DuebelDBDuebelMapper.EN1992_4Mechanical.h"
#include "catalog/DuebelDBReaders.h"
#include "core/KorvantAssert.h"

#ifdef KORVANT_SAMPLE_DB

namespace korvant {
namespace {


// Writes "name:count" for every notification.
class TRecordingObserver : public IDuebelDBObserver {
 public:
  // The log is held by reference, so one vector can collect the notifications of several observers
  // and show their order. It must exist whenever a load may notify.
  TRecordingObserver(std::vector<std::string>& aLog, std::string aName) : FLog(aLog), FName(std::move(aName)) {}
  void DuebelDBLoaded(const IDuebelList& aDuebelList) override {
    // A null list is written as -1, which keeps it apart from a loaded but empty list, written as
    // 0.
    FLog.push_back(FName + ":" + std::to_string(aDuebelList ? aDuebelList->Count() : -1));
  }

 private:
  std::vector<std::string>& FLog;
  std::string FName;
};

// The design program's reader on a patched sample.
struct TReaderOnPatch {
  // Members are built in the order of their declaration: the patched file must exist before the
  // connection opens its path, and the reader needs the connection. Destruction runs the other way
  // round.
  explicit TReaderOnPatch(const std::string& aPatch)
      : Catalogue(aPatch), Connection(Catalogue.Path()), Reader(Connection, "Column", kMapperClasses, false) {}
  TPatchedCatalogue Catalogue;
  TDBConnection Connection;
  TDuebelDBReader Reader;
};

TEST(ReaderLoad, FailedBaseTablesReportFalseWithTheirCause) {
  struct Case {
    const char* patch;
    const char* cause;
  } cases[] = {
      {"DROP TABLE Artikel_Familie;", "Artikel_Familie"},
      {"UPDATE Gruppe SET Familie_ID = 17 WHERE ID = 1;", "DB Error - unknown Family (17)"},
      {"UPDATE Zubehoertyp SET Name = 'zatFoo' WHERE Value = 12;", "Enumeration comparison Error"},
      {"UPDATE Material SET Value = 24 WHERE ID = 1;", "outside the range 0 to 23"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.patch);
    // Each case gets its own patched catalogue, so no patch carries over into the next case.
    TReaderOnPatch r(c.patch);
    std::vector<std::string> log;
    r.Reader.RegisterObserver(std::make_shared<TRecordingObserver>(log, "a"));
    EXPECT_FALSE(r.Reader.LoadFromSQLiteDB());
    EXPECT_NE(r.Reader.LastError().find(c.cause), std::string::npos) << r.Reader.LastError();
    // After a failed base load the list is null, not merely empty.
    EXPECT_FALSE(r.Reader.AllDuebelList());
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(r.Connection.Connected());
  }
}

// The anchor stage reports failure by an exception, unlike the base stage, which returns false and
// keeps its cause in LastError.
TEST(ReaderLoad, FailedAnchorLoadEndsWithTheFirstFailure) {
  const std::string prefix = "Fehler beim Laden der DübelDB: ";
  struct Case {
    const char* patch;
    const char* cause;
  } cases[] = {
      // The cracked M27 bolt 114 loses its uncracked twin.
      {"DELETE FROM Duebel WHERE ID = 104;", "Partnerduebel for KORVANT HB not assigned"},
      {"UPDATE Montageart SET Name = 'maFoo' WHERE Value = 0;", "Enumeration comparison Error"},
      {"ALTER TABLE Duebel DROP COLUMN IsKlemmung;", "IsKlemmung"},
      // The fatigue table is optional only for a catalogue without fatigue-rated anchors.
      {"DROP TABLE DynamicEN1992_4;", "DübelpropertyMapper TDynamicEN1992_4Mapper not registered"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.patch);
    TReaderOnPatch r(c.patch);
    // The base tables must load first, otherwise the case would fail before it reaches the anchor
    // stage it is about.
    ASSERT_TRUE(r.Reader.LoadBaseTables()) << r.Reader.LastError();
    try {
      r.Reader.LoadAnchorTables(nullptr);
      ADD_FAILURE() << "the anchor load did not fail";
    } catch (const EAssertionFailed& e) {
      // With start position 0, rfind can match only at the beginning, so the result is 0 when the
      // message starts with the prefix and npos otherwise.
      EXPECT_EQ(e.Message().rfind(prefix, 0), 0u) << e.Message();
      EXPECT_NE(e.Message().find(c.cause), std::string::npos) << e.Message();
    }
    EXPECT_FALSE(r.Reader.AllDuebelList());
    EXPECT_FALSE(r.Connection.Connected());
  }
}

TEST(ReaderLoad, OptionalTablesMissingStillLoad) {
  // IsDynamic is cleared together with the dropped fatigue table, because an anchor still rated
  // for fatigue would end the load for lack of its mapper.
  TReaderOnPatch r(
      "DROP TABLE DuebelGuid; DROP TABLE DynamicEN1992_4; UPDATE Duebel SET IsDynamic = 0;"
      "DROP TABLE AnschlussgewindeDurchmesser; DROP TABLE Duebel_Bohrverfahren_Reinigung;"
      "DROP TABLE ZubehoerArtikel_ZubehoerArtikel; DROP TABLE Ankerstange_Produktpalette;");
  ASSERT_TRUE(r.Reader.LoadFromSQLiteDB()) << r.Reader.LastError();
  EXPECT_EQ(r.Reader.AllDuebelList()->Count(), 34);
}

// The Visible column works inversely: 1 hides an anchor, while NULL leaves it in the list. Hiding
// the IDs from 200 up leaves 14 of the 34 anchors.
TEST(ReaderLoad, HiddenAnchorsAreDroppedAndObserversStillTold) {
  struct Case {
    const char* patch;
    int visible;
  } cases[] = {
      {"UPDATE Duebel SET Visible = 1;", 0},
      {"UPDATE Duebel SET Visible = 1 WHERE ID >= 200;", 14},
      {"UPDATE Duebel SET Visible = NULL;", 34},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.patch);
    TReaderOnPatch r(c.patch);
    std::vector<std::string> log;
    r.Reader.RegisterObserver(std::make_shared<TRecordingObserver>(log, "a"));
    ASSERT_TRUE(r.Reader.LoadFromSQLiteDB()) << r.Reader.LastError();
    // Even with every anchor hidden the list exists, so the observer logs "a:0" and not "a:-1".
    ASSERT_TRUE(r.Reader.AllDuebelList());
    EXPECT_EQ(r.Reader.AllDuebelList()->Count(), c.visible);
    EXPECT_EQ(log, std::vector<std::string>{"a:" + std::to_string(c.visible)});
  }
}

TEST(ReaderLoad, ObserversAreToldInRegistrationOrder) {
  TReaderOnPatch r("");
  std::vector<std::string> log;
  const auto first = std::make_shared<TRecordingObserver>(log, "first");
  const auto second = std::make_shared<TRecordingObserver>(log, "second");
  // This observer writes to the same log but is never registered, so a notification to it would
  // show up there.
  const auto stranger = std::make_shared<TRecordingObserver>(log, "stranger");
  r.Reader.RegisterObserver(first);
  r.Reader.RegisterObserver(second);
  ASSERT_TRUE(r.Reader.LoadFromSQLiteDB()) << r.Reader.LastError();
  EXPECT_EQ(log, (std::vector<std::string>{"first:34", "second:34"}));

  EXPECT_TRUE(r.Reader.UnregisterObserver(first));
  EXPECT_FALSE(r.Reader.UnregisterObserver(stranger));
  log.clear();
  // Loading the anchors again on the base tables already read is enough to notify the remaining
  // observer.
  ASSERT_TRUE(r.Reader.LoadAnchorTables(nullptr));
  EXPECT_EQ(log, std::vector<std::string>{"second:34"});
}

TEST(ReaderLoad, EuropeanListIsNewOnEveryCall) {
  TReaderOnPatch r("");
  // Before the first load the call returns an empty list, so callers need no null check at this
  // point.
  EXPECT_EQ(r.Reader.AllDuebelListEU()->Count(), 0);
  ASSERT_TRUE(r.Reader.LoadFromSQLiteDB()) << r.Reader.LastError();
  const IDuebelEUList one = r.Reader.AllDuebelListEU();
  const IDuebelEUList two = r.Reader.AllDuebelListEU();
  // The two lists are separate objects, yet their entries compare equal position by position.
  EXPECT_NE(one.get(), two.get());
  ASSERT_EQ(one->Count(), two->Count());
  for (int i = 0; i < one->Count(); ++i) EXPECT_EQ((*one)[i], (*two)[i]);
}

TEST(ReaderLoad, ProductRangeRestrictsTheAnchors) {
  // Without the bonded family's row for range 2, only the headed bolts and the anchor bars
  // are in range 2.
  TReaderOnPatch r("DELETE FROM Familie_Produktpalette WHERE Familie_ID = 2 AND Produktpalette_ID = 2;");
  ASSERT_TRUE(r.Reader.LoadBaseTables()) << r.Reader.LastError();
  // The range object comes from the base tables, so it can be looked up only after they are
  // loaded.
  TProduktpalette* export_ = r.Reader.Produktpaletten()->GetByID(2);
  ASSERT_NE(export_, nullptr);
  struct Case {
    TProduktpalette* range;
    int anchors;
  } cases[] = {{export_, 24}, {nullptr, 34}};
  // The unrestricted load runs second to show that the restriction does not persist: 24 anchors
  // first, then all 34 again.
  for (const Case& c : cases) {
    ASSERT_TRUE(r.Reader.LoadAnchorTables(c.range));
    EXPECT_EQ(r.Reader.AllDuebelList()->Count(), c.anchors);
  }
}

TEST(ReaderLoad, ReloadsKeepGroupsFreeOfOldAnchors) {
  TReaderOnPatch r("");
  ASSERT_TRUE(r.Reader.LoadFromSQLiteDB()) << r.Reader.LastError();
  ASSERT_TRUE(r.Reader.LoadAnchorTables(nullptr));
  // Two anchor loads have run by now. If the second had added to the group without clearing it,
  // the count would be 28 instead of 14.
  EXPECT_EQ(r.Reader.Gruppen()->GetByID(1)->Duebel()->Count(), 14);
  // The base tables again: the anchors that point into them go first.
  ASSERT_TRUE(r.Reader.LoadFromSQLiteDB()) << r.Reader.LastError();
  EXPECT_EQ(r.Reader.Gruppen()->GetByID(1)->Duebel()->Count(), 14);
  EXPECT_EQ(r.Reader.AllDuebelList()->Count(), 34);
}

}  // namespace
}  // namespace korvant

#endif  // KORVANT_SAMPLE_DB
