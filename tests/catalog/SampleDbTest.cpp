// The generated sample catalogue Common/KORVANT.db: file integrity, lookup tables,
// references, pictures and the plausibility of the anchor and column-shoe data.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catalog/CalcFormula.h"
#include "catalog/CustomDuebel.h"
#include "core/EnumNames.h"

#ifdef KORVANT_SAMPLE_DB

namespace {

// SQLite refuses to close a connection that still has open statements, so every statement must be
// finalized before this runs. The helpers and tests hold theirs in local variables, which are gone
// by the end of the suite.
struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;

// Finalizing also ends the read that a partly stepped statement holds open, as in Int, which stops
// after the first row.
struct StmtFinalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Holds one read-only connection for the whole suite. The tests ask for values with Int or for
// offending rows with ExpectNoRows, and both build on Prepare, so a query that does not compile is
// reported with its SQL text.
class SampleDb : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sqlite3* raw = nullptr;
    // Opening read-only makes a missing file an error. The default mode would create an empty
    // database, and the tests would then complain about missing tables instead.
    const int rc = sqlite3_open_v2(KORVANT_SAMPLE_DB, &raw, SQLITE_OPEN_READONLY, nullptr);
    // The handle is taken over before the result is checked, because SQLite usually returns one
    // even when opening fails. It must still be closed, and it carries the error message.
    db_.reset(raw);
    ASSERT_EQ(rc, SQLITE_OK) << KORVANT_SAMPLE_DB << ": " << sqlite3_errmsg(raw);
  }
  // Closes the connection once the last test of the suite is done, rather than when static objects
  // are destroyed at program end.
  static void TearDownTestSuite() { db_.reset(); }

  // Returns a null pointer when the SQL does not compile, after recording the failure, so callers
  // must test the result before stepping it.
  static StmtPtr Prepare(const std::string& sql) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db_.get(), sql.c_str(), -1, &raw, nullptr);
    // A fatal assertion would need a function returning void, so the failure is recorded without
    // leaving the function.
    EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << sqlite3_errmsg(db_.get());
    return StmtPtr(raw);
  }

  // Every row of a query as texts (NULL as "NULL").
  static std::vector<std::vector<std::string>> Rows(const std::string& sql) {
    std::vector<std::vector<std::string>> rows;
    StmtPtr stmt = Prepare(sql);
    // An empty result would look like success to ExpectNoRows. The failure already recorded in
    // Prepare is what turns the test red for a broken query.
    if (!stmt) return rows;
    while (sqlite3_step(stmt.get()) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int i = 0; i < sqlite3_column_count(stmt.get()); ++i) {
        // The text belongs to the statement and is valid only until the next step or conversion,
        // so it is copied into the row at once.
        const auto* text = sqlite3_column_text(stmt.get(), i);
        row.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }

  // Reads the first column of the first row. A NULL there comes back as 0, so min or max over an
  // empty table gives 0 and has to be paired with a count.
  static int64_t Int(const std::string& sql) {
    StmtPtr stmt = Prepare(sql);
    if (!stmt || sqlite3_step(stmt.get()) != SQLITE_ROW) {
      // The test goes on after this with -1, a value that no row count can equal.
      ADD_FAILURE() << "no row: " << sql;
      return -1;
    }
    return sqlite3_column_int64(stmt.get(), 0);
  }

  // Fails with the first offending rows when the query returns any.
  static void ExpectNoRows(const std::string& what, const std::string& sql) {
    // The limit is appended to the text, so a query passed in must not end in a semicolon or have
    // a LIMIT of its own. A trailing GROUP BY or HAVING is fine.
    const auto rows = Rows(sql + " LIMIT 5");
    std::string shown;
    for (const auto& row : rows) {
      shown += "\n  ";
      for (const auto& cell : row) shown += cell + " | ";
    }
    EXPECT_TRUE(rows.empty()) << what << shown;
  }

  static DbPtr db_;
};

// A static member that is not inline needs this one definition outside the class. It stays null
// until SetUpTestSuite fills it.
DbPtr SampleDb::db_;

TEST_F(SampleDb, FileIsIntact) {
  const auto rows = Rows("PRAGMA integrity_check");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], "ok");
}

// Many later checks pass when a query finds no offending row, which an empty table would satisfy
// as well. Requiring rows here keeps those checks meaningful.
TEST_F(SampleDb, MainTablesHoldRows) {
  for (const char* table :
       {"Programm", "Produktpalette", "Land", "Sprachfamilie", "Land_Sprachfamilie", "Einheit", "Bild",
        "DokumentNummer", "Dokument", "Profil", "Familie", "Gruppe", "Artikel", "DuebelArtikel",
        "ZubehoerArtikel", "SchraubenArtikel", "MoertelArtikel", "MoertelFamilie", "DuebelKopfform",
        "Ankerstange", "AnkerstangeDurchmesser", "BaseMaterial", "BaseMaterial_Strength", "Duebel",
        "DuebelEN1992_4Mechanical", "Brandbeanspruchung", "SeismikEN1992_4Mechanical", "CustomEUSeismik",
        "DynamicEN1992_4", "TemperaturbereichEN1992_4Mechanical", "Duebel_Bohrverfahren_Reinigung",
        "AnschlussgewindeDurchmesser", "DuebelGuid", "ColumnShoe", "ColumnShoeFire"}) {
    EXPECT_GT(Int(std::string("SELECT count(*) FROM \"") + table + "\""), 0) << table;
  }
}

