-- KORVANT sample catalogue, anchor bars: the cast-in anchor-bar family "TRM/A2" for column
-- shoes. A threaded head takes the shoe's nut; below it two ribbed B500 bars carry the force
-- into the foundation by bond and lap there with its reinforcement (force introduction
-- Verbundanker, although the bars are cast in). Sizes M16, M20, M24, M30 and M36, the threads
-- for which the family's bar table gives a bar diameter (M16 10, M20 12, M24 16, M30 25,
-- M36 28 mm).
--
-- Every size exists twice, uncracked and cracked, partners of each other as in the other
-- families. Keys: family 3, group 3; anchors 300 + n uncracked, 310 + n cracked (n = 1 for M16
-- ... 5 for M36); anchor-keyed rows 10 * anchor + i; anchor articles 2500 + 10 n + 1, their rows
-- 10 * article + i. Runs after sample_anchors.sql, whose washers (3000 + d) it shares.
--
-- Where the numbers come from (as for the headed bolts unless said otherwise):
--   * Stress areas As: ISO 898-1 coarse thread; core and pitch diameters ISO 724.
--   * Steel B500 of the strength class 500, fyk = 500, fuk = 525 N/mm² as the catalogue model
--     gives the class (as the KORVANT families): NRk,s = As fuk, VRk,s = 0.5 As fuk,
--     M0Rk,s = 1.2 Wel fuk (EN 1992-4); gamma_Ms,N = 1.4, gamma_Ms,V = 1.5 (EN 1992-4 Table 4.1).
--   * Cast-in: gamma_inst = 1.0, gamma_Mc = gamma_Mp = gamma_Msp = 1.5; k_cr,N = 8.9,
--     k_ucr,N = 12.7; k7 = 1.0, k8 = 2.0; ccr,N = 1.5 hef, scr,N = 2 ccr,N; splitting
--     ccr,sp = 1.5 hef.
--   * Embedment depths as the headed bolts of the same thread (about 17 d).
--   * Pull-out: bond of the two bars over hef, EN 1992-1-1 8.4.2 with the characteristic bond
--     strength f_bk = 2.25 f_ctk,0.05 = 2.25 x 1.5 = 3.375 N/mm² in C20/25 (good bond,
--     eta1 = eta2 = 1, no gamma_c): NRk,p = 2 pi phi hef f_bk; the same in cracked concrete.
--   * Minimum spacing 5 d and edge distance 3 d; h_min = hef + 50 mm (no head).
--   * Fire, seismic and temperature rows as the headed bolts; no fatigue assessment.
--   * Clearance holes df (EN 1992-4 Table 6.1, ISO 273 medium for M36), torques and washers
--     (ISO 7089) as the headed bolts.
--   * Suitable for stand-off mounting (the shoe stands on levelling nuts), not for clamping; no
--     drill diameter and no drilling method: the bars are cast in.

----------------------------------------------------------------------------------
-- Family and group (Krafteinleitung_ID = ordinal + 1: 5 Verbundanker)
----------------------------------------------------------------------------------

-- The family's own product (11) and installation (12) pictures; the build replaces their data
-- with pictures of the family's model (report/graphic/models/).
INSERT INTO Bild (ID, Name, Data, Data_Klein, BildTyp_ID, Material_ID) VALUES
 (11, 'TRM/A2 anchor bar', X'89504E470D0A1A0A0000000D49484452000000080000000808020000004B6D29DC000000154944415478DA6390C3011880B801030C0609AC0000F2903FD9F4D631640000000049454E44AE426082', X'89504E470D0A1A0A0000000D4948445200000001000000010802000000907753DE0000000C4944415478DA63686868000003040181752E01BC0000000049454E44AE426082', 1, 6),
 (12, 'TRM/A2 installation', X'89504E470D0A1A0A0000000D49484452000000080000000808020000004B6D29DC000000154944415478DA6390C3011880B801030C0609AC0000F2903FD9F4D631640000000049454E44AE426082', X'89504E470D0A1A0A0000000D4948445200000001000000010802000000907753DE0000000C4944415478DA63686868000003040181752E01BC0000000049454E44AE426082', 2, NULL);

