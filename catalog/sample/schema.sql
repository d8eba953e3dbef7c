-- KORVANT catalogue database: tables, keys and the lookup rows that mirror the
-- program's enumerations.
--
-- Conventions of the file:
--   * Every table has an INTEGER PRIMARY KEY; its column is ID unless named otherwise.
--   * A reference is an INTEGER column named after the referenced table with "_ID".
--     Article references in relation tables hold the article key Artikel.ArtikelID.
--   * Booleans are stored as 0/1 (declared BOOLEAN), dates as ISO-8601 text
--     'YYYY-MM-DD' (declared DATE), pictures as PNG blobs.
--   * Lookup tables hold one row per enumeration member: the ordinal (counted from 0)
--     and the member's exact name. Their keys are ordinal + 1.
--   * No FOREIGN KEY clauses: the catalogue is read-only for the program, and the
--     tests patch single tables and columns; referential integrity is checked by
--     the catalogue tests instead.
--   * Units of the sample data: lengths mm, areas mm², forces kN, moments Nm,
--     stresses N/mm², torques Nm, temperatures °C, volumes ml, weights kg,
--     densities kg/dm³.

PRAGMA encoding = 'UTF-8';

----------------------------------------------------------------------------------
-- Lookup tables
----------------------------------------------------------------------------------

CREATE TABLE Einheit (ID INTEGER PRIMARY KEY, Value INTEGER, Name TEXT);
CREATE TABLE BildTyp (ID INTEGER PRIMARY KEY, Value INTEGER, Name TEXT);
CREATE TABLE DokumentTyp (ID INTEGER PRIMARY KEY, Value INTEGER, Name TEXT);
CREATE TABLE Profiltyp (ID INTEGER PRIMARY KEY, Value INTEGER, Name TEXT);
CREATE TABLE Krafteinleitung (ID INTEGER PRIMARY KEY, Value INTEGER, Name TEXT);
CREATE TABLE WasherUsageType (ID INTEGER PRIMARY KEY, Value INTEGER, Name TEXT);
CREATE TABLE DuebelKopfformTyp (ID INTEGER PRIMARY KEY, Value INTEGER, Name TEXT);
CREATE TABLE Zubehoertyp (ZubehoerTypID INTEGER PRIMARY KEY, Value INTEGER, Name TEXT);
CREATE TABLE MoertelArtikelTyp (ID INTEGER PRIMARY KEY, Value INTEGER, Name TEXT);
CREATE TABLE Montageart (ID INTEGER PRIMARY KEY, Value INTEGER, Name TEXT);
CREATE TABLE Material (ID INTEGER PRIMARY KEY, Value INTEGER, Name TEXT);
CREATE TABLE Festigkeitsklasse (ID INTEGER PRIMARY KEY, Value INTEGER, Name TEXT);
CREATE TABLE VerankerungsgrundMaterial (ID INTEGER PRIMARY KEY, Value INTEGER, Name TEXT);
CREATE TABLE VerankerungsgrundTyp (ID INTEGER PRIMARY KEY, Value INTEGER, Name TEXT);
CREATE TABLE MaterialType (MaterialTypeID INTEGER PRIMARY KEY, MaterialTypeValue INTEGER, MaterialTypeName TEXT);
CREATE TABLE StrengthClass (StrengthClassID INTEGER PRIMARY KEY, StrengthClassValue INTEGER, StrengthClassName TEXT);
CREATE TABLE Bohrverfahren (ID INTEGER PRIMARY KEY, Value INTEGER, Name TEXT);
CREATE TABLE Reinigungstyp (ID INTEGER PRIMARY KEY, Value INTEGER, Name TEXT);
CREATE TABLE Feuerwiderstand (ID INTEGER PRIMARY KEY, Value INTEGER, Name TEXT);
-- Artikel.ArtikelTyp_ID holds the ordinal itself; this table documents it (ID = ordinal).
CREATE TABLE ArtikelTyp (ID INTEGER PRIMARY KEY, Value INTEGER, Name TEXT);
-- Declared for completeness of the format; the program has no reader for them.
CREATE TABLE ACISeismicCategory (ACISeismicCategoryID INTEGER PRIMARY KEY,
  ACISeismicCategoryValue INTEGER, ACISeismicCategoryName TEXT);
CREATE TABLE DuebelACI318_ACISeismicCategory (ID INTEGER PRIMARY KEY, Duebel_ID INTEGER,
  "DuebelACI318_ACISeismicCategory-ACISeismicCategory_ACISeismicCategoryID" INTEGER);

