-- KORVANT sample catalogue (1 of 3): programs, product ranges, countries, languages,
-- unit systems, pictures, documents, profiles, base materials, families, groups,
-- head forms, mortar and screw families and the accessories.
--
-- All products carry the KORVANT brand and are made up. Article numbers, document
-- numbers and names are invented; only physical and normative quantities follow
-- published standards (sources named where the numbers are set).
-- Pictures are tiny PNG images written as blob literals: 8x8 solid colour with a dark
-- frame for Data, 1x1 for Data_Klein; flags are 16x11 and 32x22 stripe patterns.

----------------------------------------------------------------------------------
-- Programs and product ranges
----------------------------------------------------------------------------------

INSERT INTO Produktpalette (ID, Name, ResID) VALUES
 (1, 'KORVANT Standard', 1001),
 (2, 'KORVANT Export', 1002),
 (3, 'KORVANT Baseplate', 1003);

-- "Column" is the design program of the suite; "Baseplate" is a second program so that
-- the program filters have something to leave out. Range 1 is offered in both programs.
INSERT INTO Programm (ID, Name, Standard_Produktpalette_ID) VALUES
 (1, 'Column', 1),
 (2, 'Baseplate', 3);

INSERT INTO Programm_Produktpalette (ID, Programm_ID, Produktpalette_ID) VALUES
 (1, 1, 1), (2, 1, 2), (3, 2, 1), (4, 2, 3);

----------------------------------------------------------------------------------
-- Countries (ISO 3166 codes), languages, unit systems
----------------------------------------------------------------------------------

INSERT INTO Land (ID, Name, Name2, ISONumber, ISO2Code, ISO3Code, Flagge16, Flagge32) VALUES
 (1, 'Deutschland', 'Germany', 276, 'DE', 'DEU', X'89504E470D0A1A0A0000000D49484452000000100000000B0802000000F9809A6E000000184944415478DA63601806E02E8968306AF87F8E34447B0D001F258DB19C2EB7E80000000049454E44AE426082', X'89504E470D0A1A0A0000000D49484452000000200000001608020000002E3B0913000000244944415478DA63601805A3601430DCA5311AB560D4022A58F0FF1C6DD1A805A316508E003F9C54DF539DBEBE0000000049454E44AE426082'),
 (2, 'Österreich', 'Austria', 40, 'AT', 'AUT', X'89504E470D0A1A0A0000000D49484452000000100000000B0802000000F9809A6E0000001A4944415478DA633821A047126218841AFE930806A386C117AC00501531F05A083B5F0000000049454E44AE426082', X'89504E470D0A1A0A0000000D49484452000000200000001608020000002E3B0913000000284944415478DA633821A04753C4306AC1A80543C082FF3406A3168C5A40050B4673F2A80583DF0200509288DDE3FBCD260000000049454E44AE426082'),
 (3, 'Polska', 'Poland', 616, 'PL', 'POL', X'89504E470D0A1A0A0000000D49484452000000100000000B0802000000F9809A6E000000174944415478DA63F84F226018911AEE88D890848683060073D77CB0C1D3E49B0000000049454E44AE426082', X'89504E470D0A1A0A0000000D49484452000000200000001608020000002E3B0913000000254944415478DA63F84F63C0306AC1A805A3160C070BEE88D8D0148D5A306AC1A805C3C1020082D8B8AC0425AED00000000049454E44AE426082'),
 (4, 'United Kingdom', 'United Kingdom', 826, 'GB', 'GBR', X'89504E470D0A1A0A0000000D49484452000000100000000B0802000000F9809A6E000000214944415478DA636054CCC4442704F42008538A61106A80CB1189E8A06118042B00FEF382294972488F0000000049454E44AE426082', X'89504E470D0A1A0A0000000D49484452000000200000001608020000002E3B0913000000304944415478DA636054CC24129D10D0434644EA6218B560D482510B3219D0B4511D8D5A30082C18CD07A3168C5A900900A9F5F407B69E1EF50000000049454E44AE426082'),
 -- A country with no program and no language: it keeps the standard unit system and
 -- falls back to the English language.
 (5, 'France', NULL, 250, 'FR', 'FRA', X'89504E470D0A1A0A0000000D49484452000000100000000B0802000000F9809A6E0000001B4944415478DA6360085D8286FEA382F78EA6C8886154C308D10000463631502517DADB0000000049454E44AE426082', X'89504E470D0A1A0A0000000D49484452000000200000001608020000002E3B0913000000294944415478DA6360085D821FFD2704DE3B9AE2410CA3168C5A306AC1A805A3168C5A306AC1C8B0000058A6F19585BB895D0000000049454E44AE426082');