INSERT INTO Familie (ID, Name, IsVerbund, IsInnengewinde, Krafteinleitung_ID, DisplayName, OnlyForTestversion, Bild_ID) VALUES
 (3, 'TRM/A2', 0, 0, 5, 'TRM/A2 anchor bars for column shoes', 0, 11);

INSERT INTO Familie_Bild (ID, Bild_ID, Familie_ID) VALUES (3, 12, 3);

INSERT INTO Familie_Produktpalette (ID, Familie_ID, Produktpalette_ID, Sortorder, UseForAutoCalculation) VALUES
 (6, 3, 1, 3, 1), (7, 3, 2, 3, 1);

INSERT INTO Gruppe (ID, Name, Familie_ID, IsSupervisor, DisplayName, OnlyForTestversion, Bild_ID) VALUES
 (3, 'TRM/A2', 3, 0, 'TRM/A2 B500', 0, 11);

INSERT INTO Gruppe_Bild (ID, Bild_ID, Gruppe_ID) VALUES (3, 12, 3);

-- The torque wrenches of the headed bolts serve the anchor bars too.
INSERT INTO Artikel_Familie (ID, Artikel_ID, Familie_ID) VALUES (5, 6, 3), (6, 8, 3);

----------------------------------------------------------------------------------
-- Size parameters (temporary; dropped at the end)
----------------------------------------------------------------------------------

CREATE TEMP TABLE size_param (
  n INTEGER, d REAL, bar REAL, As_ REAL, d3 REAL, d2 REAL, hef REAL, df REAL, tinst REAL, plate REAL,
  washer_d REAL, washer_t REAL);

INSERT INTO size_param (n, d, bar, As_, d3, d2, hef, df, tinst, plate, washer_d, washer_t) VALUES
 (1, 16, 10, 157, 13.546, 14.701, 270, 18, 100, 20, 30, 3),
 (2, 20, 12, 245, 16.933, 18.376, 340, 22, 150, 25, 37, 3),
 (3, 24, 16, 353, 20.319, 22.051, 410, 26, 250, 30, 44, 4),
 (4, 30, 25, 561, 25.706, 27.727, 510, 33, 400, 40, 56, 4),
 (5, 36, 28, 817, 31.093, 33.402, 610, 39, 500, 45, 66, 5);

-- One row per anchor with every derived value (forces in kN, moments in Nm).
CREATE TEMP TABLE anchor_param AS
SELECT
  s.*,
  c.cracked,
  300 + 10 * c.cracked + s.n AS id,
  'M' || CAST(s.d AS INTEGER) AS thread,
  525.0 AS fuk, 500.0 AS fyk,
  round(s.As_ * 525.0 / 1000.0, 1) AS nrks,
  round(0.5 * s.As_ * 525.0 / 1000.0, 1) AS vrks,
  round(1.2 * (pi() * pow(sqrt(4.0 * s.As_ / pi()), 3) / 32.0) * 525.0 / 1000.0, 0) AS mrks,
  CASE c.cracked WHEN 1 THEN 8.9 ELSE 12.7 END AS k1,
  round(2 * pi() * s.bar * s.hef * 3.375 / 1000.0, 1) AS nrkp,
  CASE WHEN s.d <= 24 THEN min(s.hef, 12 * s.d) ELSE min(s.hef, max(8 * s.d, 300)) END AS lf,
  5 * s.d AS smin,
  3 * s.d AS cmin,
  s.hef + 50 AS hmin
FROM size_param s, (SELECT 0 AS cracked UNION ALL SELECT 1) c;

-- Concrete cone resistance in C20/25 (used for the fire and splitting values).
ALTER TABLE anchor_param ADD COLUMN n0rkc REAL;
UPDATE anchor_param SET n0rkc = round(k1 * sqrt(20.0) * pow(hef, 1.5) / 1000.0, 1);

----------------------------------------------------------------------------------
-- Anchors (Material 6 = matBSt, Festigkeitsklasse 18 = fkt500, Reinigungstyp 3 = rtNone;
-- BaseMaterial 1 uncracked, 2 cracked)
----------------------------------------------------------------------------------