// Lookup tables hold the members 0 .. n-1 once each, with the enumeration's member names.
TEST_F(SampleDb, LookupTablesMirrorTheEnumerations) {
  // Describes one lookup table: where its ordinals and names are stored, how many members it must
  // have, and one member whose name is compared as a sample.
  struct Lookup {
    const char* table;
    // The column names are given for each table because they differ: StrengthClass and
    // MaterialType put their own name in front of Value and Name.
    const char* value;
    const char* name;
    int members;
    // The sample is often the last ordinal, where an inserted or dropped member shows as a shifted
    // name.
    int probeOrdinal;
    const char* probeName;
  };
  const Lookup lookups[] = {
      {"Profiltyp", "Value", "Name", 28, 2, "ptHEA"},
      {"Zubehoertyp", "Value", "Name", 26, 12, "zatNone"},
      {"MoertelArtikelTyp", "Value", "Name", 2, 1, "matPatrone"},
      {"StrengthClass", "StrengthClassValue", "StrengthClassName", 97, 96, "M80"},
      {"MaterialType", "MaterialTypeValue", "MaterialTypeName", 15, 1, "mmt_ConcreteNormalCr"},
      {"BildTyp", "Value", "Name", 7, 6, "btMontageAac"},
      {"DokumentTyp", "Value", "Name", 21, 20, "dtBewertungHBV"},
      {"Einheit", "Value", "Name", 4, 0, "et1"},
      {"Krafteinleitung", "Value", "Name", 6, 5, "Kopfbolzen"},
      {"WasherUsageType", "Value", "Name", 3, 2, "Erforderlich"},
      {"DuebelKopfformTyp", "Value", "Name", 12, 11, "hv_I"},
      {"Montageart", "Value", "Name", 3, 2, "maAuto"},
      {"Material", "Value", "Name", 24, 5, "matBSt"},
      {"Festigkeitsklasse", "Value", "Name", 33, 17, "fkt500"},
      {"VerankerungsgrundMaterial", "Value", "Name", 6, 5, "PorenbetonBewehrt"},
      {"VerankerungsgrundTyp", "Value", "Name", 4, 1, "Gerissen"},
      {"Bohrverfahren", "Value", "Name", 9, 8, "bvtKernbohren"},
      {"Reinigungstyp", "Value", "Name", 4, 2, "rtNone"},
      {"Feuerwiderstand", "Value", "Name", 7, 4, "feuR120"},
      {"ArtikelTyp", "Value", "Name", 4, 3, "atMoertelartikel"},
  };
  for (const auto& l : lookups) {
    const std::string from = std::string(" FROM ") + l.table;
    // Together the four checks prove that whole-number ordinals are exactly 0 to n-1. With 4
    // members, the values 0, 1, 1, 3 have the right row count, minimum and maximum, but only 3
    // distinct values. The values 0, 1, 2, 4 pass both counts and fail the maximum of 3.
    EXPECT_EQ(Int(std::string("SELECT count(DISTINCT ") + l.value + ")" + from), l.members) << l.table;
    EXPECT_EQ(Int("SELECT count(*)" + from), l.members) << l.table;
    EXPECT_EQ(Int(std::string("SELECT min(") + l.value + ")" + from), 0) << l.table;
    EXPECT_EQ(Int(std::string("SELECT max(") + l.value + ")" + from), l.members - 1) << l.table;
    const auto probe = Rows(std::string("SELECT ") + l.name + from + " WHERE " + l.value + " = " +
                            std::to_string(l.probeOrdinal));
    // This must be fatal, since the next line reads the first row without a further check.
    ASSERT_EQ(probe.size(), 1u) << l.table;
    EXPECT_EQ(probe[0][0], l.probeName) << l.table;
  }
  // The standard unit system is the row with key 1.
  EXPECT_EQ(Int("SELECT Value FROM Einheit WHERE ID = 1"), 0);
  // Ordinals stored outside lookup tables.
  ExpectNoRows("article type out of range", "SELECT ArtikelID FROM Artikel WHERE ArtikelTyp_ID NOT BETWEEN 0 AND 3");
  // The bounds 0 and 6 match the seven members of Feuerwiderstand checked above.
  ExpectNoRows("fire class out of range", "SELECT id FROM ColumnShoeFire WHERE FireClass NOT BETWEEN 0 AND 6");
}