INSERT INTO Land_Produktpalette (ID, Produktpalette_ID, Land_ID) VALUES
 (1, 1, 1), (2, 1, 2), (3, 1, 3), (4, 1, 4),
 (5, 2, 3), (6, 2, 4), (7, 2, 5),
 (8, 3, 1);

INSERT INTO Land_Programm (ID, Land_ID, Programm_ID, Einheit_ID) VALUES
 (1, 1, 1, 1),
 (2, 2, 1, NULL),
 (3, 3, 1, NULL),
 (4, 4, 1, 2),
 (5, 1, 2, NULL);

-- Language family 41 is the fall-back language of countries without a standard language.
INSERT INTO Sprachfamilie (ID, ISO2Code, ISO3Code, Name) VALUES
 (10, 'de', 'deu', 'Deutsch'),
 (41, 'en', 'eng', 'English'),
 (45, 'pl', 'pol', 'Polski');

-- Windows locale identifiers and code pages of the languages.
INSERT INTO Land_Sprachfamilie (ID, lcid, Sprachfamilie_ID, Land_ID, Name, Name2, ANSICodepage, OEMCodepage) VALUES
 (1, 1031, 10, 1, 'Deutsch (Deutschland)', 'German (Germany)', 1252, 850),
 (2, 3079, 10, 2, 'Deutsch (Österreich)', 'German (Austria)', 1252, 850),
 (3, 1045, 45, 3, 'Polski (Polska)', 'Polish (Poland)', 1250, 852),
 (4, 2057, 41, 4, 'English (United Kingdom)', 'English (United Kingdom)', 1252, 850);

INSERT INTO SprachDLL (ID, Filename, Subtyp) VALUES
 (1, 'KORVANT.de-DE.lng', 'lng'),
 (2, 'KORVANT.pl.lng', 'lng'),
 (3, 'KORVANT.en-GB.lng', 'lng');

INSERT INTO Land_Sprachfamilie_SprachDLL (ID, Land_Sprachfamilie_ID, SprachDLL_ID) VALUES
 (1, 1, 1), (2, 2, 1), (3, 3, 2), (4, 4, 3);

INSERT INTO Programm_SprachDLL (ID, Programm_ID, SprachDLL_ID) VALUES
 (1, 1, 1), (2, 1, 2), (3, 1, 3),
 (4, 2, 1), (5, 2, 3);

INSERT INTO Land_StandardSprachfamilie (ID, Sprachfamilie_ID, Land_ID) VALUES
 (1, 10, 1), (2, 10, 2), (3, 45, 3), (4, 41, 4);

----------------------------------------------------------------------------------
-- Pictures (BildTyp_ID = ordinal of the picture type + 1; Material_ID = Material.ID). The
-- data here are 8 x 8 stand-ins: the build replaces the pictures of the anchor families (their
-- product and installation pictures, those of their groups too) with pictures of the family's
-- product model, drawn off screen (report/graphic/models/).
----------------------------------------------------------------------------------