INSERT INTO Duebel (ID, Name, IsSupervisorOnly, Visible, Material_ID, Festigkeitsklasse_ID, Reinigungstyp_ID,
  MoerteFamilie_ID, BaseMaterial_ID, IsWassergefuelltesBohrloch, IsDemontierbar, Durchmesser, Kerndurchmesser,
  Tinst, Bohrernenndurchmesser, Spannungsquerschnitt, hef, df, df_durchsteck, IsMehrfachbefestigung,
  IsAbstandsMontage, IsKlemmung, IsSeismic, IsDynamic, hnom, le, Tmax, Bohrlochtiefe)
SELECT id, 'TRM/A2', 0, 0, 6, 18, 3, NULL, 1 + cracked, 0, 0, thread, d3,
  tinst, 0, As_, hef, df, df, 0, 1, 0, cracked, 0, hef, 0, tinst, hef
FROM anchor_param ORDER BY id;

INSERT INTO Duebel_Gruppe (ID, Duebel_ID, Gruppe_ID) SELECT id, id, 3 FROM anchor_param ORDER BY id;

INSERT INTO Duebel_Programm (ID, Duebel_ID, Programm_ID) SELECT id * 10 + 1, id, 1 FROM anchor_param ORDER BY 1;

-- Cast in before the column is set (Montageart_ID = ordinal + 1).
INSERT INTO Duebel_Montageart (ID, Duebel_ID, Montageart_ID) SELECT id * 10 + 2, id, 2 FROM anchor_param ORDER BY 1;

INSERT INTO Duebel_Feuerwiderstand (ID, Duebel_ID, Feuerwiderstand_ID)
WITH RECURSIVE f(k) AS (SELECT 2 UNION ALL SELECT k + 1 FROM f WHERE k < 5)
SELECT a.id * 10 + f.k, a.id, f.k FROM anchor_param a, f ORDER BY 1;

INSERT INTO Duebel_DuebelKopfform (ID, Duebel_ID, DuebelKopfform_ID)
SELECT id * 10 + 1, id, 1 FROM anchor_param
UNION ALL SELECT id * 10 + 2, id, 2 FROM anchor_param ORDER BY 1;

INSERT INTO Duebel_Schraubenfamilie (ID, Duebel_ID, Schraubenfamilie_ID) SELECT id, id, 1 FROM anchor_param ORDER BY id;

INSERT INTO Duebel_BaseMaterial_Strength (ID, Duebel_ID, BaseMaterial_Strength_ID, PsiValue)
WITH RECURSIVE k(pos, fck) AS (SELECT 1, 20.0 UNION ALL SELECT pos + 1, fck + 5 FROM k WHERE pos < 7)
SELECT a.id * 10 + k.pos, a.id, (1 + a.cracked) * 10 + k.pos, round(sqrt(k.fck / 20.0), 2)
FROM anchor_param a, k ORDER BY 1;

INSERT INTO DuebelGuid (ID, Duebel_ID, "DuebelGuid-GUID")
SELECT id, id, printf('{4B4F5256-%04X-4A00-8000-%012d}', id, id) FROM anchor_param ORDER BY id;

----------------------------------------------------------------------------------
-- EN 1992-4 data
----------------------------------------------------------------------------------

INSERT INTO DuebelEN1992_4Mechanical (ID, Duebel_ID, cmin2, smin2, scrsp, ccrsp, sminRand2, cminRand2, dnom,
  GammaMcpq, GammaMcq2, lf, Nrkp, mind, mindred, GammaMc_Wassergefuellt, GammaMsp_Wassergefuellt,
  GammaMp_Wassergefuellt, N_Verschiebung, Delta_N_0, Delta_N_unendlich, V_Verschiebung, Delta_V_0,
  Delta_V_unendlich, Gamma2_N, Gamma2_V, fyk, fuk, smin, cmin, GammaMp, GammaMc, scrn, ccrn, sminRand, cminRand,
  k1, k7, k8, Nrks, Vrks, Mrks, Gamma_Ms_N, Gamma_Ms_V, Gamma_Msqm, hef_max, GammaMsp, IsAbweichungSpaltenW_FAZ,
  NRksp0_Fall1, NRksp0_Fall2, NRksp0_Mindest, ScrSp_Fall2, CcrSp_Fall2, ScrSp_Mindest, CcrSp_Mindest,
  smin_Red, cmin_Red, sminRand_Red, cminRand_Red, HasVariableVerankerungstiefe, Asp, hsp, Apr_req,
  s_cr_sp_Formula, c_cr_sp_Formula, s_cr_N_Formula, c_cr_N_Formula, E_s, psi_c_Formula, hmin_Formula,
  h0_Formula, lf_Formula, ErhoehtesDfZulaessig, ScrSp_Mindest_Fall2, CcrSp_Mindest_Fall2,
  IsAbweichungSpaltenW_VIZ, ScrSp_Fall2_Formel, CcrSp_Fall2_Formel)
