-- Large synthetic catalogue for the load benchmark: run after the schema and the sample
-- data. Every sample anchor (with its articles and all its property and relation rows)
-- is copied K times; copy k gets its own pair of groups and the anchor name suffix k, so
-- the cracked/uncracked partners stay paired within one copy.
--   anchor keys       + k * 1000     (sample anchors are 101 .. 315)
--   anchor-keyed rows + k * 10000    (their keys are 10 * anchor + i)
--   anchor articles   + k * 10000    (sample anchor articles are 1011 .. 2551)
--   article-keyed rows+ k * 100000   (their keys are 10 * article + i)
--   groups            + k * 10
-- Accessories, washers, nuts and lookup rows are shared by all copies.

CREATE TEMP TABLE copies AS
WITH RECURSIVE c(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM c WHERE k < 200)
SELECT k FROM c;

-- Anchor articles are the articles below 3000.
CREATE TEMP VIEW shift AS SELECT k, k * 1000 AS a, k * 10000 AS r, k * 100000 AS ar, k * 10 AS g FROM copies;

INSERT INTO Gruppe (ID, Name, Familie_ID, IsSupervisor, DisplayName, OnlyForTestversion, Bild_ID)
SELECT ID + g, Name || printf(' %03d', k), Familie_ID, IsSupervisor, DisplayName || printf(' %03d', k), OnlyForTestversion, Bild_ID
FROM Gruppe, shift WHERE ID < 10;
INSERT INTO Gruppe_Bild (ID, Bild_ID, Gruppe_ID) SELECT ID + g, Bild_ID, Gruppe_ID + g FROM Gruppe_Bild, shift WHERE Gruppe_ID < 10;
INSERT INTO DokumentNummer_Gruppe (ID, Gruppe_ID, DokumentNummer_ID)
SELECT ID + g, Gruppe_ID + g, DokumentNummer_ID FROM DokumentNummer_Gruppe, shift WHERE Gruppe_ID < 10;

INSERT INTO Duebel (ID, Name, IsSupervisorOnly, Visible, Material_ID, Festigkeitsklasse_ID, Reinigungstyp_ID,
  MoerteFamilie_ID, BaseMaterial_ID, IsWassergefuelltesBohrloch, IsDemontierbar, Durchmesser, Kerndurchmesser,
  Tinst, Bohrernenndurchmesser, Spannungsquerschnitt, hef, df, df_durchsteck, IsMehrfachbefestigung,
  IsAbstandsMontage, IsKlemmung, IsSeismic, IsDynamic, hnom, le, Tmax, Bohrlochtiefe)
SELECT ID + a, Name || printf(' %03d', k), IsSupervisorOnly, Visible, Material_ID, Festigkeitsklasse_ID,
  Reinigungstyp_ID, MoerteFamilie_ID, BaseMaterial_ID, IsWassergefuelltesBohrloch, IsDemontierbar, Durchmesser,
  Kerndurchmesser, Tinst, Bohrernenndurchmesser, Spannungsquerschnitt, hef, df, df_durchsteck,
  IsMehrfachbefestigung, IsAbstandsMontage, IsKlemmung, IsSeismic, IsDynamic, hnom, le, Tmax, Bohrlochtiefe
FROM Duebel, shift WHERE ID < 1000;