INSERT INTO Bild (ID, Name, Data, Data_Klein, BildTyp_ID, Material_ID) VALUES
 (1, 'KORVANT HB headed anchor bolt', X'89504E470D0A1A0A0000000D49484452000000080000000808020000004B6D29DC000000174944415478DA6390C30118803821AF060D0D0609AC0000F71338418531F5560000000049454E44AE426082', X'89504E470D0A1A0A0000000D4948445200000001000000010802000000907753DE0000000C4944415478DA6348C8AB0100027C014BF2D447030000000049454E44AE426082', 1, 6),
 (2, 'KORVANT VR bonded anchor rod', X'89504E470D0A1A0A0000000D49484452000000080000000808020000004B6D29DC000000174944415478DA6390C3011880582360011A1A0C125801002AE531392F28F12A0000000049454E44AE426082', X'89504E470D0A1A0A0000000D4948445200000001000000010802000000907753DE0000000C4944415478DA63D00858000001BC0119618A1A850000000049454E44AE426082', 1, 6),
 (3, 'KORVANT HB installation', X'89504E470D0A1A0A0000000D49484452000000080000000808020000004B6D29DC000000154944415478DA6390C3011880B801030C0609AC0000F2903FD9F4D631640000000049454E44AE426082', X'89504E470D0A1A0A0000000D4948445200000001000000010802000000907753DE0000000C4944415478DA63686868000003040181752E01BC0000000049454E44AE426082', 2, NULL),
 (4, 'KORVANT VR installation', X'89504E470D0A1A0A0000000D49484452000000080000000808020000004B6D29DC000000174944415478DA6390C301188058A3C70D0D0D0609AC0000918F2D012B5D78080000000049454E44AE426082', X'89504E470D0A1A0A0000000D4948445200000001000000010802000000907753DE0000000C4944415478DA63D0E871030001DA00FB25AE34820000000049454E44AE426082', 2, NULL),
 (5, 'KORVANT VM 600 cartridge', X'89504E470D0A1A0A0000000D49484452000000080000000808020000004B6D29DC000000174944415478DA6390C3011880F8D93E0D34341824B002003A534A89B36C4D140000000049454E44AE426082', X'89504E470D0A1A0A0000000D4948445200000001000000010802000000907753DE0000000C4944415478DA6378B64F0300045A01CDC26864E70000000049454E44AE426082', 1, NULL),
 (6, 'Hexagon nut with washer', X'89504E470D0A1A0A0000000D49484452000000080000000808020000004B6D29DC000000154944415478DA6390C30118805804030C0609AC00002551124939270DC10000000049454E44AE426082', X'89504E470D0A1A0A0000000D4948445200000001000000010802000000907753DE0000000C4944415478DA631011110100007C003DAC7DF4770000000049454E44AE426082', 3, 3),
 (7, 'Concrete', X'89504E470D0A1A0A0000000D49484452000000080000000808020000004B6D29DC000000174944415478DA6390C301188078D5AA056868304860050053A150294A747AB40000000049454E44AE426082', X'89504E470D0A1A0A0000000D4948445200000001000000010802000000907753DE0000000C4944415478DA6358B56A010003F601F57BEC72B40000000049454E44AE426082', 4, NULL),
 (8, 'Accessory', X'89504E470D0A1A0A0000000D49484452000000080000000808020000004B6D29DC000000174944415478DA6390C3011880788B86061A1A0C1258010036262E698F5010F70000000049454E44AE426082', X'89504E470D0A1A0A0000000D4948445200000001000000010802000000907753DE0000000C4944415478DA63D8A2A1010002980105E295F2EB0000000049454E44AE426082', 1, NULL),
 (9, 'KORVANT VR threaded rod', X'89504E470D0A1A0A0000000D49484452000000080000000808020000004B6D29DC000000174944415478DA6390C3011880582360011A1A0C125801002AE531392F28F12A0000000049454E44AE426082', X'89504E470D0A1A0A0000000D4948445200000001000000010802000000907753DE0000000C4944415478DA63D00858000001BC0119618A1A850000000049454E44AE426082', 1, 6),
 (10, 'KORVANT SN hexagon nut', X'89504E470D0A1A0A0000000D49484452000000080000000808020000004B6D29DC000000154944415478DA6390C30118805804030C0609AC00002551124939270DC10000000049454E44AE426082', X'89504E470D0A1A0A0000000D4948445200000001000000010802000000907753DE0000000C4944415478DA631011110100007C003DAC7DF4770000000049454E44AE426082', 1, 3);

----------------------------------------------------------------------------------
-- Documents (Typ_ID = ordinal of the document type + 1)
----------------------------------------------------------------------------------