// SQLite enforces foreign keys only on connections that switch them on, so each reference is
// checked here by query.
TEST_F(SampleDb, ReferencesResolve) {
  struct Ref {
    // The child table and its column hold the reference; the parent and its key are what it must
    // match.
    const char* table;
    const char* column;
    const char* parent;
    // The key has to be named because not every parent uses ID: Artikel is keyed by ArtikelID, and
    // ZubehoerArtikel by Artikel_ID.
    const char* key;
  };
  // The parent is the narrowest table that must hold the row. Artikel_Moertelfamilie, for
  // instance, has to name an accessory article and not just any article, and a
  // SeismikEN1992_4Mechanical row needs its CustomEUSeismik row, which in turn needs the anchor.
  const Ref refs[] = {
      {"Programm", "Standard_Produktpalette_ID", "Produktpalette", "ID"},
      {"Programm_Produktpalette", "Programm_ID", "Programm", "ID"},
      {"Programm_Produktpalette", "Produktpalette_ID", "Produktpalette", "ID"},
      {"Land_Produktpalette", "Produktpalette_ID", "Produktpalette", "ID"},
      {"Land_Produktpalette", "Land_ID", "Land", "ID"},
      {"Land_Programm", "Land_ID", "Land", "ID"},
      {"Land_Programm", "Programm_ID", "Programm", "ID"},
      {"Land_Programm", "Einheit_ID", "Einheit", "ID"},
      {"Land_Sprachfamilie", "Sprachfamilie_ID", "Sprachfamilie", "ID"},
      {"Land_Sprachfamilie", "Land_ID", "Land", "ID"},
      {"Land_Sprachfamilie_SprachDLL", "Land_Sprachfamilie_ID", "Land_Sprachfamilie", "ID"},
      {"Land_Sprachfamilie_SprachDLL", "SprachDLL_ID", "SprachDLL", "ID"},
      {"Programm_SprachDLL", "Programm_ID", "Programm", "ID"},
      {"Programm_SprachDLL", "SprachDLL_ID", "SprachDLL", "ID"},
      {"Land_StandardSprachfamilie", "Sprachfamilie_ID", "Sprachfamilie", "ID"},
      {"Land_StandardSprachfamilie", "Land_ID", "Land", "ID"},
      {"Bild", "BildTyp_ID", "BildTyp", "ID"},
      {"Bild", "Material_ID", "Material", "ID"},
      {"DokumentNummer", "Typ_ID", "DokumentTyp", "ID"},
      {"DokumentNummer", "Standard_Land_Sprachfamilie_ID", "Land_Sprachfamilie", "ID"},
      {"DokumentNummer", "MoertelFamilie_ID", "MoertelFamilie", "ID"},
      {"Dokument", "DokumentNummer_ID", "DokumentNummer", "ID"},
      {"Dokument", "Land_Sprachfamilie_ID", "Land_Sprachfamilie", "ID"},
      {"DokumentNummer_Gruppe", "Gruppe_ID", "Gruppe", "ID"},
      {"DokumentNummer_Gruppe", "DokumentNummer_ID", "DokumentNummer", "ID"},
      {"Profil", "Profiltyp_ID", "Profiltyp", "ID"},
      {"Familie", "Krafteinleitung_ID", "Krafteinleitung", "ID"},
      {"Familie", "Bild_ID", "Bild", "ID"},
      {"Familie_Bild", "Bild_ID", "Bild", "ID"},
      {"Familie_Bild", "Familie_ID", "Familie", "ID"},
      {"Familie_Produktpalette", "Familie_ID", "Familie", "ID"},
      {"Familie_Produktpalette", "Produktpalette_ID", "Produktpalette", "ID"},
      {"Artikel_Familie", "Artikel_ID", "Artikel", "ArtikelID"},
      {"Artikel_Familie", "Familie_ID", "Familie", "ID"},
      {"Gruppe", "Familie_ID", "Familie", "ID"},
      {"Gruppe", "Bild_ID", "Bild", "ID"},
      {"Gruppe_Bild", "Bild_ID", "Bild", "ID"},
      {"Gruppe_Bild", "Gruppe_ID", "Gruppe", "ID"},
      {"Artikel", "ArtikelTyp_ID", "ArtikelTyp", "ID"},
      {"Artikel_Produktpalette", "Artikel_ID", "Artikel", "ArtikelID"},
      {"Artikel_Produktpalette", "Produktpalette_ID", "Produktpalette", "ID"},
      {"DuebelArtikel", "Artikel_ID", "Artikel", "ArtikelID"},
      {"DuebelArtikel", "DuebelKopfform_ID", "DuebelKopfform", "ID"},
      {"DuebelKopfform", "WasherUsageType_ID", "WasherUsageType", "ID"},
      {"DuebelKopfform", "DuebelKopfformTyp_ID", "DuebelKopfformTyp", "ID"},
      {"DuebelKopfform_Produktpalette", "DuebelKopfform_ID", "DuebelKopfform", "ID"},
      {"DuebelKopfform_Produktpalette", "Produktpalette_ID", "Produktpalette", "ID"},
      {"DuebelKopfform_Bild", "Bild_ID", "Bild", "ID"},
      {"DuebelKopfform_Bild", "DuebelKopfform_ID", "DuebelKopfform", "ID"},
      {"ZubehoerArtikel", "Artikel_ID", "Artikel", "ArtikelID"},
      {"ZubehoerArtikel", "Zubehoertyp_ID", "Zubehoertyp", "ZubehoerTypID"},
      {"ZubehoerArtikel", "Bild_ID", "Bild", "ID"},
      {"ZubehoerArtikel_Bild", "Bild_ID", "Bild", "ID"},
      {"ZubehoerArtikel_Bild", "ZubehoerArtikel_ID", "ZubehoerArtikel", "Artikel_ID"},
      {"Artikel_Montageart", "Artikel_ID", "Artikel", "ArtikelID"},
      {"Artikel_Montageart", "Montageart_ID", "Montageart", "ID"},
      {"ZubehoerArtikel_ZubehoerArtikel", "ZubehoerArtikelFrom_ID", "ZubehoerArtikel", "Artikel_ID"},
      {"ZubehoerArtikel_ZubehoerArtikel", "ZubehoerArtikelTo_ID", "ZubehoerArtikel", "Artikel_ID"},
      {"DuebelArtikel_ZubehoerArtikel", "ZubehoerArtikel_ID", "ZubehoerArtikel", "Artikel_ID"},
      {"DuebelArtikel_ZubehoerArtikel", "DuebelArtikel_ID", "DuebelArtikel", "Artikel_ID"},
      {"AnschlussgewindeDurchmesser", "DuebelArtikelID", "DuebelArtikel", "Artikel_ID"},
      {"SchraubenArtikel", "Artikel_ID", "Artikel", "ArtikelID"},
      {"SchraubenArtikel", "Material_ID", "Material", "ID"},
      {"SchraubenArtikel", "Schraubenfamilie_ID", "SchraubenFamilie", "ID"},
      {"SchraubenFamilie_Bild", "Bild_ID", "Bild", "ID"},
      {"SchraubenFamilie_Bild", "SchraubenFamilie_ID", "SchraubenFamilie", "ID"},
      {"MoertelArtikel", "Artikel_ID", "Artikel", "ArtikelID"},
      {"MoertelArtikel", "Moertelfamilie_ID", "MoertelFamilie", "ID"},
      {"MoertelArtikel", "MoertelArtikelTyp_ID", "MoertelArtikelTyp", "ID"},
      {"MoertelFamilie", "Bild_ID", "Bild", "ID"},
      {"MoertelFamilie_Bild", "Bild_ID", "Bild", "ID"},
      {"MoertelFamilie_Bild", "MoertelFamilie_ID", "MoertelFamilie", "ID"},
      {"MoertelFamilie_Produktpalette", "MoertelFamilie_ID", "MoertelFamilie", "ID"},
      {"MoertelFamilie_Produktpalette", "Produktpalette_ID", "Produktpalette", "ID"},
      {"Artikel_Moertelfamilie", "Artikel_ID", "ZubehoerArtikel", "Artikel_ID"},
      {"Artikel_Moertelfamilie", "Moertelfamilie_ID", "MoertelFamilie", "ID"},
      {"Ankerstange", "DuebelGruppe_ID", "Gruppe", "ID"},
      {"Ankerstange", "Material_ID", "Material", "ID"},
      {"Ankerstange", "Festigkeitsklasse_ID", "Festigkeitsklasse", "ID"},
      {"AnkerstangeDurchmesser", "Ankerstange_ID", "Ankerstange", "ID"},
      {"Ankerstange_Produktpalette", "Ankerstange_ID", "Ankerstange", "ID"},
      {"Ankerstange_Produktpalette", "Produktpalette_ID", "Produktpalette", "ID"},
      {"Ankerstange_Bild", "Bild_ID", "Bild", "ID"},
      {"Ankerstange_Bild", "Ankerstange_ID", "Ankerstange", "ID"},
      {"Artikel_AnkerstangeDurchmesser", "Artikel_ID", "Artikel", "ArtikelID"},
      {"Artikel_AnkerstangeDurchmesser", "AnkerstangeDurchmesser_ID", "AnkerstangeDurchmesser", "ID"},
      {"BaseMaterial", "MaterialType_ID", "MaterialType", "MaterialTypeID"},
      {"BaseMaterial", "VerankerungsgrundMaterial_ID", "VerankerungsgrundMaterial", "ID"},
      {"BaseMaterial", "VerankerungsgrundTyp_ID", "VerankerungsgrundTyp", "ID"},
      {"BaseMaterial_Picture", "BaseMaterial_ID", "BaseMaterial", "ID"},
      {"BaseMaterial_Picture", "Picture_ID", "Bild", "ID"},
      {"BaseMaterial_Strength", "BaseMaterial_ID", "BaseMaterial", "ID"},
      {"BaseMaterial_Strength", "StrengthClass_ID", "StrengthClass", "StrengthClassID"},
      {"Duebel", "Material_ID", "Material", "ID"},
      {"Duebel", "Festigkeitsklasse_ID", "Festigkeitsklasse", "ID"},
      {"Duebel", "Reinigungstyp_ID", "Reinigungstyp", "ID"},
      {"Duebel", "MoerteFamilie_ID", "MoertelFamilie", "ID"},
      {"Duebel", "BaseMaterial_ID", "BaseMaterial", "ID"},
      {"Duebel_Gruppe", "Duebel_ID", "Duebel", "ID"},
      {"Duebel_Gruppe", "Gruppe_ID", "Gruppe", "ID"},
      {"Duebel_Programm", "Duebel_ID", "Duebel", "ID"},
      {"Duebel_Programm", "Programm_ID", "Programm", "ID"},
      {"Duebel_Montageart", "Duebel_ID", "Duebel", "ID"},
      {"Duebel_Montageart", "Montageart_ID", "Montageart", "ID"},
      {"Duebel_Feuerwiderstand", "Duebel_ID", "Duebel", "ID"},
      {"Duebel_Feuerwiderstand", "Feuerwiderstand_ID", "Feuerwiderstand", "ID"},
      {"Duebel_Bohrverfahren", "Duebel_ID", "Duebel", "ID"},
      {"Duebel_Bohrverfahren", "Bohrverfahren_ID", "Bohrverfahren", "ID"},
      {"SeismikDuebel_Bohrverfahren", "Duebel_ID", "Duebel", "ID"},
      {"SeismikDuebel_Bohrverfahren", "Bohrverfahren_ID", "Bohrverfahren", "ID"},
      {"Duebel_Bohrverfahren_Reinigung", "Duebel_Bohrverfahren_ID", "Duebel_Bohrverfahren", "ID"},
      {"Duebel_Bohrverfahren_Reinigung", "Reinigungstyp_ID", "Reinigungstyp", "ID"},
      {"Duebel_DuebelKopfform", "Duebel_ID", "Duebel", "ID"},
      {"Duebel_DuebelKopfform", "DuebelKopfform_ID", "DuebelKopfform", "ID"},
      {"Duebel_Schraubenfamilie", "Duebel_ID", "Duebel", "ID"},
      {"Duebel_Schraubenfamilie", "Schraubenfamilie_ID", "SchraubenFamilie", "ID"},
      {"Duebel_Ankerstange", "Duebel_ID", "Duebel", "ID"},
      {"Duebel_Ankerstange", "Ankerstange_ID", "Ankerstange", "ID"},
      {"Duebel_BaseMaterial_Strength", "Duebel_ID", "Duebel", "ID"},
      {"Duebel_BaseMaterial_Strength", "BaseMaterial_Strength_ID", "BaseMaterial_Strength", "ID"},
      {"Artikel_Duebel", "Artikel_ID", "Artikel", "ArtikelID"},
      {"Artikel_Duebel", "Duebel_ID", "Duebel", "ID"},
      {"DuebelGuid", "Duebel_ID", "Duebel", "ID"},
      {"DuebelEN1992_4Mechanical", "Duebel_ID", "Duebel", "ID"},
      {"Brandbeanspruchung", "Duebel_ID", "Duebel", "ID"},
      {"CustomEUSeismik", "Duebel_ID", "Duebel", "ID"},
      {"SeismikEN1992_4Mechanical", "Duebel_ID", "CustomEUSeismik", "Duebel_ID"},
      {"DynamicEN1992_4", "Duebel_ID", "Duebel", "ID"},
      {"TemperaturbereichEN1992_4Mechanical", "Duebel_ID", "Duebel", "ID"},
      {"ColumnShoeFire", "ColumnShoe_Id", "ColumnShoe", "id"},
  };
  for (const auto& r : refs) {
    // A NULL reference counts as absent and passes. For a dangling one the row's rowid and the
    // unmatched value are shown. Table and column names are quoted, as they are pasted into the
    // SQL text.
    ExpectNoRows(std::string(r.table) + "." + r.column + " names no " + r.parent + "." + r.key,
                 std::string("SELECT c.rowid, c.\"") + r.column + "\" FROM \"" + r.table + "\" c WHERE c.\"" +
                     r.column + "\" IS NOT NULL AND NOT EXISTS (SELECT 1 FROM \"" + r.parent + "\" p WHERE p.\"" +
                     r.key + "\" = c.\"" + r.column + "\")");
  }
}