SELECT id, id, cmin, smin, 3.0 * hef, 1.5 * hef, smin, cmin, d,
  1.5, 1.5, lf, nrkp, hmin, hmin,
  1.5, 1.5, 1.5,
  round(min(nrks / 1.4, min(nrkp, n0rkc) / 1.5) / 1.4, 1),
  0.4 + 0.2 * cracked,
  0.8 + 0.4 * cracked,
  round(vrks / 1.5 / 1.4, 1),
  round(1.5 + 0.08 * d, 1),
  round(1.5 * (1.5 + 0.08 * d), 1),
  1.0, 1.0, fyk, fuk, smin, cmin,
  1.5, 1.5,
  3.0 * hef, 1.5 * hef, smin, cmin,
  k1, 1.0, 2.0, nrks, vrks, mrks,
  1.4, 1.5, 1.5, hef, 1.5, 0,
  min(nrkp, n0rkc), min(nrkp, n0rkc), round(0.8 * min(nrkp, n0rkc), 1),
  3.0 * hef, 1.5 * hef, 3.0 * hef, 1.5 * hef,
  0, 0, 0, 0, 0, NULL, NULL, 0,
  '2*ccrsp', '1,5*hef', '2*ccrn', '1,5*hef', 200000, NULL, 'hef+50', 'hef',
  'min(hef;' || CAST(CASE WHEN d <= 24 THEN 12 * d ELSE max(8 * d, 300) END AS INTEGER) || ')',
  0, 3.0 * hef, 1.5 * hef, 0, '2*ccrsp', '1,5*hef'
FROM anchor_param ORDER BY id;

-- Temperature ranges 40/24, 80/50 and 120/72 °C: bond of cast-in bars does not fall with them.
INSERT INTO TemperaturbereichEN1992_4Mechanical (ID, Duebel_ID, KurzzeitTemperatur, LangzeitTemperatur,
  Nrkp_StandardDicke, Nrkp_MindestDicke, Nrkp_maxN, Nrkp_Seis)
WITH t(k, kurz, lang) AS (VALUES (1, 40, 24), (2, 80, 50), (3, 120, 72))
SELECT a.id * 10 + t.k, a.id, t.kurz, t.lang, a.nrkp, a.nrkp, a.nrkp, CASE WHEN a.cracked THEN a.nrkp END
FROM anchor_param a, t ORDER BY 1;

-- Fire (kN, Nm, mm), EN 1992-4 Annex D simplified as for the headed bolts.
INSERT INTO Brandbeanspruchung (ID, Duebel_ID, Nrksfi30, Nrksfi60, Nrksfi90, Nrksfi120, Nrkpfi30, Nrkpfi60,
  Nrkpfi90, Nrkpfi120, Nrkcfi30, Nrkcfi60, Nrkcfi90, Nrkcfi120, Vrksfi30, Vrksfi60, Vrksfi90, Vrksfi120,
  Mrks0fi30, Mrks0fi60, Mrks0fi90, Mrks0fi120, scrnfi, ccrnfi, cminfi, sminfi)