INSERT INTO DokumentNummer (ID, Name, Typ_ID, Standard_Land_Sprachfamilie_ID, GueltigBis, GueltigVon, MoertelFamilie_ID) VALUES
 (1, 'KV-TA 24/0101', 1, 1, '2029-12-31', '2024-03-01', NULL),
 (2, 'KV-TA 24/0102', 1, 1, '2029-12-31', '2024-03-01', 1),
 (3, 'KV-IA HB', 10, 4, '2030-12-31', '2024-01-01', NULL),
 (4, 'KV-IA VR', 10, 4, '2030-12-31', '2024-01-01', 1);

INSERT INTO Dokument (ID, Name, Pfad, DokumentNummer_ID, Land_Sprachfamilie_ID, Version) VALUES
 (1, 'KV-TA 24-0101 (de)', 'Documents/KV-TA_24-0101_de.pdf', 1, 1, '1.0'),
 (2, 'KV-TA 24-0101 (en)', 'Documents/KV-TA_24-0101_en.pdf', 1, 4, '1.0'),
 (3, 'KV-TA 24-0102 (de)', 'Documents/KV-TA_24-0102_de.pdf', 2, 1, '1.1'),
 (4, 'KV-TA 24-0102 (en)', 'Documents/KV-TA_24-0102_en.pdf', 2, 4, '1.1'),
 (5, 'KV-IA HB (en)', 'Documents/KV-IA_HB_en.pdf', 3, 4, '2.0'),
 (6, 'KV-IA HB (pl)', 'Documents/KV-IA_HB_pl.pdf', 3, 3, '2.0'),
 (7, 'KV-IA VR (en)', 'Documents/KV-IA_VR_en.pdf', 4, 4, NULL);

----------------------------------------------------------------------------------
-- Steel profiles (Profiltyp_ID = ordinal + 1). Section values of the European
-- wide-flange series as tabulated in EN 10365 (mm, mm², mm³, mm⁴).
----------------------------------------------------------------------------------

INSERT INTO Profil (ID, Profiltyp_ID, Name, Hoehe, Breite, Dicke, A, Wy, Wz, Iy, Iz, ey) VALUES
 (1, 3, '200', 190, 200, 10.0, 5383, 388600, 133600, 36920000, 13360000, 0),
 (2, 4, '200', 200, 200, 15.0, 7808, 569600, 200300, 56960000, 20030000, 0),
 (3, 4, '240', 240, 240, 17.0, 10600, 938300, 326900, 112600000, 39230000, 0),
 (4, 4, '300', 300, 300, 19.0, 14910, 1678000, 570900, 251700000, 85630000, 0);

----------------------------------------------------------------------------------
-- Base materials: normal-weight concrete C20/25 to C50/60, uncracked and cracked.
-- MaterialType_ID, VerankerungsgrundMaterial_ID, VerankerungsgrundTyp_ID = ordinal + 1.
-- Density of normal-weight concrete 2.4 kg/dm³ (EN 206 range 2.0 to 2.6).
----------------------------------------------------------------------------------

INSERT INTO BaseMaterial (ID, Name, ResID, Standard, MaterialType_ID, BrickLength, BrickWidth, BrickHeight,
  IsBrickSizeMinimum, IsStrengthAndDensityMinimum, IsOnlyStretcherBond, VerankerungsgrundMaterial_ID,
  VerankerungsgrundTyp_ID, StandardStossfugenBreite) VALUES
 (1, 'Concrete C20/25 - C50/60, uncracked', 2001, 'EN 206', 1, 0, 0, 0, 0, 0, 0, 1, 1, 0),
 (2, 'Concrete C20/25 - C50/60, cracked', 2002, 'EN 206', 2, 0, 0, 0, 0, 0, 0, 1, 2, 0);

INSERT INTO BaseMaterial_Picture (ID, BaseMaterial_ID, Picture_ID) VALUES (1, 1, 7), (2, 2, 7);

-- Strength classes C20/25 (StrengthClassID 4) to C50/60 (StrengthClassID 10).
-- Key: 10 * base material + position, so that the anchors can refer to them below.
INSERT INTO BaseMaterial_Strength (ID, BaseMaterial_ID, StrengthClass_ID, Density)
WITH RECURSIVE sc(id) AS (SELECT 4 UNION ALL SELECT id + 1 FROM sc WHERE id < 10)
SELECT bm.ID * 10 + (sc.id - 3), bm.ID, sc.id, 2.4 FROM BaseMaterial bm, sc ORDER BY 1;