-- Fills a lookup table from a comma-separated member list: ordinal = position - 1,
-- key = ordinal + 1 (ArtikelTyp: key = ordinal).
CREATE TEMP TABLE enum_source (tbl TEXT PRIMARY KEY, members TEXT);
INSERT INTO enum_source (tbl, members) VALUES
 ('Einheit', 'et1,et2,et3,et4'),
 ('BildTyp', 'btDuebel,btMontage,btAuswahl,btMontageConcrete,btMontageSolid,btMontagePerforated,btMontageAac'),
 ('DokumentTyp', 'dtZulassung,dtSteckbrief,dtZeugnis,dtVideo,dtPruefbericht,dtLeistungsnachweis,dtZertifikat,dtFlyer,dtKatalog,dtInstallationsAnleitung,dtProduktDatenblatt,dtSicherheitsDatenblatt,dtTechnischesDatenblatt,dtHaftungsausschluss,dtLizenz,dtDXF,dtHilfe,dtWinkelscheibe,dtSenkscheibe,dtFTVerbinder,dtBewertungHBV'),
 ('Profiltyp', 'ptCustom,ptI,ptHEA,ptHEB,ptHEM,ptIPE,ptIPEo,ptIPEv,ptHD,ptFl,ptVierkant,ptRohr,ptRechteckHohl,ptQuadratHohl,ptUPE,ptU,ptL,ptZ,ptQuadratHohlKalt,ptQuadratHohlWarm,ptRechteckHohlKalt,ptRechteckHohlWarm,ptKreisVoll,ptQuadratVoll,ptDoppelFlachstahl,ptT,ptUserDefined,ptUC'),
 ('Krafteinleitung', 'None,Wegkontrolliert,Kraftkontrolliert,Betonschraube,Verbundanker,Kopfbolzen'),
 ('WasherUsageType', 'NichtErlaubt,Erlaubt,Erforderlich'),
 ('DuebelKopfformTyp', 'hv_None,hv_S,hv_SS,hv_Z,hv_SK_F,hv_P,hv_L,hv_ST_B,hv_ST_S,hv_ST_SK,hv_H,hv_I'),
 ('Zubehoertyp', 'zatReinigungsbuerste,zatMaschinenaufnahmeSechskant,zatMaschinenaufnahmeSDSPlus,zatVerlaengerungReinigungsbuerste,zatBuerstenschablone,zatMaschinensetzwerkzeug,zatReduzierstueck,zatAusblaspumpe,zatAuspresspistole,zatStatikmischer,zatMischerverlaengerung,zatInjektionsadapter,zatNone,zatSchraube,zatAuspresspistolePneumatisch,zatDrehmomentschluessel,zatBohrerSDSplus,zatBohrerSDSmax,zatSiebhuelse,zatSystemkoffer,zatVerfuellset,zatAuspresspistoleElektrisch,zatHutmutter,zatAbsaugglocke,zatHandgriff,zatAkkuBohrhammer'),
 ('MoertelArtikelTyp', 'matKartusche,matPatrone'),
 ('Montageart', 'maDurchsteck,maVorsteck,maAuto'),
 ('Material', 'matOther,matFV,matGV,matR,matHCR,matBSt,matCarbonSteel_ASTM_F_1554,matCarbonSteel_ASTM_A_193,matStainlessSteel_F593,matCarbonSteel_ASTM_A307,matCarbonSteel_ASTM_A_615,matCAN_CSA_G30_18,matZlcs,matDP,matZincDiffusionCoating,matA2,matDV,matCarbonSteel_ASTM_A_449,matCarbonSteel_F568M,matStainlessSteel_ASTM_A_193_A_193M,matASTM_A767,matASTM_A996,matASTM_A706,matASTM_B633_SC1_type3'),
 ('Festigkeitsklasse', 'fktNone,fkt3_6,fkt4_6,fkt4_8,fkt5_6,fkt5_8,fkt6_6,fkt6_8,fkt6_9,fkt8_8,fkt10_9,fkt12_9,fkt14_9,fkt50,fkt70,fkt80,fkt400,fkt500,fkt550,fktGradeA,fktGradeB7,fktGrade36,fktGrade40,fktGrade60,fktCW,fktSH,fkt1_4529,fkt1_4565,fktGrade55,fktGrade105,fktGradeB8_B8M2,fktCW2,fkt600'),
 ('VerankerungsgrundMaterial', 'Normalbeton,Leichtbeton,Ziegel,Kalksandstein,Porenbeton,PorenbetonBewehrt'),
 ('VerankerungsgrundTyp', 'Ungerissen,Gerissen,Vollstein,Lochstein'),
 ('MaterialType', 'mmt_ConcreteNormalUcr,mmt_ConcreteNormalCr,mmt_ConcreteLightUcr,mmt_ConcreteLightCr,mmt_SolidClay,mmt_SolidCalciumSilicate,mmt_SolidConcreteNormal,mmt_SolidConcreteLight,mmt_PerforatedClay,mmt_PerforatedCalciumSilicate,mmt_PerforatedConcreteNormal,mmt_PerforatedConcreteLight,mmt_AacUnreinforced,mmt_AacReinforced,mmt_MaterialTypeDataField_Not_Used'),
 ('StrengthClass', 'msc_Custom,C12_15,C16_20,C20_25,C25_30,C30_37,C35_45,C40_50,C45_55,C50_60,C55_67,C60_75,C70_85,C80_95,C90_105,LC12_13,LC16_18,LC20_22,LC25_28,LC30_33,LC35_38,LC40_44,LC45_50,LC50_55,LC55_60,LC60_66,LC70_77,LC80_88,SFK1_6,SFK2,SFK3,SFK4,SFK5,SFK6,SFK7,SFK8,SFK10,SFK12,SFK16,SFK20,SFK28,SFK36,SFK48,SFK60,B25,B35,B45,B55,SFK9,SFK14,SFK27,MPa15,MPa20,MPa25,MPa28,MPa30,MPa32,MPa35,MPa40,MPa50,MPa60,MPa70,SFK2_7,B15,B20,B30,B40,B50,B60,PSI2500,PSI3000,PSI3500,PSI4000,PSI4500,PSI5000,PSI5500,PSI6000,PSI6500,PSI7000,PSI7500,PSI8000,PSI8500,SFK2_5,M15,M20,M25,M30,M35,M40,M45,M50,M55,M60,M65,M70,M75,M80'),
 ('Bohrverfahren', 'bvtHammerbohren,bvtDiamantbohren,bvtDrehbohren,bvtHohlbohren,bvtPressluftbohren,bvtSchlagbohren,bvtHammerbohrenMitPorenbetonstoeszel,bvtSaugbohren,bvtKernbohren'),
 ('Reinigungstyp', 'rtStandard,rtPremium,rtNone,rtAuto'),
 ('Feuerwiderstand', 'feuNone,feuR30,feuR60,feuR90,feuR120,feuR180,feuR240'),
 ('ArtikelTyp', 'atDuebelartikel,atZubehoerartikel,atSchraubenartikel,atMoertelartikel');