// Walks the chunks of a PNG: signature, IHDR first, every CRC right, IEND last.
bool IsValidPng(const unsigned char* p, size_t n) {
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The length is tested first, so that the comparison cannot read past the end of a shorter blob.
  if (n < 8 || !std::equal(sig, sig + 8, p)) return false;
  // PNG stores its numbers with the highest byte first. Each byte is widened to unsigned before
  // the shift, because a byte from 0x80 up shifted by 24 would not fit into a signed int.
  auto be32 = [](const unsigned char* q) {
    return (uint32_t(q[0]) << 24) | (uint32_t(q[1]) << 16) | (uint32_t(q[2]) << 8) | uint32_t(q[3]);
  };
  // Computes the CRC-32 that PNG uses, bit by bit and without a table, which is fast enough for a
  // test. The register starts with all bits set and is inverted at the end, as the standard
  // requires.
  auto crc32 = [](const unsigned char* q, size_t len) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < len; ++i) {
      c ^= q[i];
      // Subtracting the low bit from 0 gives a mask of all ones or all zeros, so the polynomial is
      // applied only when the bit shifted out was 1.
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
  };
  size_t pos = 8;
  bool first = true;
  // A chunk takes at least 12 bytes: 4 for the length, 4 for the type and 4 for the CRC. With
  // fewer bytes left there can be no further chunk.
  while (pos + 12 <= n) {
    const uint32_t len = be32(p + pos);
    // The stored length is checked against the remaining bytes before anything relies on it, so
    // neither the CRC nor the header fields are read beyond the blob.
    if (pos + 12 + len > n) return false;
    const std::string type(reinterpret_cast<const char*>(p + pos + 4), 4);
    // The header data is 13 bytes long and starts with the width at pos + 8 and the height at pos
    // + 12; neither may be 0. The length is compared first, so both fields are known to lie inside
    // the chunk.
    if (first && (type != "IHDR" || len != 13 || be32(p + pos + 8) == 0 || be32(p + pos + 12) == 0)) return false;
    // The CRC covers the type and the data but not the length field. For the header chunk at
    // offset 8 that is 17 bytes from offset 12, with the stored CRC at offset 29.
    if (crc32(p + pos + 4, len + 4) != be32(p + pos + 8 + len)) return false;
    // Steps over the length, type, data and CRC. After the header chunk, 8 + 12 + 13 gives 33,
    // where the next chunk begins.
    pos += 12 + len;
    first = false;
    // The end chunk must also finish the blob, so bytes left over behind it make the picture
    // invalid.
    if (type == "IEND") return pos == n;
  }
  // Reached when the data runs out before an end chunk, as in a picture cut off between two
  // chunks.
  return false;
}