----------------------------------------------------------------------------------
-- Anchor families and groups (Krafteinleitung_ID = ordinal + 1: 5 Verbundanker, 6 Kopfbolzen)
----------------------------------------------------------------------------------

INSERT INTO Familie (ID, Name, IsVerbund, IsInnengewinde, Krafteinleitung_ID, DisplayName, OnlyForTestversion, Bild_ID) VALUES
 (1, 'KORVANT HB', 0, 0, 6, 'KORVANT HB headed anchor bolt', 0, 1),
 (2, 'KORVANT VR', 1, 0, 5, 'KORVANT VR bonded anchor rod', 0, 2);

INSERT INTO Familie_Bild (ID, Bild_ID, Familie_ID) VALUES (1, 3, 1), (2, 4, 2);

INSERT INTO Familie_Produktpalette (ID, Familie_ID, Produktpalette_ID, Sortorder, UseForAutoCalculation) VALUES
 (1, 1, 1, 1, 1), (2, 1, 2, 1, 1), (3, 1, 3, 1, 1),
 (4, 2, 1, 2, 1), (5, 2, 2, 2, 0);

INSERT INTO Gruppe (ID, Name, Familie_ID, IsSupervisor, DisplayName, OnlyForTestversion, Bild_ID) VALUES
 (1, 'KORVANT HB', 1, 0, 'KORVANT HB B500', 0, 1),
 (2, 'KORVANT VR', 2, 0, 'KORVANT VR B500', 0, 2);

INSERT INTO Gruppe_Bild (ID, Bild_ID, Gruppe_ID) VALUES (1, 3, 1), (2, 4, 2);

INSERT INTO DokumentNummer_Gruppe (ID, Gruppe_ID, DokumentNummer_ID) VALUES (1, 1, 1), (2, 1, 3), (3, 2, 2), (4, 2, 4);

----------------------------------------------------------------------------------
-- Head forms (WasherUsageType_ID, DuebelKopfformTyp_ID = ordinal + 1)
----------------------------------------------------------------------------------

INSERT INTO DuebelKopfform (ID, StandardBezeichnung, Bild, Bild2, "DuebelKopfform-IsUnterlegscheibeErlaubt",
  WasherUsageType_ID, DuebelKopfformTyp_ID, IsStandard) VALUES
 (1, 'Hexagon nut with washer', NULL, NULL, 1, 3, 2, 1),
 (2, 'Hexagon nut with plate washer', NULL, NULL, 1, 3, 3, 0);

INSERT INTO DuebelKopfform_Produktpalette (ID, DuebelKopfform_ID, Produktpalette_ID, SortOrder) VALUES
 (1, 1, 1, 1), (2, 1, 2, 1), (3, 2, 1, 2);

INSERT INTO DuebelKopfform_Bild (ID, Bild_ID, DuebelKopfform_ID) VALUES (1, 6, 1), (2, 6, 2);

----------------------------------------------------------------------------------
-- Mortar family (injection mortar of the bonded rods) and screw family
----------------------------------------------------------------------------------

INSERT INTO MoertelFamilie (ID, Name, Bild_ID, IsSupervisor, DisplayName, OnlyForTestversion) VALUES
 (1, 'KORVANT VM 600', 5, 0, 'KORVANT VM 600 injection mortar', 0);

INSERT INTO MoertelFamilie_Bild (ID, Bild_ID, MoertelFamilie_ID) VALUES (1, 5, 1);

INSERT INTO MoertelFamilie_Produktpalette (ID, MoertelFamilie_ID, Produktpalette_ID, SortOrder, UseForAutoCalculation) VALUES
 (1, 1, 1, 1, 1), (2, 1, 2, 1, 0);

INSERT INTO SchraubenFamilie (ID, StandardBezeichnung, Bild, Norm) VALUES
 (1, 'KORVANT SN hexagon nut', NULL, 'ISO 4032');