INSERT INTO Duebel_Gruppe (ID, Duebel_ID, Gruppe_ID) SELECT ID + a, Duebel_ID + a, Gruppe_ID + g FROM Duebel_Gruppe, shift WHERE Duebel_ID < 1000;
INSERT INTO Duebel_Programm (ID, Duebel_ID, Programm_ID) SELECT ID + r, Duebel_ID + a, Programm_ID FROM Duebel_Programm, shift WHERE Duebel_ID < 1000;
INSERT INTO Duebel_Montageart (ID, Duebel_ID, Montageart_ID) SELECT ID + r, Duebel_ID + a, Montageart_ID FROM Duebel_Montageart, shift WHERE Duebel_ID < 1000;
INSERT INTO Duebel_Feuerwiderstand (ID, Duebel_ID, Feuerwiderstand_ID) SELECT ID + r, Duebel_ID + a, Feuerwiderstand_ID FROM Duebel_Feuerwiderstand, shift WHERE Duebel_ID < 1000;
INSERT INTO Duebel_DuebelKopfform (ID, Duebel_ID, DuebelKopfform_ID) SELECT ID + r, Duebel_ID + a, DuebelKopfform_ID FROM Duebel_DuebelKopfform, shift WHERE Duebel_ID < 1000;
INSERT INTO Duebel_Schraubenfamilie (ID, Duebel_ID, Schraubenfamilie_ID) SELECT ID + a, Duebel_ID + a, Schraubenfamilie_ID FROM Duebel_Schraubenfamilie, shift WHERE Duebel_ID < 1000;
INSERT INTO Duebel_Ankerstange (ID, Duebel_ID, Ankerstange_ID) SELECT ID + a, Duebel_ID + a, Ankerstange_ID FROM Duebel_Ankerstange, shift WHERE Duebel_ID < 1000;
INSERT INTO Duebel_BaseMaterial_Strength (ID, Duebel_ID, BaseMaterial_Strength_ID, PsiValue)
SELECT ID + r, Duebel_ID + a, BaseMaterial_Strength_ID, PsiValue FROM Duebel_BaseMaterial_Strength, shift WHERE Duebel_ID < 1000;
INSERT INTO Duebel_Bohrverfahren (ID, Duebel_ID, Bohrverfahren_ID) SELECT ID + r, Duebel_ID + a, Bohrverfahren_ID FROM Duebel_Bohrverfahren, shift WHERE Duebel_ID < 1000;
INSERT INTO Duebel_Bohrverfahren_Reinigung (ID, Duebel_Bohrverfahren_ID, Reinigungstyp_ID, Gamma_instN, Gamma_Mc,
  Gamma_Mp, Gamma_Msp, Gamma_instNWaterfilled, Gamma_McWaterfilled, Gamma_MpWaterfilled, Gamma_MspWaterfilled)
SELECT ID + r, Duebel_Bohrverfahren_ID + r, Reinigungstyp_ID, Gamma_instN, Gamma_Mc, Gamma_Mp, Gamma_Msp,
  Gamma_instNWaterfilled, Gamma_McWaterfilled, Gamma_MpWaterfilled, Gamma_MspWaterfilled
FROM Duebel_Bohrverfahren_Reinigung, shift WHERE ID < 10000;
INSERT INTO SeismikDuebel_Bohrverfahren (ID, Duebel_ID, Bohrverfahren_ID) SELECT ID + a, Duebel_ID + a, Bohrverfahren_ID FROM SeismikDuebel_Bohrverfahren, shift WHERE Duebel_ID < 1000;
INSERT INTO DuebelGuid (ID, Duebel_ID, "DuebelGuid-GUID")
SELECT ID + a, Duebel_ID + a, printf('{4B4F5256-%04X-4A00-8000-%012d}', k, Duebel_ID + a) FROM DuebelGuid, shift WHERE Duebel_ID < 1000;

-- Wide property tables: copy into a temporary table, shift the keys, append.
CREATE TEMP TABLE x AS SELECT t.*, s.a AS shift_a FROM DuebelEN1992_4Mechanical t, shift s WHERE t.Duebel_ID < 1000;
UPDATE x SET ID = ID + shift_a, Duebel_ID = Duebel_ID + shift_a;
ALTER TABLE x DROP COLUMN shift_a;
INSERT INTO DuebelEN1992_4Mechanical SELECT * FROM x;
DROP TABLE x;

CREATE TEMP TABLE x AS SELECT t.*, s.a AS shift_a FROM Brandbeanspruchung t, shift s WHERE t.Duebel_ID < 1000;
UPDATE x SET ID = ID + shift_a, Duebel_ID = Duebel_ID + shift_a;
ALTER TABLE x DROP COLUMN shift_a;
INSERT INTO Brandbeanspruchung SELECT * FROM x;
DROP TABLE x;

CREATE TEMP TABLE x AS SELECT t.*, s.a AS shift_a FROM CustomEUSeismik t, shift s WHERE t.Duebel_ID < 1000;
UPDATE x SET CustomEUSeismikID = CustomEUSeismikID + shift_a, Duebel_ID = Duebel_ID + shift_a;
ALTER TABLE x DROP COLUMN shift_a;
INSERT INTO CustomEUSeismik SELECT * FROM x;
DROP TABLE x;