// Covers both sizes of each picture and both flag sizes of each country. The first column is a
// label that tells which row failed.
TEST_F(SampleDb, PicturesAndFlagsArePng) {
  for (const char* sql : {"SELECT 'Bild ' || ID, Data FROM Bild", "SELECT 'Bild klein ' || ID, Data_Klein FROM Bild",
                          "SELECT 'Flagge16 ' || ID, Flagge16 FROM Land", "SELECT 'Flagge32 ' || ID, Flagge32 FROM Land"}) {
    StmtPtr stmt = Prepare(sql);
    ASSERT_TRUE(stmt);
    while (sqlite3_step(stmt.get()) == SQLITE_ROW) {
      // SQLite returns a null pointer for NULL and for a blob of no bytes, so a missing picture
      // fails the test below before its bytes are read.
      const auto* blob = static_cast<const unsigned char*>(sqlite3_column_blob(stmt.get(), 1));
      const auto size = static_cast<size_t>(sqlite3_column_bytes(stmt.get(), 1));
      EXPECT_TRUE(blob && IsValidPng(blob, size)) << sqlite3_column_text(stmt.get(), 0);
    }
  }
}

// What a catalogue load needs of every anchor, and what would make it fail.
TEST_F(SampleDb, AnchorsAreComplete) {
  // Comparing the count with 1 catches a missing row and a doubled one in the same query; the
  // group, fire, seismic and fatigue checks do likewise.
  ExpectNoRows("anchor without exactly one EN 1992-4 row",
               "SELECT ID FROM Duebel d WHERE (SELECT count(*) FROM DuebelEN1992_4Mechanical e WHERE e.Duebel_ID = d.ID) <> 1");
  ExpectNoRows("anchor without exactly one group",
               "SELECT ID FROM Duebel d WHERE (SELECT count(*) FROM Duebel_Gruppe g WHERE g.Duebel_ID = d.ID) <> 1");
  // An anchor has to reach the program in two ways: directly through Duebel_Programm, and through
  // its group, the family of that group and a product range of the program. Either path missing
  // reports the anchor.
  ExpectNoRows("anchor not offered in the program Column",
               "SELECT ID FROM Duebel d WHERE NOT EXISTS (SELECT 1 FROM Duebel_Programm dp JOIN Programm p "
               "ON p.ID = dp.Programm_ID WHERE dp.Duebel_ID = d.ID AND p.Name = 'Column') "
               "OR NOT EXISTS (SELECT 1 FROM Duebel_Gruppe dg JOIN Gruppe g ON g.ID = dg.Gruppe_ID "
               "JOIN Familie_Produktpalette fp ON fp.Familie_ID = g.Familie_ID JOIN Programm_Produktpalette pp "
               "ON pp.Produktpalette_ID = fp.Produktpalette_ID JOIN Programm p ON p.ID = pp.Programm_ID "
               "WHERE dg.Duebel_ID = d.ID AND p.Name = 'Column')");
  // A NULL in Visible makes the comparison NULL and is not reported, which agrees with the reader,
  // where NULL leaves the anchor visible.
  ExpectNoRows("hidden anchor", "SELECT ID FROM Duebel WHERE Visible <> 0");
  ExpectNoRows("anchor without admissible strengths",
               "SELECT ID FROM Duebel d WHERE NOT EXISTS (SELECT 1 FROM Duebel_BaseMaterial_Strength s WHERE s.Duebel_ID = d.ID)");
  // The join to DuebelArtikel matters, since Artikel_Duebel may name articles of other kinds, and
  // those do not count here.
  ExpectNoRows("anchor without articles",
               "SELECT ID FROM Duebel d WHERE NOT EXISTS (SELECT 1 FROM Artikel_Duebel a JOIN DuebelArtikel da "
               "ON da.Artikel_ID = a.Artikel_ID WHERE a.Duebel_ID = d.ID)");
  ExpectNoRows("anchor without temperature ranges",
               "SELECT ID FROM Duebel d WHERE NOT EXISTS (SELECT 1 FROM TemperaturbereichEN1992_4Mechanical t WHERE t.Duebel_ID = d.ID)");
  // Anchors without any fire class are left out, so they may lack a fire row. A second row for one
  // anchor would end a load with a duplicate key.
  ExpectNoRows("anchor with fire classes but no fire row, or two",
               "SELECT ID FROM Duebel d WHERE EXISTS (SELECT 1 FROM Duebel_Feuerwiderstand f WHERE f.Duebel_ID = d.ID) "
               "AND (SELECT count(*) FROM Brandbeanspruchung b WHERE b.Duebel_ID = d.ID) <> 1");
  ExpectNoRows("seismic anchor without exactly one seismic row",
               "SELECT ID FROM Duebel d WHERE IsSeismic AND (SELECT count(*) FROM SeismikEN1992_4Mechanical s "
               "WHERE s.Duebel_ID = d.ID) <> 1");
  ExpectNoRows("fatigue anchor without exactly one fatigue row",
               "SELECT ID FROM Duebel d WHERE IsDynamic AND (SELECT count(*) FROM DynamicEN1992_4 f WHERE f.Duebel_ID = d.ID) <> 1");
  // A doubled anchor key in this table ends the property load, so it is ruled out in the generated
  // data.
  ExpectNoRows("two GUIDs for one anchor", "SELECT Duebel_ID FROM DuebelGuid GROUP BY Duebel_ID HAVING count(*) > 1");
  // The 38 characters are 32 hex digits, 4 hyphens and 2 braces. The pattern spells out the first
  // four groups and leaves the last to the star and the length. GLOB distinguishes case, so
  // lower-case digits in the spelled-out groups are reported.
  ExpectNoRows("malformed GUID",
               "SELECT \"DuebelGuid-GUID\" FROM DuebelGuid WHERE length(\"DuebelGuid-GUID\") <> 38 OR \"DuebelGuid-GUID\" "
               "NOT GLOB '{[0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F]-[0-9A-F][0-9A-F][0-9A-F][0-9A-F]-"
               "[0-9A-F][0-9A-F][0-9A-F][0-9A-F]-[0-9A-F][0-9A-F][0-9A-F][0-9A-F]-*}'");
  // Here coalesce turns NULL into an empty text, so a formula that was never set is reported like
  // a blank one.
  ExpectNoRows("empty formula text",
               "SELECT Duebel_ID FROM DuebelEN1992_4Mechanical WHERE coalesce(s_cr_sp_Formula, '') = '' OR "
               "coalesce(c_cr_sp_Formula, '') = '' OR coalesce(s_cr_N_Formula, '') = '' OR coalesce(c_cr_N_Formula, '') = '' "
               "OR coalesce(hmin_Formula, '') = '' OR coalesce(h0_Formula, '') = '' OR coalesce(lf_Formula, '') = '' "
               "OR coalesce(ScrSp_Fall2_Formel, '') = '' OR coalesce(CcrSp_Fall2_Formel, '') = ''");
  // Every anchor in cracked concrete needs its uncracked partner of the same data.
  ExpectNoRows("cracked anchor without partner",
               "SELECT a.ID, a.Name, a.Durchmesser FROM Duebel a JOIN BaseMaterial ba ON ba.ID = a.BaseMaterial_ID "
               "JOIN MaterialType ma ON ma.MaterialTypeID = ba.MaterialType_ID "
               "WHERE ma.MaterialTypeName IN ('mmt_ConcreteNormalCr', 'mmt_ConcreteLightCr') AND NOT EXISTS ("
               "SELECT 1 FROM Duebel b JOIN BaseMaterial bb ON bb.ID = b.BaseMaterial_ID JOIN MaterialType mb "
               "ON mb.MaterialTypeID = bb.MaterialType_ID WHERE mb.MaterialTypeName NOT IN ('mmt_ConcreteNormalCr', "
               "'mmt_ConcreteLightCr') AND b.Name = a.Name AND b.Durchmesser = a.Durchmesser AND b.hef = a.hef "
               "AND b.Material_ID = a.Material_ID AND b.Festigkeitsklasse_ID = a.Festigkeitsklasse_ID "
               "AND b.Reinigungstyp_ID = a.Reinigungstyp_ID)");
}