INSERT INTO SchraubenFamilie_Bild (ID, Bild_ID, SchraubenFamilie_ID) VALUES (1, 10, 1);

----------------------------------------------------------------------------------
-- Articles that do not depend on the anchor size (ArtikelTyp_ID = ordinal:
-- 1 accessory, 3 mortar). Article keys 1 to 99.
----------------------------------------------------------------------------------

INSERT INTO Artikel (ArtikelID, ArtikelTyp_ID, Artikelnummer, Name, VE, ResID, Gewicht) VALUES
 (1, 3, 'KV-VM600-585', 'KORVANT VM 600 cartridge 585 ml', 12, 0, 0.95),
 (2, 3, 'KV-VM600-345', 'KORVANT VM 600 cartridge 345 ml', 12, 0, 0.60),
 (3, 1, 'KV-SM-10', 'KORVANT static mixer', 10, 0, 0.02),
 (4, 1, 'KV-AP-585', 'KORVANT dispenser 585 ml', 1, 0, 1.80),
 (5, 1, 'KV-BP-01', 'KORVANT blow-out pump', 1, 0, 0.30),
 (6, 1, 'KV-TW-300', 'KORVANT torque wrench 60-300 Nm', 1, 0, 1.60),
 (7, 1, 'KV-ME-01', 'KORVANT mixer extension', 10, 0, 0.01),
 (8, 1, 'KV-TW-700', 'KORVANT torque wrench 200-700 Nm', 1, 0, 3.40);

INSERT INTO Artikel_Produktpalette (ID, Artikel_ID, Produktpalette_ID)
SELECT ArtikelID, ArtikelID, 1 FROM Artikel WHERE ArtikelID < 100;

INSERT INTO MoertelArtikel (MoertelArtikelID, Artikel_ID, Durchmesser, DurchmesserPrefix, Moertelfamilie_ID,
  MoertelArtikelTyp_ID, Volumen, hef) VALUES
 (1, 1, 0, '', 1, 1, 585, 0),
 (2, 2, 0, '', 1, 1, 345, 0);

-- Zubehoertyp_ID = ordinal + 1: 8 blow-out pump, 9 dispenser, 10 static mixer,
-- 11 mixer extension, 16 torque wrench.
INSERT INTO ZubehoerArtikel (ZubehoerArtikelID, Artikel_ID, Zubehoertyp_ID, DurchmesserMin, DurchmesserMax,
  DurchmesserPrefix, Bild_ID, Groesse, ScheibenDicke) VALUES
 (1, 3, 10, 0, 0, '', 8, 0, 0),
 (2, 4, 9, 0, 0, '', 8, 585, 0),
 (3, 5, 8, 16, 36, 'M', 8, 0, 0),
 (4, 6, 16, 16, 24, 'M', 8, 300, 0),
 (5, 7, 11, 0, 0, '', 8, 0, 0),
 (6, 8, 16, 27, 39, 'M', 8, 700, 0);

INSERT INTO ZubehoerArtikel_Bild (ID, Bild_ID, ZubehoerArtikel_ID) VALUES (1, 8, 3), (2, 8, 4), (3, 8, 5);

-- The mixer extension belongs to the static mixer, the mixer to the dispenser (article keys).
INSERT INTO ZubehoerArtikel_ZubehoerArtikel (ID, ZubehoerArtikelFrom_ID, ZubehoerArtikelTo_ID) VALUES
 (1, 3, 7), (2, 4, 3);

-- Accessories of the whole families and of the mortar family (article keys).
INSERT INTO Artikel_Familie (ID, Artikel_ID, Familie_ID) VALUES (1, 6, 1), (2, 8, 1), (3, 6, 2), (4, 5, 2);
INSERT INTO Artikel_Moertelfamilie (ID, Artikel_ID, Moertelfamilie_ID) VALUES (1, 3, 1), (2, 4, 1), (3, 7, 1);

-- Mounting kinds of the accessories (Montageart_ID = ordinal + 1).
INSERT INTO Artikel_Montageart (ID, Artikel_ID, Montageart_ID) VALUES
 (1, 5, 1), (2, 5, 2), (3, 6, 1), (4, 6, 2), (5, 8, 1), (6, 8, 2);