SELECT id, id,
  round(As_ * 30 / 1000.0, 1), round(As_ * 25 / 1000.0, 1), round(As_ * 20 / 1000.0, 1), round(As_ * 16 / 1000.0, 1),
  round(0.25 * nrkp, 1), round(0.25 * nrkp, 1), round(0.25 * nrkp, 1), round(0.2 * nrkp, 1),
  round(min(hef / 200.0, 1.0) * n0rkc, 1), round(min(hef / 200.0, 1.0) * n0rkc, 1),
  round(min(hef / 200.0, 1.0) * n0rkc, 1), round(0.8 * min(hef / 200.0, 1.0) * n0rkc, 1),
  round(As_ * 30 / 1000.0, 1), round(As_ * 25 / 1000.0, 1), round(As_ * 20 / 1000.0, 1), round(As_ * 16 / 1000.0, 1),
  round(mrks * 30 / 525.0, 0), round(mrks * 25 / 525.0, 0), round(mrks * 20 / 525.0, 0), round(mrks * 16 / 525.0, 0),
  4 * hef, 2 * hef, CAST(cmin AS INTEGER), smin
FROM anchor_param ORDER BY id;

-- Seismic data in cracked concrete (C1 and C2), factors as for the headed bolts.
INSERT INTO CustomEUSeismik (CustomEUSeismikID, Duebel_ID, IsSeismicC1, IsSeismicC2, Nrks0Seis_C1, Nrks0Seis_C2,
  AlphaGap_Stahlversagen_Lochspiel, AlphaGap_Stahlversagen_KeinLochspiel, AlphaGap_Betonausbruch_Lochspiel,
  AlphaGap_Betonausbruch_KeinLochspiel, AlphaGap_Spalten_Lochspiel, AlphaGap_Spalten_KeinLochspiel,
  AlphaGap_StahlversagenQ_Lochspiel, AlphaGap_StahlversagenQ_KeinLochspiel, AlphaGap_Betonkantenbruch_Lochspiel,
  AlphaGap_Betonkantenbruch_KeinLochspiel, AlphaGap_Pryout_Lochspiel, AlphaGap_Pryout_KeinLochspiel,
  AlphaSeis_Stahlversagen_1, AlphaSeis_Stahlversagen_n, AlphaSeis_Betonausbruch_1, AlphaSeis_Betonausbruch_n,
  AlphaSeis_Spalten_1, AlphaSeis_Spalten_n, AlphaSeis_StahlversagenQ_1, AlphaSeis_StahlversagenQ_n,
  AlphaSeis_Betonkantenbruch_1, AlphaSeis_Betonkantenbruch_n, AlphaSeis_Pryout_1, AlphaSeis_Pryout_n)
SELECT id, id, 1, 1, nrks, nrks,
  1.0, 1.0, 1.0, 1.0, 1.0, 1.0,
  0.5, 1.0, 0.5, 1.0, 0.5, 1.0,
  1.0, 1.0, 0.85, 0.75,
  1.0, 0.85, 1.0, 0.85,
  1.0, 0.85, 0.85, 0.75
FROM anchor_param WHERE cracked ORDER BY id;

INSERT INTO SeismikEN1992_4Mechanical (SeismikEN1992_4MechanicalID, Duebel_ID, Nrkp0Seis_C1, Nrkp0Seis_C2,
  AlphaSeis_Herausziehen_1, AlphaSeis_Herausziehen_n, AlphaGap_Herausziehen_Lochspiel,
  AlphaGap_Herausziehen_KeinLochspiel, DeltaNSeis, DeltaVSeis, DeltaNSeis_ULS, DeltaVSeis_ULS,
  Nrkp0Seis_72_120_C1, Nrkp0Seis_72_120_C2, IsPsiCSeisAbweichung_C1, IsPsiCSeisAbweichung_C2,
  GammaMsNSeis_C1, GammaMsVSeis_C1, GammaMcpSeis_C1, K8_Seis, HasDivergentDelta, DivergentDeltaNSeis,
  DivergentDeltaNSeis_ULS, DivergentDeltaVSeis, DivergentDeltaVSeis_ULS, DivergentVrks0Seis_C2, HasDivergentVrks,
  NrkpSeis_C2_Formula, VrksSeis_C1_Formula, VrksSeis_C2_Formula, DeltaNSeis_Formula, DeltaNSeis_ULS_Formula,
  DeltaVSeis_Formula, DeltaVSeis_ULS_Formula, NrkpSeis_72_120_C2_Formula, NrkpSeis_C1_Formula,
  NrkpSeis_72_120_C1_Formula, Vrks0Seis_C1, Vrks0Seis_C2)