// The numbers stay inside the ranges of published assessments.
TEST_F(SampleDb, AnchorDataArePlausible) {
  // The comparison is evaluated before IS NOT 0. For M24 with 353 it yields 0 and the row passes.
  // A diameter missing from the list makes CASE return NULL, the comparison is then NULL too, and
  // NULL IS NOT 0 is true, so an unknown size is reported instead of slipping through.
  ExpectNoRows("stress area differs from the metric coarse thread",
               "SELECT ID, Durchmesser, Spannungsquerschnitt FROM Duebel WHERE Spannungsquerschnitt <> CASE Durchmesser "
               "WHEN 'M16' THEN 157 WHEN 'M20' THEN 245 WHEN 'M24' THEN 353 WHEN 'M27' THEN 459 WHEN 'M30' THEN 561 "
               "WHEN 'M36' THEN 817 WHEN 'M39' THEN 976 END IS NOT 0");
  // For a dnom of 24 the depth must lie between 288 and 600; both limits are allowed.
  ExpectNoRows("embedment depth outside 12 to 25 bolt diameters",
               "SELECT d.ID, d.hef, e.dnom FROM Duebel d JOIN DuebelEN1992_4Mechanical e ON e.Duebel_ID = d.ID "
               "WHERE d.hef < 12 * e.dnom OR d.hef > 25 * e.dnom");
  // Area times strength gives newtons, and the division by 1000 gives kilonewtons: 353 mm² at 500
  // N/mm² is 176.5 kN. The tolerance of 0.1 leaves room for values stored with one decimal.
  ExpectNoRows("steel resistance is not As fuk",
               "SELECT d.ID FROM Duebel d JOIN DuebelEN1992_4Mechanical e ON e.Duebel_ID = d.ID "
               "WHERE abs(e.Nrks - d.Spannungsquerschnitt * e.fuk / 1000) > 0.1 OR e.fuk NOT BETWEEN 500 AND 600 "
               "OR e.Vrks > e.Nrks");
  // GammaMc has to be 1.5 times Gamma2_N, so a Gamma2_N of 1.2 requires 1.8, and GammaMp must
  // equal GammaMc. The tiny tolerance only absorbs floating-point rounding.
  ExpectNoRows("partial factors outside the usual ranges",
               "SELECT Duebel_ID FROM DuebelEN1992_4Mechanical WHERE Gamma_Ms_N NOT BETWEEN 1.4 AND 1.5 "
               "OR Gamma_Ms_V NOT BETWEEN 1.25 AND 1.5 OR abs(GammaMc - 1.5 * Gamma2_N) > 1e-9 "
               "OR abs(GammaMp - GammaMc) > 1e-9");
  // The expected factor depends on two things: bonded anchors take 7.7 in cracked concrete and
  // 11.0 otherwise, the others 8.9 and 12.7. The anchor kind is known only to the family, hence
  // the joins through the group.
  ExpectNoRows("concrete cone factor k1 wrong for the anchor kind and concrete state",
               "SELECT d.ID, e.k1 FROM Duebel d JOIN DuebelEN1992_4Mechanical e ON e.Duebel_ID = d.ID "
               "JOIN Duebel_Gruppe dg ON dg.Duebel_ID = d.ID JOIN Gruppe g ON g.ID = dg.Gruppe_ID "
               "JOIN Familie f ON f.ID = g.Familie_ID JOIN BaseMaterial b ON b.ID = d.BaseMaterial_ID "
               "JOIN VerankerungsgrundTyp v ON v.ID = b.VerankerungsgrundTyp_ID "
               "WHERE e.k1 <> CASE WHEN f.IsVerbund THEN (CASE v.Name WHEN 'Gerissen' THEN 7.7 ELSE 11.0 END) "
               "ELSE (CASE v.Name WHEN 'Gerissen' THEN 8.9 ELSE 12.7 END) END");
  // The self-join compares each pair of strengths of one anchor, with StrengthClass_ID serving as
  // the order of strength. A factor may stay the same from one class to a higher one, but it may
  // not fall.
  ExpectNoRows("psi_c not 1 at C20/25 or decreasing with the strength",
               "SELECT s.Duebel_ID FROM Duebel_BaseMaterial_Strength s JOIN BaseMaterial_Strength bs "
               "ON bs.ID = s.BaseMaterial_Strength_ID JOIN Duebel_BaseMaterial_Strength t ON t.Duebel_ID = s.Duebel_ID "
               "JOIN BaseMaterial_Strength bt ON bt.ID = t.BaseMaterial_Strength_ID "
               "WHERE (bs.StrengthClass_ID = 4 AND s.PsiValue <> 1.0) "
               "OR (bt.StrengthClass_ID > bs.StrengthClass_ID AND t.PsiValue < s.PsiValue)");
  // Equal values for neighbouring durations are accepted; only a rise with longer fire exposure is
  // reported.
  ExpectNoRows("fire resistance not decreasing with the duration",
               "SELECT Duebel_ID FROM Brandbeanspruchung WHERE NOT (Nrksfi30 >= Nrksfi60 AND Nrksfi60 >= Nrksfi90 "
               "AND Nrksfi90 >= Nrksfi120 AND Nrksfi30 > 0)");
  // The short-term temperature must be strictly higher than the long-term one, as in 40/24 °C;
  // equal values are reported.
  ExpectNoRows("temperature range without pull-out resistance",
               "SELECT ID FROM TemperaturbereichEN1992_4Mechanical WHERE Nrkp_StandardDicke <= 0 "
               "OR LangzeitTemperatur >= KurzzeitTemperatur");
  // The article length has to split exactly into embedment depth, MSU and fixture thickness. With
  // hef 410 and MSU 60, for example, a length of 600 requires a tfix of 130.
  ExpectNoRows("anchor article whose greatest fixture thickness is not its tfix",
               "SELECT da.Artikel_ID FROM DuebelArtikel da JOIN Artikel_Duebel ad ON ad.Artikel_ID = da.Artikel_ID "
               "JOIN Duebel d ON d.ID = ad.Duebel_ID WHERE abs(da.l - d.hef - da.MSU - da.tfix) > 1e-9");
}