CREATE TEMP TABLE x AS SELECT t.*, s.a AS shift_a FROM SeismikEN1992_4Mechanical t, shift s WHERE t.Duebel_ID < 1000;
UPDATE x SET SeismikEN1992_4MechanicalID = SeismikEN1992_4MechanicalID + shift_a, Duebel_ID = Duebel_ID + shift_a;
ALTER TABLE x DROP COLUMN shift_a;
INSERT INTO SeismikEN1992_4Mechanical SELECT * FROM x;
DROP TABLE x;

CREATE TEMP TABLE x AS SELECT t.*, s.a AS shift_a FROM DynamicEN1992_4 t, shift s WHERE t.Duebel_ID < 1000;
UPDATE x SET DynamicEN1992_4ID = DynamicEN1992_4ID + shift_a, Duebel_ID = Duebel_ID + shift_a;
ALTER TABLE x DROP COLUMN shift_a;
INSERT INTO DynamicEN1992_4 SELECT * FROM x;
DROP TABLE x;

CREATE TEMP TABLE x AS SELECT t.*, s.a AS shift_a, s.r AS shift_r FROM TemperaturbereichEN1992_4Mechanical t, shift s
WHERE t.Duebel_ID < 1000;
UPDATE x SET ID = ID + shift_r, Duebel_ID = Duebel_ID + shift_a;
ALTER TABLE x DROP COLUMN shift_a;
ALTER TABLE x DROP COLUMN shift_r;
INSERT INTO TemperaturbereichEN1992_4Mechanical SELECT * FROM x;
DROP TABLE x;

-- Anchor articles of every copy, with their ranges, accessories, thread diameters and rods.
CREATE TEMP TABLE x AS SELECT t.*, s.k AS copy_k, s.r AS shift_r FROM Artikel t, shift s WHERE t.ArtikelID < 3000 AND t.ArtikelTyp_ID = 0;
UPDATE x SET ArtikelID = ArtikelID + shift_r, Artikelnummer = Artikelnummer || printf('-%03d', copy_k);
ALTER TABLE x DROP COLUMN copy_k;
ALTER TABLE x DROP COLUMN shift_r;
INSERT INTO Artikel SELECT * FROM x;
DROP TABLE x;

CREATE TEMP TABLE x AS SELECT t.*, s.r AS shift_r FROM DuebelArtikel t, shift s WHERE t.DuebelArtikelID < 3000;
UPDATE x SET DuebelArtikelID = DuebelArtikelID + shift_r, Artikel_ID = Artikel_ID + shift_r;
ALTER TABLE x DROP COLUMN shift_r;
INSERT INTO DuebelArtikel SELECT * FROM x;
DROP TABLE x;

INSERT INTO AnschlussgewindeDurchmesser (ID, DuebelArtikelID, Durchmesser)
SELECT ID + r, DuebelArtikelID + r, Durchmesser FROM AnschlussgewindeDurchmesser, shift WHERE DuebelArtikelID < 3000;
INSERT INTO Artikel_Produktpalette (ID, Artikel_ID, Produktpalette_ID)
SELECT ID + ar, Artikel_ID + r, Produktpalette_ID FROM Artikel_Produktpalette, shift WHERE Artikel_ID BETWEEN 1000 AND 2999;
INSERT INTO DuebelArtikel_ZubehoerArtikel (ID, ZubehoerArtikel_ID, DuebelArtikel_ID)
SELECT ID + ar, ZubehoerArtikel_ID, DuebelArtikel_ID + r FROM DuebelArtikel_ZubehoerArtikel, shift WHERE DuebelArtikel_ID < 3000;
INSERT INTO Artikel_AnkerstangeDurchmesser (ID, Artikel_ID, AnkerstangeDurchmesser_ID)
SELECT ID + r, Artikel_ID + r, AnkerstangeDurchmesser_ID FROM Artikel_AnkerstangeDurchmesser, shift WHERE Artikel_ID < 3000;
INSERT INTO Artikel_Duebel (ID, Artikel_ID, Duebel_ID)
SELECT ID + r, CASE WHEN Artikel_ID < 3000 THEN Artikel_ID + r ELSE Artikel_ID END, Duebel_ID + a
FROM Artikel_Duebel, shift WHERE Duebel_ID < 1000;

DROP VIEW temp.shift;
DROP TABLE temp.copies;