SELECT id, id, nrkp, round(nrkp * 0.8, 1),
  1.0, 0.85, 1.0, 1.0,
  1.5, 3.5, 4.0, 7.0,
  nrkp, round(nrkp * 0.8, 1),
  0, 0, 1.4, 1.5, 1.5, 2.0, 0, 0, 0, 0, 0, 0, 0,
  replace(printf('%.1f', nrkp * 0.8), '.', ','),
  replace(printf('%.1f', 0.75 * vrks), '.', ','),
  replace(printf('%.1f', 0.6 * vrks), '.', ','),
  '1,5', '4,0', '3,5', '7,0',
  replace(printf('%.1f', nrkp * 0.8), '.', ','),
  replace(printf('%.1f', nrkp), '.', ','),
  replace(printf('%.1f', nrkp), '.', ','),
  round(0.75 * vrks, 1), round(0.6 * vrks, 1)
FROM anchor_param WHERE cracked ORDER BY id;

----------------------------------------------------------------------------------
-- Articles (ArtikelTyp_ID 0 = anchor): one length per size, the fixture thickness of the
-- shoe's base plate plus 50 mm; l = hef + tfix + MSU (thread above the bars for nut and
-- washer). Weight: the threaded head over tfix + MSU and the two bars over hef, steel
-- 7.85 kg/dm³.
----------------------------------------------------------------------------------

CREATE TEMP TABLE anchor_article AS
SELECT s.n, s.d, s.bar, s.hef, s.plate, s.washer_d, s.washer_t,
  2500 + 10 * s.n + 1 AS art,
  s.plate + 50 AS tfix,
  round(1.6 * s.d + 10) AS msu
FROM size_param s;

ALTER TABLE anchor_article ADD COLUMN l REAL;
UPDATE anchor_article SET l = hef + tfix + msu;

INSERT INTO Artikel (ArtikelID, ArtikelTyp_ID, Artikelnummer, Name, VE, ResID, Gewicht)
SELECT art, 0, printf('KV-A2-M%d-%04d', d, l), printf('TRM/A2 M%dx%d B500', d, l),
  CASE WHEN d <= 24 THEN 4 ELSE 2 END, 0,
  round((pi() / 4 * d * d * (tfix + msu) + 2 * pi() / 4 * bar * bar * hef) * 7.85e-6, 2)
FROM anchor_article ORDER BY art;

INSERT INTO DuebelArtikel (DuebelArtikelID, Artikel_ID, tfix, l, MSU, DuebelKopfform_ID, AnforderungErfuelltAb, dh,
  DurchmesserUScheibe, HoeheUScheibe)
SELECT art, art, tfix, l, msu, 1, 0, 0, washer_d, washer_t FROM anchor_article ORDER BY art;

INSERT INTO AnschlussgewindeDurchmesser (ID, DuebelArtikelID, Durchmesser)
SELECT art, art, 'M' || CAST(d AS INTEGER) FROM anchor_article ORDER BY art;

INSERT INTO Artikel_Produktpalette (ID, Artikel_ID, Produktpalette_ID)
SELECT art * 10 + 1, art, 1 FROM anchor_article
UNION ALL SELECT art * 10 + 2, art, 2 FROM anchor_article
ORDER BY 1;

-- The anchor article and the washer of the size (special accessory).
INSERT INTO Artikel_Duebel (ID, Artikel_ID, Duebel_ID)
SELECT a.id * 10 + 1, aa.art, a.id FROM anchor_param a JOIN anchor_article aa ON aa.n = a.n
UNION ALL
SELECT a.id * 10 + 5, 3000 + a.d, a.id FROM anchor_param a
ORDER BY 1;

INSERT INTO DuebelArtikel_ZubehoerArtikel (ID, ZubehoerArtikel_ID, DuebelArtikel_ID)
SELECT art * 10 + 1, 3000 + d, art FROM anchor_article ORDER BY 1;

DROP TABLE temp.anchor_article;
DROP TABLE temp.anchor_param;
DROP TABLE temp.size_param;