// The design evaluates the catalogue formulas with h_ef and, for l_f and h_min, at most the
// values it binds as 0 (h_nom, d, d_nom, h0, d0); every formula must then still give a finite,
// positive distance or length. "min(hef;12*dnom)" would give l_f = 0 and with it a zero concrete
// edge resistance.
TEST_F(SampleDb, FormulasGivePositiveValuesWithTheCalculationsBindings) {
  const auto rows = Rows(
      "SELECT d.Name, d.hef, m.lf_Formula, m.hmin_Formula, m.c_cr_N_Formula, m.s_cr_N_Formula "
      "FROM DuebelEN1992_4Mechanical m JOIN Duebel d ON d.ID = m.Duebel_ID");
  // Without this check an empty result would skip the loop and the test would pass without
  // evaluating a single formula.
  ASSERT_FALSE(rows.empty());
  for (const auto& row : rows) {
    // The cells arrive as text in the order of the SELECT: the depth is in column 1, and the
    // formulas follow from column 2.
    const double hef = std::stod(row[1]);
    SCOPED_TRACE(row[0] + " hef " + row[1]);
    const double lf = korvant::TCalcFormula::lf(row[2], hef, 0, 0);
    EXPECT_GT(lf, 0) << row[2];
    // The effective length may equal the embedment depth but not exceed it.
    EXPECT_LE(lf, hef) << row[2];
    // The member must be thicker than the anchor is deep, so a formula that yields just hef fails
    // too.
    EXPECT_GT(korvant::TCalcFormula::hmin(row[3], hef, 0, 0), hef) << row[3];
    const double ccrn = korvant::TCalcFormula::ccrn(row[4], hef);
    EXPECT_GT(ccrn, 0) << row[4];
    // The spacing formula receives the edge distance computed just before, so a wrong edge
    // distance can surface here as well. The wrapper types keep the two lengths apart in the call.
    EXPECT_GT(korvant::TCalcFormula::scrn(row[5], korvant::TCcrN(ccrn), korvant::THef(hef)), 0) << row[5];
  }
}

// The steel strengths stored with an anchor are those of its strength class, so the design,
// which takes the stored values, and the class shown to the engineer say the same.
TEST_F(SampleDb, SteelStrengthsAgreeWithTheStrengthClass) {
  // The class is read through its Value, the enumeration's ordinal, and not through the row key
  // stored with the anchor.
  const auto rows = Rows(
      "SELECT d.ID, f.Value, e.fuk, e.fyk FROM Duebel d JOIN DuebelEN1992_4Mechanical e ON e.Duebel_ID = d.ID "
      "JOIN Festigkeitsklasse f ON f.ID = d.Festigkeitsklasse_ID");
  ASSERT_FALSE(rows.empty());
  for (const auto& row : rows) {
    SCOPED_TRACE("anchor " + row[0]);
    const auto cls = korvant::EnumFromOrdinal<korvant::TFestigkeitsklasseType>(std::stoll(row[1]));
    // An ordinal outside the enumeration gives an empty result, so this has to be fatal before the
    // value is used below.
    ASSERT_TRUE(cls.has_value());
    const double fuk = korvant::TCustomDuebelEU::fukOf(*cls);
    if (fuk == 0) continue;  // a class without tabulated strengths
    // The strengths are compared without a tolerance, so the catalogue has to store the same
    // number as the table in the code.
    EXPECT_EQ(std::stod(row[2]), fuk) << korvant::EnumToName(*cls);
    EXPECT_EQ(std::stod(row[3]), korvant::TCustomDuebelEU::fykOf(*cls)) << korvant::EnumToName(*cls);
  }
}

// The bonded rods may be set deeper than their catalogue depth (up to 20 d), the headed bolts
// have the one depth of their length.
TEST_F(SampleDb, BondedRodsHaveAVariableEmbedmentDepth) {
  // A rod with a depth of 300 and a dnom of 24 needs a maximum above 300 and no greater than 480,
  // and it must also carry the flag for a variable depth.
  ExpectNoRows("bonded rod without a greater maximum depth",
               "SELECT d.ID, d.hef, e.hef_max FROM Duebel d JOIN DuebelEN1992_4Mechanical e ON e.Duebel_ID = d.ID "
               "WHERE d.Name = 'KORVANT VR' AND NOT (e.hef_max > d.hef AND e.hef_max <= 20 * e.dnom "
               "AND e.HasVariableVerankerungstiefe)");
  // Here the maximum must equal the catalogue depth and the flag must be unset; either deviation
  // is reported.
  ExpectNoRows("headed bolt with a variable depth",
               "SELECT d.ID FROM Duebel d JOIN DuebelEN1992_4Mechanical e ON e.Duebel_ID = d.ID "
               "WHERE d.Name = 'KORVANT HB' AND (e.hef_max <> d.hef OR e.HasVariableVerankerungstiefe)");
  // The rods are selected by name, so after a renaming the first query would match nothing and
  // pass. This count makes such a change visible.
  EXPECT_GT(Int("SELECT count(*) FROM Duebel WHERE Name = 'KORVANT VR'"), 0);
}