-- Splits every member list into (tbl, ordinal, name).
CREATE TEMP TABLE enum_member AS
WITH RECURSIVE split(tbl, ordinal, name, rest) AS (
  SELECT tbl, -1, NULL, members || ',' FROM enum_source
  UNION ALL
  SELECT tbl, ordinal + 1, substr(rest, 1, instr(rest, ',') - 1), substr(rest, instr(rest, ',') + 1)
  FROM split WHERE rest <> ''
)
SELECT tbl, ordinal, name FROM split WHERE ordinal >= 0;

INSERT INTO Einheit (ID, Value, Name) SELECT ordinal + 1, ordinal, name FROM enum_member WHERE tbl = 'Einheit' ORDER BY ordinal;
INSERT INTO BildTyp (ID, Value, Name) SELECT ordinal + 1, ordinal, name FROM enum_member WHERE tbl = 'BildTyp' ORDER BY ordinal;
INSERT INTO DokumentTyp (ID, Value, Name) SELECT ordinal + 1, ordinal, name FROM enum_member WHERE tbl = 'DokumentTyp' ORDER BY ordinal;
INSERT INTO Profiltyp (ID, Value, Name) SELECT ordinal + 1, ordinal, name FROM enum_member WHERE tbl = 'Profiltyp' ORDER BY ordinal;
INSERT INTO Krafteinleitung (ID, Value, Name) SELECT ordinal + 1, ordinal, name FROM enum_member WHERE tbl = 'Krafteinleitung' ORDER BY ordinal;
INSERT INTO WasherUsageType (ID, Value, Name) SELECT ordinal + 1, ordinal, name FROM enum_member WHERE tbl = 'WasherUsageType' ORDER BY ordinal;
INSERT INTO DuebelKopfformTyp (ID, Value, Name) SELECT ordinal + 1, ordinal, name FROM enum_member WHERE tbl = 'DuebelKopfformTyp' ORDER BY ordinal;
INSERT INTO Zubehoertyp (ZubehoerTypID, Value, Name) SELECT ordinal + 1, ordinal, name FROM enum_member WHERE tbl = 'Zubehoertyp' ORDER BY ordinal;
INSERT INTO MoertelArtikelTyp (ID, Value, Name) SELECT ordinal + 1, ordinal, name FROM enum_member WHERE tbl = 'MoertelArtikelTyp' ORDER BY ordinal;
INSERT INTO Montageart (ID, Value, Name) SELECT ordinal + 1, ordinal, name FROM enum_member WHERE tbl = 'Montageart' ORDER BY ordinal;
INSERT INTO Material (ID, Value, Name) SELECT ordinal + 1, ordinal, name FROM enum_member WHERE tbl = 'Material' ORDER BY ordinal;
INSERT INTO Festigkeitsklasse (ID, Value, Name) SELECT ordinal + 1, ordinal, name FROM enum_member WHERE tbl = 'Festigkeitsklasse' ORDER BY ordinal;
INSERT INTO VerankerungsgrundMaterial (ID, Value, Name) SELECT ordinal + 1, ordinal, name FROM enum_member WHERE tbl = 'VerankerungsgrundMaterial' ORDER BY ordinal;
INSERT INTO VerankerungsgrundTyp (ID, Value, Name) SELECT ordinal + 1, ordinal, name FROM enum_member WHERE tbl = 'VerankerungsgrundTyp' ORDER BY ordinal;
INSERT INTO MaterialType (MaterialTypeID, MaterialTypeValue, MaterialTypeName) SELECT ordinal + 1, ordinal, name FROM enum_member WHERE tbl = 'MaterialType' ORDER BY ordinal;
INSERT INTO StrengthClass (StrengthClassID, StrengthClassValue, StrengthClassName) SELECT ordinal + 1, ordinal, name FROM enum_member WHERE tbl = 'StrengthClass' ORDER BY ordinal;
INSERT INTO Bohrverfahren (ID, Value, Name) SELECT ordinal + 1, ordinal, name FROM enum_member WHERE tbl = 'Bohrverfahren' ORDER BY ordinal;
INSERT INTO Reinigungstyp (ID, Value, Name) SELECT ordinal + 1, ordinal, name FROM enum_member WHERE tbl = 'Reinigungstyp' ORDER BY ordinal;
INSERT INTO Feuerwiderstand (ID, Value, Name) SELECT ordinal + 1, ordinal, name FROM enum_member WHERE tbl = 'Feuerwiderstand' ORDER BY ordinal;
INSERT INTO ArtikelTyp (ID, Value, Name) SELECT ordinal, ordinal, name FROM enum_member WHERE tbl = 'ArtikelTyp' ORDER BY ordinal;

DROP TABLE temp.enum_member;
DROP TABLE temp.enum_source;

----------------------------------------------------------------------------------
-- Programs, product ranges, countries, languages
----------------------------------------------------------------------------------

CREATE TABLE Programm (ID INTEGER PRIMARY KEY, Name TEXT, Standard_Produktpalette_ID INTEGER);
CREATE TABLE Produktpalette (ID INTEGER PRIMARY KEY, Name TEXT, ResID INTEGER);
CREATE TABLE Programm_Produktpalette (ID INTEGER PRIMARY KEY, Programm_ID INTEGER, Produktpalette_ID INTEGER);
CREATE TABLE Land (ID INTEGER PRIMARY KEY, Name TEXT, Name2 TEXT, ISONumber INTEGER,
  ISO2Code TEXT, ISO3Code TEXT, Flagge16 BLOB, Flagge32 BLOB);
CREATE TABLE Land_Produktpalette (ID INTEGER PRIMARY KEY, Produktpalette_ID INTEGER, Land_ID INTEGER);
-- Einheit_ID NULL keeps the standard unit system (Einheit.ID 1).
CREATE TABLE Land_Programm (ID INTEGER PRIMARY KEY, Land_ID INTEGER, Programm_ID INTEGER, Einheit_ID INTEGER);
CREATE TABLE Sprachfamilie (ID INTEGER PRIMARY KEY, ISO2Code TEXT, ISO3Code TEXT, Name TEXT);
CREATE TABLE Land_Sprachfamilie (ID INTEGER PRIMARY KEY, lcid INTEGER, Sprachfamilie_ID INTEGER, Land_ID INTEGER,
  Name TEXT, Name2 TEXT, ANSICodepage INTEGER, OEMCodepage INTEGER);
CREATE TABLE SprachDLL (ID INTEGER PRIMARY KEY, Filename TEXT, Subtyp TEXT);
CREATE TABLE Land_Sprachfamilie_SprachDLL (ID INTEGER PRIMARY KEY, Land_Sprachfamilie_ID INTEGER, SprachDLL_ID INTEGER);
CREATE TABLE Programm_SprachDLL (ID INTEGER PRIMARY KEY, Programm_ID INTEGER, SprachDLL_ID INTEGER);
CREATE TABLE Land_StandardSprachfamilie (ID INTEGER PRIMARY KEY, Sprachfamilie_ID INTEGER, Land_ID INTEGER);

----------------------------------------------------------------------------------
-- Pictures, documents, profiles
----------------------------------------------------------------------------------

CREATE TABLE Bild (ID INTEGER PRIMARY KEY, Name TEXT, Data BLOB, Data_Klein BLOB, BildTyp_ID INTEGER, Material_ID INTEGER);
CREATE TABLE DokumentNummer (ID INTEGER PRIMARY KEY, Name TEXT, Typ_ID INTEGER, Standard_Land_Sprachfamilie_ID INTEGER,
  GueltigBis DATE, GueltigVon DATE, MoertelFamilie_ID INTEGER);
CREATE TABLE Dokument (ID INTEGER PRIMARY KEY, Name TEXT, Pfad TEXT, DokumentNummer_ID INTEGER,
  Land_Sprachfamilie_ID INTEGER, Version TEXT);
CREATE TABLE DokumentNummer_Gruppe (ID INTEGER PRIMARY KEY, Gruppe_ID INTEGER, DokumentNummer_ID INTEGER);
CREATE TABLE Profil (ID INTEGER PRIMARY KEY, Profiltyp_ID INTEGER, Name TEXT, Hoehe REAL, Breite REAL, Dicke REAL,
  A REAL, Wy REAL, Wz REAL, Iy REAL, Iz REAL, ey REAL);

----------------------------------------------------------------------------------
-- Anchor families and groups
----------------------------------------------------------------------------------

CREATE TABLE Familie (ID INTEGER PRIMARY KEY, Name TEXT, IsVerbund BOOLEAN, IsInnengewinde BOOLEAN,
  Krafteinleitung_ID INTEGER, DisplayName TEXT, OnlyForTestversion BOOLEAN, Bild_ID INTEGER);
CREATE TABLE Familie_Bild (ID INTEGER PRIMARY KEY, Bild_ID INTEGER, Familie_ID INTEGER);
CREATE TABLE Familie_Produktpalette (ID INTEGER PRIMARY KEY, Familie_ID INTEGER, Produktpalette_ID INTEGER,
  Sortorder INTEGER, UseForAutoCalculation BOOLEAN);
CREATE TABLE Gruppe (ID INTEGER PRIMARY KEY, Name TEXT, Familie_ID INTEGER, IsSupervisor BOOLEAN,
  DisplayName TEXT, OnlyForTestversion BOOLEAN, Bild_ID INTEGER);
CREATE TABLE Gruppe_Bild (ID INTEGER PRIMARY KEY, Bild_ID INTEGER, Gruppe_ID INTEGER);

----------------------------------------------------------------------------------
-- Articles, head forms, accessories, screws, mortars
----------------------------------------------------------------------------------

CREATE TABLE Artikel (ArtikelID INTEGER PRIMARY KEY, ArtikelTyp_ID INTEGER, Artikelnummer TEXT, Name TEXT,
  VE INTEGER, ResID INTEGER, Gewicht REAL);
CREATE TABLE Artikel_Produktpalette (ID INTEGER PRIMARY KEY, Artikel_ID INTEGER, Produktpalette_ID INTEGER);
CREATE TABLE Artikel_Familie (ID INTEGER PRIMARY KEY, Artikel_ID INTEGER, Familie_ID INTEGER);
CREATE TABLE DuebelKopfform (ID INTEGER PRIMARY KEY, StandardBezeichnung TEXT, Bild BLOB, Bild2 BLOB,
  "DuebelKopfform-IsUnterlegscheibeErlaubt" BOOLEAN, WasherUsageType_ID INTEGER, DuebelKopfformTyp_ID INTEGER,
  IsStandard BOOLEAN);