// The seismic and splitting formulas as the design evaluates them, over the whole range of
// depths the optimisation may try: finite and positive resistances, displacements and distances.
TEST_F(SampleDb, SeismicAndSplittingFormulasGivePositiveValues) {
  // The loop below addresses these columns by position: 1 and 2 are the depths, 3 to 6 the
  // pull-out formulas, 7 and 8 the steel shear formulas, 9 and 10 the displacements. Reordering
  // the SELECT means changing the indices as well.
  const auto seismic = Rows(
      "SELECT d.Name, d.hef, e.hef_max, s.NrkpSeis_C1_Formula, s.NrkpSeis_C2_Formula, s.NrkpSeis_72_120_C1_Formula, "
      "s.NrkpSeis_72_120_C2_Formula, s.VrksSeis_C1_Formula, s.VrksSeis_C2_Formula, s.DeltaNSeis_Formula, "
      "s.DeltaVSeis_Formula FROM SeismikEN1992_4Mechanical s JOIN Duebel d ON d.ID = s.Duebel_ID "
      "JOIN DuebelEN1992_4Mechanical e ON e.Duebel_ID = d.ID");
  ASSERT_FALSE(seismic.empty());
  for (const auto& row : seismic) {
    SCOPED_TRACE(row[0] + " hef " + row[1]);
    // The two ends of the depth range are evaluated, not the depths between them. For a headed
    // bolt both are the same value.
    for (const double hef : {std::stod(row[1]), std::stod(row[2])}) {
      // A bonded rod's "pi*24*hef*7,2/1000" gives about 162.9 at a depth of 300 and 260.6 at 480.
      // A result that is not a number fails too, because it is not greater than 0.
      for (int i = 3; i <= 6; ++i) EXPECT_GT(korvant::TCalcFormula::NRkp0_seis(row[i], hef), 0) << row[i];
      EXPECT_GT(korvant::TCalcFormula::VRks0_seis(row[7], hef), 0) << row[7];
      EXPECT_GT(korvant::TCalcFormula::VRks0_seis(row[8], hef), 0) << row[8];
      EXPECT_GT(korvant::TCalcFormula::DeltaN_seis(row[9], hef), 0) << row[9];
      EXPECT_GT(korvant::TCalcFormula::DeltaV_seis(row[10], hef), 0) << row[10];
    }
  }
  // The column order differs from the seismic query: 3 is dnom, 4 the critical edge distance, 5
  // the critical spacing and 6 the minimum member thickness.
  const auto splitting = Rows(
      "SELECT d.Name, d.hef, e.hef_max, e.dnom, e.c_cr_sp_Formula, e.s_cr_sp_Formula, e.hmin_Formula "
      "FROM DuebelEN1992_4Mechanical e JOIN Duebel d ON d.ID = e.Duebel_ID");
  for (const auto& row : splitting) {
    SCOPED_TRACE(row[0] + " hef " + row[1]);
    for (const double hef : {std::stod(row[1]), std::stod(row[2])}) {
      // The minimum thickness may depend on the depth, so it is computed anew for each depth
      // rather than once for each anchor.
      const double hmin = korvant::TCalcFormula::hmin(row[6], hef, 0, 0);
      // From the thinnest admissible member to a thick one.
      for (const double h : {hmin, 3 * hef}) {
        // The splitting edge distance depends on the member thickness and on its minimum, so both
        // are passed. At a depth of 300 the thick member is 900.
        const double ccrsp = korvant::TCalcFormula::ccrsp(row[4], hef, h, std::stod(row[3]), 0, 0, hmin);
        EXPECT_GT(ccrsp, 0) << row[4] << " h " << h;
        // The critical spacing is derived from the edge distance of the same thickness, so it is
        // evaluated inside the inner loop.
        EXPECT_GT(korvant::TCalcFormula::scrsp(row[5], korvant::TCcrSp(ccrsp), korvant::THef(hef)), 0) << row[5];
      }
    }
  }
}

// Ties the column shoes to the anchors through the thread size and to their fire rows through the
// shoe id.
TEST_F(SampleDb, ColumnShoesMatchTheBolts) {
  ExpectNoRows("duplicate column-shoe id", "SELECT id FROM ColumnShoe GROUP BY id HAVING count(*) > 1");
  // The cast removes the decimal part before the size is turned into text: a stored 24.0 must
  // become "M24", because "M24.0" would match no anchor. Bonded families are left out, so a rod of
  // the same size is not enough.
  ExpectNoRows("column shoe without headed bolt of its thread size",
               "SELECT c.id FROM ColumnShoe c WHERE NOT EXISTS (SELECT 1 FROM Duebel d JOIN Duebel_Gruppe dg "
               "ON dg.Duebel_ID = d.ID JOIN Gruppe g ON g.ID = dg.Gruppe_ID JOIN Familie f ON f.ID = g.Familie_ID "
               "WHERE NOT f.IsVerbund AND d.Durchmesser = 'M' || CAST(c.ThreadSize AS INTEGER))");
  // Classes 1 to 4 stand for R30 to R120. Counting distinct classes allows several rows for one
  // class, such as rows for different temperatures.
  ExpectNoRows("column shoe without fire rows for R30 to R120",
               "SELECT c.id FROM ColumnShoe c WHERE (SELECT count(DISTINCT FireClass) FROM ColumnShoeFire f "
               "WHERE f.ColumnShoe_Id = c.id AND f.FireClass BETWEEN 1 AND 4) <> 4");
  // Each row is paired with every row of the same shoe, itself included, so the range check
  // reaches a shoe that has only one row. For any hotter row b neither factor may be greater than
  // in a; equal factors pass.
  ExpectNoRows("reduction factor outside (0, 1] or rising with the temperature",
               "SELECT a.id FROM ColumnShoeFire a JOIN ColumnShoeFire b ON b.ColumnShoe_Id = a.ColumnShoe_Id "
               "WHERE a.FactorAnchor NOT BETWEEN 0.01 AND 1 OR a.FactorScrew NOT BETWEEN 0.01 AND 1 "
               "OR (b.Temperature > a.Temperature AND (b.FactorAnchor > a.FactorAnchor OR b.FactorScrew > a.FactorScrew))");
  // The minimum joint height may equal the standard one, whereas the total height must be strictly
  // greater than the thickness.
  ExpectNoRows("column shoe dimensions out of order",
               "SELECT id FROM ColumnShoe WHERE NOT (MinJointHeight > 0 AND MinJointHeight <= StdJointHeight "
               "AND Thickness > 0 AND Height > Thickness AND ResistanceSteel > 0 AND MinSpacing1ETA > 0 "
               "AND OverlapLength > 0 AND FrontBarDiameter > 0 AND RearBarDiameter > 0)");
}

}  // namespace

#else
// A skipped test keeps the missing catalogue visible in the test report. A plain TEST may use this
// suite name only because the fixture of the same name lies in the other branch; GoogleTest does
// not allow the two to be mixed in one suite.
TEST(SampleDb, Generated) { GTEST_SKIP() << "the sample catalogue is not generated in this build"; }
#endif