CREATE TABLE DuebelKopfform_Produktpalette (ID INTEGER PRIMARY KEY, DuebelKopfform_ID INTEGER,
  Produktpalette_ID INTEGER, SortOrder INTEGER);
CREATE TABLE DuebelKopfform_Bild (ID INTEGER PRIMARY KEY, Bild_ID INTEGER, DuebelKopfform_ID INTEGER);
-- MSU: length of the anchor outside fixture and embedment (thread above the fixture,
-- plus the head below the embedment depth), so that l - hef - MSU is the greatest tfix.
CREATE TABLE DuebelArtikel (DuebelArtikelID INTEGER PRIMARY KEY, Artikel_ID INTEGER, tfix REAL, l REAL, MSU REAL,
  DuebelKopfform_ID INTEGER, AnforderungErfuelltAb REAL, dh REAL, DurchmesserUScheibe REAL, HoeheUScheibe REAL);
CREATE TABLE ZubehoerArtikel (ZubehoerArtikelID INTEGER PRIMARY KEY, Artikel_ID INTEGER, Zubehoertyp_ID INTEGER,
  DurchmesserMin REAL, DurchmesserMax REAL, DurchmesserPrefix TEXT, Bild_ID INTEGER, Groesse REAL, ScheibenDicke REAL);
CREATE TABLE ZubehoerArtikel_Bild (ID INTEGER PRIMARY KEY, Bild_ID INTEGER, ZubehoerArtikel_ID INTEGER);
CREATE TABLE Artikel_Montageart (ID INTEGER PRIMARY KEY, Artikel_ID INTEGER, Montageart_ID INTEGER);
CREATE TABLE ZubehoerArtikel_ZubehoerArtikel (ID INTEGER PRIMARY KEY, ZubehoerArtikelFrom_ID INTEGER,
  ZubehoerArtikelTo_ID INTEGER);
CREATE TABLE DuebelArtikel_ZubehoerArtikel (ID INTEGER PRIMARY KEY, ZubehoerArtikel_ID INTEGER,
  DuebelArtikel_ID INTEGER);
CREATE TABLE AnschlussgewindeDurchmesser (ID INTEGER PRIMARY KEY, DuebelArtikelID INTEGER, Durchmesser TEXT);
CREATE TABLE SchraubenFamilie (ID INTEGER PRIMARY KEY, StandardBezeichnung TEXT, Bild BLOB, Norm TEXT);
CREATE TABLE SchraubenFamilie_Bild (ID INTEGER PRIMARY KEY, Bild_ID INTEGER, SchraubenFamilie_ID INTEGER);
CREATE TABLE SchraubenArtikel (SchraubenArtikelID INTEGER PRIMARY KEY, Artikel_ID INTEGER, Durchmesser REAL,
  DurchmesserPrefix TEXT, Material_ID INTEGER, Schraubenfamilie_ID INTEGER, tfix REAL, Tinst REAL);
CREATE TABLE MoertelFamilie (ID INTEGER PRIMARY KEY, Name TEXT, Bild_ID INTEGER, IsSupervisor BOOLEAN,
  DisplayName TEXT, OnlyForTestversion BOOLEAN);
CREATE TABLE MoertelFamilie_Bild (ID INTEGER PRIMARY KEY, Bild_ID INTEGER, MoertelFamilie_ID INTEGER);
CREATE TABLE MoertelFamilie_Produktpalette (ID INTEGER PRIMARY KEY, MoertelFamilie_ID INTEGER,
  Produktpalette_ID INTEGER, SortOrder INTEGER, UseForAutoCalculation BOOLEAN);
CREATE TABLE Artikel_Moertelfamilie (ID INTEGER PRIMARY KEY, Artikel_ID INTEGER, Moertelfamilie_ID INTEGER);
CREATE TABLE MoertelArtikel (MoertelArtikelID INTEGER PRIMARY KEY, Artikel_ID INTEGER, Durchmesser REAL,
  DurchmesserPrefix TEXT, Moertelfamilie_ID INTEGER, MoertelArtikelTyp_ID INTEGER, Volumen REAL, hef REAL);

----------------------------------------------------------------------------------
-- Anchor rods
----------------------------------------------------------------------------------

CREATE TABLE Ankerstange (ID INTEGER PRIMARY KEY, Bezeichnung TEXT, DuebelGruppe_ID INTEGER, Material_ID INTEGER,
  Festigkeitsklasse_ID INTEGER);
CREATE TABLE AnkerstangeDurchmesser (ID INTEGER PRIMARY KEY, Ankerstange_ID INTEGER, Durchmesser TEXT,
  Kerndurchmesser REAL, Spannungsquerschnitt REAL, NRk_s REAL, VRk_s REAL, MRk_s REAL, Flankendurchmesser REAL, d_nom REAL);
CREATE TABLE Ankerstange_Produktpalette (ID INTEGER PRIMARY KEY, Ankerstange_ID INTEGER, Produktpalette_ID INTEGER);
CREATE TABLE Ankerstange_Bild (ID INTEGER PRIMARY KEY, Bild_ID INTEGER, Ankerstange_ID INTEGER);
CREATE TABLE Artikel_AnkerstangeDurchmesser (ID INTEGER PRIMARY KEY, Artikel_ID INTEGER,
  AnkerstangeDurchmesser_ID INTEGER);

----------------------------------------------------------------------------------
-- Base materials
----------------------------------------------------------------------------------

CREATE TABLE BaseMaterial (ID INTEGER PRIMARY KEY, Name TEXT, ResID INTEGER, Standard TEXT, MaterialType_ID INTEGER,
  BrickLength REAL, BrickWidth REAL, BrickHeight REAL, IsBrickSizeMinimum BOOLEAN, IsStrengthAndDensityMinimum BOOLEAN,
  IsOnlyStretcherBond BOOLEAN, VerankerungsgrundMaterial_ID INTEGER, VerankerungsgrundTyp_ID INTEGER,
  StandardStossfugenBreite REAL);
CREATE TABLE BaseMaterial_Picture (ID INTEGER PRIMARY KEY, BaseMaterial_ID INTEGER, Picture_ID INTEGER);
CREATE TABLE BaseMaterial_Strength (ID INTEGER PRIMARY KEY, BaseMaterial_ID INTEGER, StrengthClass_ID INTEGER,
  Density REAL);

----------------------------------------------------------------------------------
-- Anchors and their relations
----------------------------------------------------------------------------------

-- MoerteFamilie_ID is spelled so on purpose (the program reads this name).
-- Bohrlochtiefe is the numeric drill-hole depth behind DuebelEN1992_4Mechanical.h0_Formula.
CREATE TABLE Duebel (
  ID INTEGER PRIMARY KEY,
  Name TEXT,
  IsSupervisorOnly BOOLEAN,
  Visible BOOLEAN,                -- stored inverted: 1 hides the anchor
  Material_ID INTEGER,
  Festigkeitsklasse_ID INTEGER,
  Reinigungstyp_ID INTEGER,
  MoerteFamilie_ID INTEGER,
  BaseMaterial_ID INTEGER,
  IsWassergefuelltesBohrloch BOOLEAN,
  IsDemontierbar BOOLEAN,
  Durchmesser TEXT,
  Kerndurchmesser REAL,
  Tinst REAL,
  Bohrernenndurchmesser REAL,
  Spannungsquerschnitt REAL,
  hef REAL,
  df REAL,
  df_durchsteck REAL,
  IsMehrfachbefestigung BOOLEAN,
  IsAbstandsMontage BOOLEAN,
  IsKlemmung BOOLEAN,
  IsSeismic BOOLEAN,
  IsDynamic BOOLEAN,
  hnom REAL,
  le REAL,
  Tmax REAL,
  Bohrlochtiefe REAL);
CREATE TABLE Duebel_Gruppe (ID INTEGER PRIMARY KEY, Duebel_ID INTEGER, Gruppe_ID INTEGER);
CREATE TABLE Duebel_Programm (ID INTEGER PRIMARY KEY, Duebel_ID INTEGER, Programm_ID INTEGER);
CREATE TABLE Duebel_Montageart (ID INTEGER PRIMARY KEY, Duebel_ID INTEGER, Montageart_ID INTEGER);
CREATE TABLE Duebel_Feuerwiderstand (ID INTEGER PRIMARY KEY, Duebel_ID INTEGER, Feuerwiderstand_ID INTEGER);
CREATE TABLE Duebel_Bohrverfahren (ID INTEGER PRIMARY KEY, Duebel_ID INTEGER, Bohrverfahren_ID INTEGER);
CREATE TABLE SeismikDuebel_Bohrverfahren (ID INTEGER PRIMARY KEY, Duebel_ID INTEGER, Bohrverfahren_ID INTEGER);
CREATE TABLE Duebel_Bohrverfahren_Reinigung (ID INTEGER PRIMARY KEY, Duebel_Bohrverfahren_ID INTEGER,
  Reinigungstyp_ID INTEGER, Gamma_instN REAL, Gamma_Mc REAL, Gamma_Mp REAL, Gamma_Msp REAL,
  Gamma_instNWaterfilled REAL, Gamma_McWaterfilled REAL, Gamma_MpWaterfilled REAL, Gamma_MspWaterfilled REAL);
CREATE TABLE Duebel_DuebelKopfform (ID INTEGER PRIMARY KEY, Duebel_ID INTEGER, DuebelKopfform_ID INTEGER);
CREATE TABLE Duebel_Schraubenfamilie (ID INTEGER PRIMARY KEY, Duebel_ID INTEGER, Schraubenfamilie_ID INTEGER);
CREATE TABLE Duebel_Ankerstange (ID INTEGER PRIMARY KEY, Duebel_ID INTEGER, Ankerstange_ID INTEGER);
CREATE TABLE Duebel_BaseMaterial_Strength (ID INTEGER PRIMARY KEY, Duebel_ID INTEGER,
  BaseMaterial_Strength_ID INTEGER, PsiValue REAL);
CREATE TABLE Artikel_Duebel (ID INTEGER PRIMARY KEY, Artikel_ID INTEGER, Duebel_ID INTEGER);
-- Registry form of a GUID: {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}.
CREATE TABLE DuebelGuid (ID INTEGER PRIMARY KEY, Duebel_ID INTEGER, "DuebelGuid-GUID" TEXT);

-- EN 1992-4 data of a mechanical anchor; one row per anchor. Columns ending in
-- _Formula/_Formel hold formula texts (decimal comma allowed, arguments separated by ';').
CREATE TABLE DuebelEN1992_4Mechanical (
  ID INTEGER PRIMARY KEY,
  Duebel_ID INTEGER,
  cmin2 REAL, smin2 REAL, scrsp REAL, ccrsp REAL, sminRand2 REAL, cminRand2 REAL,
  dnom REAL, GammaMcpq REAL, GammaMcq2 REAL, lf REAL, Nrkp REAL, mind REAL, mindred REAL,
  GammaMc_Wassergefuellt REAL, GammaMsp_Wassergefuellt REAL, GammaMp_Wassergefuellt REAL,
  N_Verschiebung REAL, Delta_N_0 REAL, Delta_N_unendlich REAL,
  V_Verschiebung REAL, Delta_V_0 REAL, Delta_V_unendlich REAL,
  Gamma2_N REAL, Gamma2_V REAL, fyk REAL, fuk REAL,
  smin REAL, cmin REAL, GammaMp REAL, GammaMc REAL, scrn REAL, ccrn REAL, sminRand REAL, cminRand REAL,
  k1 REAL, k7 REAL, k8 REAL, Nrks REAL, Vrks REAL, Mrks REAL,
  Gamma_Ms_N REAL, Gamma_Ms_V REAL, Gamma_Msqm REAL, hef_max REAL, GammaMsp REAL,
  IsAbweichungSpaltenW_FAZ BOOLEAN, NRksp0_Fall1 REAL, NRksp0_Fall2 REAL, NRksp0_Mindest REAL,
  ScrSp_Fall2 REAL, CcrSp_Fall2 REAL, ScrSp_Mindest REAL, CcrSp_Mindest REAL,
  smin_Red REAL, cmin_Red REAL, sminRand_Red REAL, cminRand_Red REAL,
  HasVariableVerankerungstiefe BOOLEAN, Asp TEXT, hsp TEXT, Apr_req REAL,
  s_cr_sp_Formula TEXT, c_cr_sp_Formula TEXT, s_cr_N_Formula TEXT, c_cr_N_Formula TEXT,
  E_s REAL, psi_c_Formula TEXT, hmin_Formula TEXT, h0_Formula TEXT, lf_Formula TEXT,
  ErhoehtesDfZulaessig BOOLEAN, ScrSp_Mindest_Fall2 REAL, CcrSp_Mindest_Fall2 REAL,
  IsAbweichungSpaltenW_VIZ BOOLEAN, ScrSp_Fall2_Formel TEXT, CcrSp_Fall2_Formel TEXT);

-- Fire resistances; one row per anchor (R30 to R120).
CREATE TABLE Brandbeanspruchung (
  ID INTEGER PRIMARY KEY,
  Duebel_ID INTEGER,
  Nrksfi30 REAL, Nrksfi60 REAL, Nrksfi90 REAL, Nrksfi120 REAL,
  Nrkpfi30 REAL, Nrkpfi60 REAL, Nrkpfi90 REAL, Nrkpfi120 REAL,
  Nrkcfi30 REAL, Nrkcfi60 REAL, Nrkcfi90 REAL, Nrkcfi120 REAL,
  Vrksfi30 REAL, Vrksfi60 REAL, Vrksfi90 REAL, Vrksfi120 REAL,
  Mrks0fi30 REAL, Mrks0fi60 REAL, Mrks0fi90 REAL, Mrks0fi120 REAL,
  scrnfi REAL, ccrnfi REAL, cminfi INTEGER, sminfi REAL);

-- General seismic data (one row per anchor), joined with the EN 1992-4 seismic row by Duebel_ID.
CREATE TABLE CustomEUSeismik (
  CustomEUSeismikID INTEGER PRIMARY KEY,
  Duebel_ID INTEGER,
  IsSeismicC1 BOOLEAN, IsSeismicC2 BOOLEAN,
  Nrks0Seis_C1 REAL, Nrks0Seis_C2 REAL,
  AlphaGap_Stahlversagen_Lochspiel REAL, AlphaGap_Stahlversagen_KeinLochspiel REAL,
  AlphaGap_Betonausbruch_Lochspiel REAL, AlphaGap_Betonausbruch_KeinLochspiel REAL,
  AlphaGap_Spalten_Lochspiel REAL, AlphaGap_Spalten_KeinLochspiel REAL,
  AlphaGap_StahlversagenQ_Lochspiel REAL, AlphaGap_StahlversagenQ_KeinLochspiel REAL,
  AlphaGap_Betonkantenbruch_Lochspiel REAL, AlphaGap_Betonkantenbruch_KeinLochspiel REAL,
  AlphaGap_Pryout_Lochspiel REAL, AlphaGap_Pryout_KeinLochspiel REAL,
  AlphaSeis_Stahlversagen_1 REAL, AlphaSeis_Stahlversagen_n REAL,
  AlphaSeis_Betonausbruch_1 REAL, AlphaSeis_Betonausbruch_n REAL,
  AlphaSeis_Spalten_1 REAL, AlphaSeis_Spalten_n REAL,
  AlphaSeis_StahlversagenQ_1 REAL, AlphaSeis_StahlversagenQ_n REAL,
  AlphaSeis_Betonkantenbruch_1 REAL, AlphaSeis_Betonkantenbruch_n REAL,
  AlphaSeis_Pryout_1 REAL, AlphaSeis_Pryout_n REAL);

-- EN 1992-4 seismic data; Vrks0Seis_C1/_C2 are the numeric fall-backs of the shear formulas.
CREATE TABLE SeismikEN1992_4Mechanical (
  SeismikEN1992_4MechanicalID INTEGER PRIMARY KEY,
  Duebel_ID INTEGER,
  Nrkp0Seis_C1 REAL, Nrkp0Seis_C2 REAL,
  AlphaSeis_Herausziehen_1 REAL, AlphaSeis_Herausziehen_n REAL,
  AlphaGap_Herausziehen_Lochspiel REAL, AlphaGap_Herausziehen_KeinLochspiel REAL,
  DeltaNSeis REAL, DeltaVSeis REAL, DeltaNSeis_ULS REAL, DeltaVSeis_ULS REAL,
  Nrkp0Seis_72_120_C1 REAL, Nrkp0Seis_72_120_C2 REAL,
  IsPsiCSeisAbweichung_C1 BOOLEAN, IsPsiCSeisAbweichung_C2 BOOLEAN,
  GammaMsNSeis_C1 REAL, GammaMsVSeis_C1 REAL, GammaMcpSeis_C1 REAL, K8_Seis REAL,
  HasDivergentDelta BOOLEAN, DivergentDeltaNSeis REAL, DivergentDeltaNSeis_ULS REAL,
  DivergentDeltaVSeis REAL, DivergentDeltaVSeis_ULS REAL, DivergentVrks0Seis_C2 REAL, HasDivergentVrks BOOLEAN,
  NrkpSeis_C2_Formula TEXT, VrksSeis_C1_Formula TEXT, VrksSeis_C2_Formula TEXT,
  DeltaNSeis_Formula TEXT, DeltaNSeis_ULS_Formula TEXT, DeltaVSeis_Formula TEXT, DeltaVSeis_ULS_Formula TEXT,
  NrkpSeis_72_120_C2_Formula TEXT, NrkpSeis_C1_Formula TEXT, NrkpSeis_72_120_C1_Formula TEXT,
  Vrks0Seis_C1 REAL, Vrks0Seis_C2 REAL);

-- Fatigue data; one row per anchor.
CREATE TABLE DynamicEN1992_4 (
  DynamicEN1992_4ID INTEGER PRIMARY KEY,
  Duebel_ID INTEGER,
  d_f REAL, tfix_min REAL, s_min REAL, c_min REAL,
  Delta_NRks0_inf REAL, Gamma_MsN_fat REAL, Factor_Delta_NRkc0_inf REAL, Factor_Delta_NRksp0_inf REAL,
  Factor_Delta_NRkcb0_inf REAL, Gamma_McN_fat REAL, Psi_FN REAL,
  Delta_VRks0_inf REAL, Gamma_MsV_fat REAL, Factor_Delta_VRkcp0_inf REAL, Factor_Delta_VRkc0_inf REAL,
  Gamma_McV_fat REAL, Psi_FV REAL, Alpha_s REAL, Alpha_c REAL);

-- Temperature ranges; several rows per anchor.
CREATE TABLE TemperaturbereichEN1992_4Mechanical (ID INTEGER PRIMARY KEY, Duebel_ID INTEGER,
  KurzzeitTemperatur REAL, LangzeitTemperatur REAL, Nrkp_StandardDicke REAL, Nrkp_MindestDicke REAL,
  Nrkp_maxN REAL, Nrkp_Seis REAL);

----------------------------------------------------------------------------------
-- Column shoes (read by their own reader)
----------------------------------------------------------------------------------

-- No keys, indexes or range constraints: the reader takes duplicate ids and checks
-- FireClass itself, and tests may drop any column.
CREATE TABLE ColumnShoe (
  id INTEGER,
  Name TEXT, RefNo TEXT, RefNoInsertCorner TEXT, RefNoInsertSide TEXT, RefNoBush TEXT, ModelFile TEXT,
  ThreadSize REAL, StirrupPos1_2 REAL, OverlapLength REAL, ResistanceSteel REAL, MinEdgeDistance REAL,
  MinSpacing1ETA REAL, MinSpacing1Geo REAL, MinSpacing2ETA REAL, MinSpacing2Geo REAL,
  MinSpacing3ETA REAL, MinSpacing3Geo REAL, MinJointHeight REAL, StdJointHeight REAL,
  Thickness REAL, Height REAL,
  FrontBarDiameter REAL, FrontBarTop REAL, FrontBarEdgeDistance REAL, FrontBarCornerDistance REAL,
  FrontBarRadialDistance REAL, RearBarDiameter REAL, RearBarBottom REAL, RearBarDistance REAL,
  -- The shoe's outer width across its side plates (mm): read only by the build step that draws the
  -- product models; the design program's reader passes it by.
  Width REAL);
-- FireClass: ordinal of None, R30, R60, R90, R120, R180, R240 (0 to 6).
CREATE TABLE ColumnShoeFire (
  id INTEGER,
  ColumnShoe_Id INTEGER,
  MinColumnDimension REAL, FireClass INTEGER,
  Temperature REAL, FactorAnchor REAL, FactorScrew REAL);

-- Indexes on the columns by which the loader joins the anchor tables. Without them SQLite
-- builds each one as a temporary index on every load (the anchor statement copies the whole
-- anchor property table into it). The loader's statements and results are the same with or
-- without them: an older catalogue without these indexes loads, only slower.
CREATE INDEX Duebel_Gruppe_Duebel_ID ON Duebel_Gruppe (Duebel_ID);
CREATE INDEX DuebelEN1992_4Mechanical_Duebel_ID ON DuebelEN1992_4Mechanical (Duebel_ID);
CREATE INDEX CustomEUSeismik_Duebel_ID ON CustomEUSeismik (Duebel_ID);
CREATE INDEX DuebelArtikel_Artikel_ID ON DuebelArtikel (Artikel_ID);
CREATE INDEX ZubehoerArtikel_Artikel_ID ON ZubehoerArtikel (Artikel_ID);
