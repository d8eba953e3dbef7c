-- KORVANT sample catalogue (2 of 3): the two anchor families for column shoes with
-- their articles, accessories, EN 1992-4 data, fire, seismic and fatigue rows,
-- temperature ranges, drilling and cleaning factors.
--
--   KORVANT HB  cast-in headed anchor bolts M16 to M39 (B500 threaded bar with a head)
--   KORVANT VR  bonded anchor rods M16 to M30 in the KORVANT VM 600 injection mortar
--
-- Every size exists twice, once assessed for uncracked and once for cracked concrete;
-- the two rows of one size are each other's partner anchor. Anchor keys:
--   HB uncracked 100 + n, HB cracked 110 + n, VR uncracked 200 + n, VR cracked 210 + n
-- (n = 1 for M16 ... 7 for M39). Property rows of one anchor use the anchor key.
--
-- Where the numbers come from:
--   * Stress areas As: ISO 898-1 (coarse thread): M16 157, M20 245, M24 353, M27 459,
--     M30 561, M36 817, M39 976 mm². Core diameter d3 and pitch diameter d2: ISO 724.
--   * Steel: B500 threaded bars of the strength class 500, fyk = 500 N/mm², fuk = 525 N/mm²:
--     the values the catalogue model gives the class (ft/fyk = 1.05, the least ratio of
--     EN 1992-1-1 Annex C, Table C.1, class A), so the stored strengths and the strength class
--     of a row agree. NRk,s = As fuk; VRk,s = k6 As fuk with k6 = 0.5 (EN 1992-4 7.2.2.3.1,
--     500 < fuk <= 1000); M0Rk,s = 1.2 Wel fuk (EN 1992-4 (7.37)), Wel of the stress-area
--     circle.
--   * Partial factors, EN 1992-4 Table 4.1: gamma_Ms,N = 1.2 fuk/fyk >= 1.4 -> 1.4;
--     gamma_Ms,V = 1.5 because fyk/fuk > 0.8; gamma_Mc = gamma_Mp = gamma_Msp =
--     1.5 x gamma_inst with gamma_inst = 1.0 for cast-in anchors and 1.2 for the
--     bonded rods (1.4 in water-filled holes): 1.5, 1.8, 2.1.
--   * Concrete cone factors, EN 1992-4: cast-in k_cr,N = 8.9, k_ucr,N = 12.7;
--     post-installed k_cr,N = 7.7, k_ucr,N = 11.0. k7 = 1.0 (ductile steel),
--     k8 = 2.0 (pry-out, hef >= 60 mm). ccr,N = 1.5 hef, scr,N = 2 ccr,N.
--   * Embedment depths: about 17 d for the headed bolts and 12 d for the bonded rods,
--     within the 12 to 25 d of anchor bolts for column shoes. The headed bolts have the one
--     depth of their length; the bonded rods may be set deeper, up to hef,max = 20 d (the
--     upper limit of typical ETAs for injection systems, e.g. 8 d <= hef <= 20 d), so the
--     design optimises their depth between the catalogue hef and hef,max.
--   * Pull-out of headed bolts, EN 1992-4: NRk,p = k2 Ah fck with k2 = 7.5 cracked,
--     10.5 uncracked, head diameter 2.5 d, fck = 20 N/mm² (C20/25).
--   * Bond strengths of the bonded rods, typical ETA values for vinylester injection
--     systems in C20/25 (temperature range 40/24 °C): tau_Rk,cr = 8, tau_Rk,ucr = 12
--     N/mm²; 80/50 °C x 0.85, 120/72 °C x 0.6. NRk,p = pi d hef tau_Rk.
--   * psi_c: headed bolts (fck/20)^0.5 (1.58 at C50/60); bonded rods (fck/20)^0.1.
--   * Clearance holes df: EN 1992-4 Table 6.1 (up to d = 30), ISO 273 medium series
--     for M36 and M39. Drill diameters of the bonded rods d0 = d + 2 to d + 5 (typical ETA).
--   * Minimum spacing and edge distance: headed 5 d / 3 d, bonded 5 d / 5 d (typical ETA).
--   * Splitting: headed ccr,sp = 1.5 hef; bonded ccr,sp = 1.0 hef for h/hef >= 2,
--     4.6 hef - 1.8 h between, 2.26 hef for h/hef <= 1.3 (typical ETA formula).
--   * Effective length lf (EN 1992-4, concrete edge failure): min(hef; 12 dnom) for
--     dnom <= 24 mm, min(hef; max(8 dnom; 300)) above, written per size with hef as the only
--     variable (as is the minimum thickness of the bonded rods).
--   * Displacements: typical ETA ranges, delta_N0 0.3 to 1.0 mm, delta_Ninf 0.8 to 2 mm
--     under N = NRk/(gamma_M 1.4); delta_V0 2 to 5 mm, delta_Vinf 1.5 x delta_V0.
--   * Fire (EN 1992-4 Annex D, simplified): sigma_Rk,s,fi = 30/25/20/16 N/mm² for
--     R30/R60/R90/R120; NRk,p,fi = 0.25 NRk,p (R30 to R90), 0.2 NRk,p (R120);
--     NRk,c,fi = hef/200 N0Rk,c <= N0Rk,c (R30 to R90), 0.8 of it at R120 (C20/25);
--     scr,N,fi = 4 hef, ccr,N,fi = 2 hef.
--   * Seismic (EN 1992-4 Annex C): alpha_gap 1.0 in tension, 0.5 in shear with an
--     annular gap; alpha_seis single/group: steel 1.0/1.0 (N) and 1.0/0.85 (V), cone
--     and pry-out 0.85/0.75, pull-out, splitting and edge 1.0/0.85. Seismic shear
--     resistances typical ETA ratios V0Rk,s,seis/VRk,s = 0.75 (C1), 0.6 (C2).
--   * Fatigue of the headed bolts: EN 1993-1-9 detail category 50 for threaded bolts in
--     tension (fatigue limit 0.737 x 50 = 37 N/mm²), 25 N/mm² in shear (typical ETA
--     ratio); gamma_Ms,fat = 1.35, gamma_Mc,fat = 1.5, concrete factors 0.5,
--     interaction exponents alpha_s = 0.7, alpha_c = 1.5.
--   * Torques: typical values for B500 threaded bars with hexagon nuts.
--   * Washers: ISO 7089 outer diameters and thicknesses.

----------------------------------------------------------------------------------
-- Size parameters (temporary; dropped at the end)
----------------------------------------------------------------------------------

CREATE TEMP TABLE size_param (
  fam TEXT, n INTEGER, d REAL, As_ REAL, d3 REAL, d2 REAL, hef REAL,
  head_t REAL, dh REAL, df REAL, d0 REAL, tinst REAL, plate REAL,
  washer_d REAL, washer_t REAL);

INSERT INTO size_param (fam, n, d, As_, d3, d2, hef, head_t, dh, df, d0, tinst, plate, washer_d, washer_t) VALUES
 ('HB', 1, 16, 157, 13.546, 14.701, 270, 13, 40, 18, 0, 100, 20, 30, 3),
 ('HB', 2, 20, 245, 16.933, 18.376, 340, 16, 50, 22, 0, 150, 25, 37, 3),
 ('HB', 3, 24, 353, 20.319, 22.051, 410, 19, 60, 26, 0, 250, 30, 44, 4),
 ('HB', 4, 27, 459, 23.319, 25.051, 460, 22, 68, 30, 0, 300, 35, 50, 4),
 ('HB', 5, 30, 561, 25.706, 27.727, 510, 24, 75, 33, 0, 400, 40, 56, 4),
 ('HB', 6, 36, 817, 31.093, 33.402, 610, 29, 90, 39, 0, 500, 45, 66, 5),
 ('HB', 7, 39, 976, 34.093, 36.402, 660, 31, 98, 42, 0, 600, 50, 72, 6),
 ('VR', 1, 16, 157, 13.546, 14.701, 200, 0, 0, 18, 18, 80, 20, 30, 3),
 ('VR', 2, 20, 245, 16.933, 18.376, 250, 0, 0, 22, 24, 120, 25, 37, 3),
 ('VR', 3, 24, 353, 20.319, 22.051, 300, 0, 0, 26, 28, 160, 30, 44, 4),
 ('VR', 4, 27, 459, 23.319, 25.051, 340, 0, 0, 30, 32, 180, 35, 50, 4),
 ('VR', 5, 30, 561, 25.706, 27.727, 370, 0, 0, 33, 35, 200, 40, 56, 4);

-- One row per anchor with every derived value (forces in kN, moments in Nm).
CREATE TEMP TABLE anchor_param AS
SELECT
  s.*,
  c.cracked,
  (CASE s.fam WHEN 'HB' THEN 100 ELSE 200 END) + 10 * c.cracked + s.n AS id,
  'M' || CAST(s.d AS INTEGER) AS thread,
  (s.fam = 'HB') AS cast_in,
  525.0 AS fuk, 500.0 AS fyk,
  round(s.As_ * 525.0 / 1000.0, 1) AS nrks,
  round(0.5 * s.As_ * 525.0 / 1000.0, 1) AS vrks,
  round(1.2 * (pi() * pow(sqrt(4.0 * s.As_ / pi()), 3) / 32.0) * 525.0 / 1000.0, 0) AS mrks,
  CASE WHEN s.fam = 'HB' THEN 1.0 ELSE 1.2 END AS g_inst,
  CASE WHEN s.fam = 'HB' THEN (CASE c.cracked WHEN 1 THEN 8.9 ELSE 12.7 END)
       ELSE (CASE c.cracked WHEN 1 THEN 7.7 ELSE 11.0 END) END AS k1,
  CASE WHEN s.fam = 'HB'
       THEN round((CASE c.cracked WHEN 1 THEN 7.5 ELSE 10.5 END) * pi() / 4.0 * (s.dh * s.dh - s.d * s.d) * 20.0 / 1000.0, 1)
       ELSE round(pi() * s.d * s.hef * (CASE c.cracked WHEN 1 THEN 8.0 ELSE 12.0 END) / 1000.0, 1) END AS nrkp,
  CASE WHEN s.d <= 24 THEN min(s.hef, 12 * s.d) ELSE min(s.hef, max(8 * s.d, 300)) END AS lf,
  5 * s.d AS smin,
  CASE WHEN s.fam = 'HB' THEN 3 * s.d ELSE 5 * s.d END AS cmin,
  CASE WHEN s.fam = 'HB' THEN s.hef + s.head_t + 50 ELSE max(s.hef + 2 * s.d0, 100) END AS hmin,
  CASE WHEN s.fam = 'HB' THEN s.hef + s.head_t ELSE s.hef END AS hnom
FROM size_param s, (SELECT 0 AS cracked UNION ALL SELECT 1) c;

-- Concrete cone resistance in C20/25 (used for the fire and splitting values).
ALTER TABLE anchor_param ADD COLUMN n0rkc REAL;
UPDATE anchor_param SET n0rkc = round(k1 * sqrt(20.0) * pow(hef, 1.5) / 1000.0, 1);

----------------------------------------------------------------------------------
-- Anchors (Material 6 = matBSt, Festigkeitsklasse 18 = fkt500, Reinigungstyp 1 =
-- rtStandard, 3 = rtNone; BaseMaterial 1 uncracked, 2 cracked)
-- All of them are anchor bolts of column shoes: the shoe stands on levelling nuts above
-- the foundation, so every bolt is suitable for stand-off mounting (IsAbstandsMontage 1);
-- the bolts are not approved for clamping a fixture at a distance (IsKlemmung 0).
----------------------------------------------------------------------------------

INSERT INTO Duebel (ID, Name, IsSupervisorOnly, Visible, Material_ID, Festigkeitsklasse_ID, Reinigungstyp_ID,
  MoerteFamilie_ID, BaseMaterial_ID, IsWassergefuelltesBohrloch, IsDemontierbar, Durchmesser, Kerndurchmesser,
  Tinst, Bohrernenndurchmesser, Spannungsquerschnitt, hef, df, df_durchsteck, IsMehrfachbefestigung,
  IsAbstandsMontage, IsKlemmung, IsSeismic, IsDynamic, hnom, le, Tmax, Bohrlochtiefe)
SELECT id, 'KORVANT ' || fam, 0, 0, 6, 18, CASE WHEN cast_in THEN 3 ELSE 1 END,
  CASE WHEN cast_in THEN NULL ELSE 1 END, 1 + cracked, NOT cast_in, 0, thread, d3,
  tinst, d0, As_, hef, df, CASE WHEN cast_in THEN df ELSE d0 + 2 END, 0,
  1, 0, cracked, cast_in, hnom, 0, tinst, CASE WHEN cast_in THEN hnom ELSE hef END
FROM anchor_param ORDER BY id;

INSERT INTO Duebel_Gruppe (ID, Duebel_ID, Gruppe_ID)
SELECT id, id, CASE WHEN cast_in THEN 1 ELSE 2 END FROM anchor_param ORDER BY id;

-- Every anchor serves the program "Column"; the headed bolts also "Baseplate".
INSERT INTO Duebel_Programm (ID, Duebel_ID, Programm_ID)
SELECT id * 10 + 1, id, 1 FROM anchor_param
UNION ALL SELECT id * 10 + 2, id, 2 FROM anchor_param WHERE cast_in ORDER BY 1;

-- Mounting kinds (Montageart_ID = ordinal + 1): cast-in bolts are pre-positioned,
-- bonded rods may be set before or through the column shoe.
INSERT INTO Duebel_Montageart (ID, Duebel_ID, Montageart_ID)
SELECT id * 10 + 2, id, 2 FROM anchor_param
UNION ALL SELECT id * 10 + 1, id, 1 FROM anchor_param WHERE NOT cast_in ORDER BY 1;

-- Fire resistance classes R30 to R120 (Feuerwiderstand_ID = ordinal + 1).
INSERT INTO Duebel_Feuerwiderstand (ID, Duebel_ID, Feuerwiderstand_ID)
WITH RECURSIVE f(k) AS (SELECT 2 UNION ALL SELECT k + 1 FROM f WHERE k < 5)
SELECT a.id * 10 + f.k, a.id, f.k FROM anchor_param a, f ORDER BY 1;

INSERT INTO Duebel_DuebelKopfform (ID, Duebel_ID, DuebelKopfform_ID)
SELECT id * 10 + 1, id, 1 FROM anchor_param
UNION ALL SELECT id * 10 + 2, id, 2 FROM anchor_param ORDER BY 1;

INSERT INTO Duebel_Schraubenfamilie (ID, Duebel_ID, Schraubenfamilie_ID) SELECT id, id, 1 FROM anchor_param ORDER BY id;

-- Admissible strengths with psi_c (BaseMaterial_Strength key = 10 * material + 1..7).
INSERT INTO Duebel_BaseMaterial_Strength (ID, Duebel_ID, BaseMaterial_Strength_ID, PsiValue)
WITH RECURSIVE k(pos, fck) AS (SELECT 1, 20.0 UNION ALL SELECT pos + 1, fck + 5 FROM k WHERE pos < 7)
SELECT a.id * 10 + k.pos, a.id, (1 + a.cracked) * 10 + k.pos,
  round(CASE WHEN a.cast_in THEN sqrt(k.fck / 20.0) ELSE pow(k.fck / 20.0, 0.1) END, 2)
FROM anchor_param a, k ORDER BY 1;

-- Drilling methods of the bonded rods (Bohrverfahren_ID = ordinal + 1: 1 hammer, 2 diamond)
-- with their cleaning and partial factors (Reinigungstyp_ID 1 standard, 2 premium).
INSERT INTO Duebel_Bohrverfahren (ID, Duebel_ID, Bohrverfahren_ID)
SELECT id * 10 + 1, id, 1 FROM anchor_param WHERE NOT cast_in
UNION ALL SELECT id * 10 + 2, id, 2 FROM anchor_param WHERE NOT cast_in ORDER BY 1;

INSERT INTO Duebel_Bohrverfahren_Reinigung (ID, Duebel_Bohrverfahren_ID, Reinigungstyp_ID, Gamma_instN, Gamma_Mc,
  Gamma_Mp, Gamma_Msp, Gamma_instNWaterfilled, Gamma_McWaterfilled, Gamma_MpWaterfilled, Gamma_MspWaterfilled)
SELECT id * 10 + 1, id * 10 + 1, 1, 1.2, 1.8, 1.8, 1.8, 1.4, 2.1, 2.1, 2.1 FROM anchor_param WHERE NOT cast_in
UNION ALL
SELECT id * 10 + 2, id * 10 + 1, 2, 1.0, 1.5, 1.5, 1.5, 1.2, 1.8, 1.8, 1.8 FROM anchor_param WHERE NOT cast_in
UNION ALL
SELECT id * 10 + 3, id * 10 + 2, 1, 1.4, 2.1, 2.1, 2.1, 1.4, 2.1, 2.1, 2.1 FROM anchor_param WHERE NOT cast_in
ORDER BY 1;

INSERT INTO SeismikDuebel_Bohrverfahren (ID, Duebel_ID, Bohrverfahren_ID)
SELECT id, id, 1 FROM anchor_param WHERE NOT cast_in AND cracked ORDER BY id;

INSERT INTO Duebel_Ankerstange (ID, Duebel_ID, Ankerstange_ID) SELECT id, id, 1 FROM anchor_param WHERE NOT cast_in ORDER BY id;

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
SELECT id, id, cmin, smin,
  CASE WHEN cast_in THEN 3.0 * hef ELSE 2.0 * hef END,
  CASE WHEN cast_in THEN 1.5 * hef ELSE 1.0 * hef END,
  smin, cmin, d,
  1.5, 1.5, lf, nrkp, hmin, hmin,
  1.5 * CASE WHEN cast_in THEN 1.0 ELSE 1.4 END,
  1.5 * CASE WHEN cast_in THEN 1.0 ELSE 1.4 END,
  1.5 * CASE WHEN cast_in THEN 1.0 ELSE 1.4 END,
  round(min(nrks / 1.4, min(nrkp, n0rkc) / (1.5 * g_inst)) / 1.4, 1),
  CASE WHEN cast_in THEN 0.4 ELSE 0.5 END + 0.2 * cracked,
  CASE WHEN cast_in THEN 0.8 ELSE 1.0 END + 0.4 * cracked,
  round(vrks / 1.5 / 1.4, 1),
  round(1.5 + 0.08 * d, 1),
  round(1.5 * (1.5 + 0.08 * d), 1),
  g_inst, 1.0, fyk, fuk, smin, cmin,
  round(1.5 * g_inst, 2), round(1.5 * g_inst, 2),
  3.0 * hef, 1.5 * hef, smin, cmin,
  k1, 1.0, 2.0, nrks, vrks, mrks,
  1.4, 1.5, 1.5, CASE WHEN cast_in THEN hef ELSE 20 * d END, round(1.5 * g_inst, 2), 0,
  min(nrkp, n0rkc), min(nrkp, n0rkc), round(0.8 * min(nrkp, n0rkc), 1),
  CASE WHEN cast_in THEN 3.0 * hef ELSE 2.0 * hef END,
  CASE WHEN cast_in THEN 1.5 * hef ELSE 1.0 * hef END,
  CASE WHEN cast_in THEN 3.0 * hef ELSE round(4.52 * hef, 0) END,
  CASE WHEN cast_in THEN 1.5 * hef ELSE round(2.26 * hef, 0) END,
  0, 0, 0, 0, NOT cast_in, NULL, NULL, 0,
  '2*ccrsp',
  CASE WHEN cast_in THEN '1,5*hef' ELSE 'if(h/hef>=2;1,0*hef;if(h/hef>1,3;4,6*hef-1,8*h;2,26*hef))' END,
  '2*ccrn', '1,5*hef', 200000,
  CASE WHEN cast_in THEN NULL ELSE '(fck/20)^0,1' END,
  CASE WHEN cast_in THEN 'hef+' || CAST(head_t + 50 AS INTEGER) ELSE 'max(hef+' || CAST(2 * d0 AS INTEGER) || ';100)' END,
  CASE WHEN cast_in THEN 'hnom' ELSE 'hef' END,
  'min(hef;' || CAST(CASE WHEN d <= 24 THEN 12 * d ELSE max(8 * d, 300) END AS INTEGER) || ')',
  0,
  CASE WHEN cast_in THEN 3.0 * hef ELSE round(4.52 * hef, 0) END,
  CASE WHEN cast_in THEN 1.5 * hef ELSE round(2.26 * hef, 0) END,
  0, '2*ccrsp',
  CASE WHEN cast_in THEN '1,5*hef' ELSE 'if(h/hef>=2;1,0*hef;if(h/hef>1,3;4,6*hef-1,8*h;2,26*hef))' END
FROM anchor_param ORDER BY id;

----------------------------------------------------------------------------------
-- Temperature ranges 40/24, 80/50 and 120/72 °C (pull-out resistance in kN, C20/25)
----------------------------------------------------------------------------------

INSERT INTO TemperaturbereichEN1992_4Mechanical (ID, Duebel_ID, KurzzeitTemperatur, LangzeitTemperatur,
  Nrkp_StandardDicke, Nrkp_MindestDicke, Nrkp_maxN, Nrkp_Seis)
WITH t(k, kurz, lang, factor_bonded) AS (VALUES (1, 40, 24, 1.0), (2, 80, 50, 0.85), (3, 120, 72, 0.6))
SELECT a.id * 10 + t.k, a.id, t.kurz, t.lang,
  round(a.nrkp * CASE WHEN a.cast_in THEN 1.0 ELSE t.factor_bonded END, 1),
  round(a.nrkp * CASE WHEN a.cast_in THEN 1.0 ELSE 0.9 * t.factor_bonded END, 1),
  round(a.nrkp * CASE WHEN a.cast_in THEN 1.0 ELSE t.factor_bonded END, 1),
  CASE WHEN a.cracked THEN round(a.nrkp * CASE WHEN a.cast_in THEN 1.0 ELSE 0.9 * t.factor_bonded END, 1) END
FROM anchor_param a, t ORDER BY 1;

----------------------------------------------------------------------------------
-- Fire (kN, Nm, mm)
----------------------------------------------------------------------------------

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

----------------------------------------------------------------------------------
-- Seismic data of the anchors in cracked concrete (C1 and C2)
----------------------------------------------------------------------------------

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
SELECT id, id,
  round(nrkp * CASE WHEN cast_in THEN 1.0 ELSE 0.9 END, 1),
  round(nrkp * CASE WHEN cast_in THEN 0.8 ELSE 0.8 END, 1),
  1.0, 0.85, 1.0, 1.0,
  CASE WHEN cast_in THEN 1.5 ELSE 2.0 END, CASE WHEN cast_in THEN 3.5 ELSE 4.0 END,
  CASE WHEN cast_in THEN 4.0 ELSE 5.0 END, CASE WHEN cast_in THEN 7.0 ELSE 8.0 END,
  round(nrkp * CASE WHEN cast_in THEN 1.0 ELSE 0.54 END, 1),
  round(nrkp * CASE WHEN cast_in THEN 0.8 ELSE 0.48 END, 1),
  0, 0, 1.4, 1.5, 1.5, 2.0, 0, 0, 0, 0, 0, 0, 0,
  -- Pull-out under seismic actions: a number for the headed bolts, a bond formula in
  -- hef for the bonded rods (tau_Rk,seis = 0.9 resp. 0.8 tau_Rk,cr).
  CASE WHEN cast_in THEN replace(printf('%.1f', nrkp * 0.8), '.', ',')
       ELSE printf('pi*%d*hef*6,4/1000', d) END,
  replace(printf('%.1f', 0.75 * vrks), '.', ','),
  replace(printf('%.1f', 0.6 * vrks), '.', ','),
  CASE WHEN cast_in THEN '1,5' ELSE '2,0' END,
  CASE WHEN cast_in THEN '4,0' ELSE '5,0' END,
  CASE WHEN cast_in THEN '3,5' ELSE '4,0' END,
  CASE WHEN cast_in THEN '7,0' ELSE '8,0' END,
  CASE WHEN cast_in THEN replace(printf('%.1f', nrkp * 0.8), '.', ',')
       ELSE printf('pi*%d*hef*3,84/1000', d) END,
  CASE WHEN cast_in THEN replace(printf('%.1f', nrkp), '.', ',')
       ELSE printf('pi*%d*hef*7,2/1000', d) END,
  CASE WHEN cast_in THEN replace(printf('%.1f', nrkp), '.', ',')
       ELSE printf('pi*%d*hef*4,32/1000', d) END,
  round(0.75 * vrks, 1), round(0.6 * vrks, 1)
FROM anchor_param WHERE cracked ORDER BY id;

----------------------------------------------------------------------------------
-- Fatigue data of the headed bolts
----------------------------------------------------------------------------------

INSERT INTO DynamicEN1992_4 (DynamicEN1992_4ID, Duebel_ID, d_f, tfix_min, s_min, c_min, Delta_NRks0_inf,
  Gamma_MsN_fat, Factor_Delta_NRkc0_inf, Factor_Delta_NRksp0_inf, Factor_Delta_NRkcb0_inf, Gamma_McN_fat, Psi_FN,
  Delta_VRks0_inf, Gamma_MsV_fat, Factor_Delta_VRkcp0_inf, Factor_Delta_VRkc0_inf, Gamma_McV_fat, Psi_FV,
  Alpha_s, Alpha_c)
SELECT id, id, df, plate, smin, cmin, round(As_ * 37 / 1000.0, 1),
  1.35, 0.5, 0.5, 0.5, 1.5, 0.8,
  round(As_ * 25 / 1000.0, 1), 1.35, 0.5, 0.5, 1.5, 0.8,
  0.7, 1.5
FROM anchor_param WHERE cast_in ORDER BY id;

----------------------------------------------------------------------------------
-- Articles of the sizes (ArtikelTyp_ID = ordinal: 0 anchor, 1 accessory, 2 screw)
--   anchor articles: HB 1000 + 10 n + 1 (standard joint) / + 2 (long), VR 2000 + 10 n + 1
--   washers 3000 + d, hexagon nuts 4000 + d, cleaning brushes 5000 + d, drill bits 6000 + d
-- Weights: steel density 7.85 kg/dm³.
----------------------------------------------------------------------------------

CREATE TEMP TABLE anchor_article AS
SELECT s.fam, s.n, s.d, s.hef, s.head_t, s.dh, s.plate, s.washer_d, s.washer_t,
  CASE s.fam WHEN 'HB' THEN 1000 ELSE 2000 END + 10 * s.n + j.j AS art,
  s.plate + 50 * j.j AS tfix,
  round(1.6 * s.d + 10) + s.head_t AS msu
FROM size_param s, (SELECT 1 AS j UNION ALL SELECT 2) j
WHERE s.fam = 'HB' OR j.j = 1;

ALTER TABLE anchor_article ADD COLUMN l REAL;
UPDATE anchor_article SET l = hef + tfix + msu;

INSERT INTO Artikel (ArtikelID, ArtikelTyp_ID, Artikelnummer, Name, VE, ResID, Gewicht)
SELECT art, 0, printf('KV-%s-M%d-%04d', fam, d, l), printf('KORVANT %s M%dx%d B500', fam, d, l),
  CASE WHEN d <= 24 THEN 4 ELSE 2 END, 0, round(pi() / 4 * d * d * l * 7.85e-6, 2)
FROM anchor_article ORDER BY art;

INSERT INTO DuebelArtikel (DuebelArtikelID, Artikel_ID, tfix, l, MSU, DuebelKopfform_ID, AnforderungErfuelltAb, dh,
  DurchmesserUScheibe, HoeheUScheibe)
-- dh: the head's diameter of the headed bolts (none for the rods).
SELECT art, art, tfix, l, msu, 1, 0, dh, washer_d, washer_t FROM anchor_article ORDER BY art;

INSERT INTO AnschlussgewindeDurchmesser (ID, DuebelArtikelID, Durchmesser)
SELECT art, art, 'M' || CAST(d AS INTEGER) FROM anchor_article ORDER BY art;

-- Washers (one per diameter, shared by both families; Zubehoertyp 13 = zatNone),
-- cleaning brushes (1 = zatReinigungsbuerste) and drill bits (18 = zatBohrerSDSmax).
INSERT INTO Artikel (ArtikelID, ArtikelTyp_ID, Artikelnummer, Name, VE, ResID, Gewicht)
SELECT 3000 + d, 1, printf('KV-W-%d', d), printf('KORVANT washer %d x %d x %d', d + 1, washer_d, washer_t), 10, 0,
  round(pi() / 4 * (washer_d * washer_d - (d + 1) * (d + 1)) * washer_t * 7.85e-6, 3)
FROM size_param WHERE fam = 'HB'
UNION ALL
SELECT 5000 + d, 1, printf('KV-RB-%d', d0), printf('KORVANT cleaning brush %d mm', d0), 1, 0, 0.05
FROM size_param WHERE fam = 'VR'
UNION ALL
SELECT 6000 + d, 1, printf('KV-DB-%d', d0), printf('KORVANT drill bit SDS-max %d mm', d0), 1, 0, round(0.4 + d0 / 40.0, 2)
FROM size_param WHERE fam = 'VR'
ORDER BY 1;

INSERT INTO ZubehoerArtikel (ZubehoerArtikelID, Artikel_ID, Zubehoertyp_ID, DurchmesserMin, DurchmesserMax,
  DurchmesserPrefix, Bild_ID, Groesse, ScheibenDicke)
SELECT 3000 + d, 3000 + d, 13, d, d, 'M', 8, washer_d, washer_t FROM size_param WHERE fam = 'HB'
UNION ALL SELECT 5000 + d, 5000 + d, 1, d, d, 'M', 8, d0, 0 FROM size_param WHERE fam = 'VR'
UNION ALL SELECT 6000 + d, 6000 + d, 18, d0, d0, 'Ø', 8, d0, 0 FROM size_param WHERE fam = 'VR'
ORDER BY 1;

-- Hexagon nuts ISO 4032 (Material 3 = matGV, galvanised; installation torque of the size).
INSERT INTO Artikel (ArtikelID, ArtikelTyp_ID, Artikelnummer, Name, VE, ResID, Gewicht)
SELECT 4000 + d, 2, printf('KV-SN-%d', d), printf('KORVANT hexagon nut M%d', d), 10, 0, round(0.0075 * d * d * d / 1000.0, 3)
FROM size_param WHERE fam = 'HB' ORDER BY 1;

INSERT INTO SchraubenArtikel (SchraubenArtikelID, Artikel_ID, Durchmesser, DurchmesserPrefix, Material_ID,
  Schraubenfamilie_ID, tfix, Tinst)
SELECT 4000 + d, 4000 + d, d, 'M', 3, 1, 0, tinst FROM size_param WHERE fam = 'HB' ORDER BY 1;

INSERT INTO Artikel_Produktpalette (ID, Artikel_ID, Produktpalette_ID)
SELECT ArtikelID * 10 + 1, ArtikelID, 1 FROM Artikel WHERE ArtikelID >= 1000
UNION ALL SELECT ArtikelID * 10 + 2, ArtikelID, 2 FROM Artikel WHERE ArtikelID >= 1000
ORDER BY 1;

-- Mounting kinds of accessories and nuts (Montageart_ID = ordinal + 1).
INSERT INTO Artikel_Montageart (ID, Artikel_ID, Montageart_ID)
SELECT ArtikelID * 10 + 2, ArtikelID, 2 FROM Artikel WHERE ArtikelID >= 3000
UNION ALL SELECT ArtikelID * 10 + 1, ArtikelID, 1 FROM Artikel WHERE ArtikelID >= 5000
ORDER BY 1;

-- Articles of the anchors: anchor articles and the washer of the size (special accessory).
INSERT INTO Artikel_Duebel (ID, Artikel_ID, Duebel_ID)
SELECT a.id * 10 + aa.art % 10, aa.art, a.id
FROM anchor_param a JOIN anchor_article aa ON aa.fam = a.fam AND aa.n = a.n
UNION ALL
SELECT a.id * 10 + 5, 3000 + a.d, a.id FROM anchor_param a
ORDER BY 1;

-- The washer is also an accessory of every anchor article of its size; the bonded rods
-- add brush and drill bit.
INSERT INTO DuebelArtikel_ZubehoerArtikel (ID, ZubehoerArtikel_ID, DuebelArtikel_ID)
SELECT art * 10 + 1, 3000 + d, art FROM anchor_article
UNION ALL SELECT art * 10 + 2, 5000 + d, art FROM anchor_article WHERE fam = 'VR'
UNION ALL SELECT art * 10 + 3, 6000 + d, art FROM anchor_article WHERE fam = 'VR'
ORDER BY 1;

----------------------------------------------------------------------------------
-- Anchor rod of the bonded family (Material 6 = matBSt, Festigkeitsklasse 18 = fkt500)
----------------------------------------------------------------------------------

INSERT INTO Ankerstange (ID, Bezeichnung, DuebelGruppe_ID, Material_ID, Festigkeitsklasse_ID) VALUES
 (1, 'KORVANT VR threaded rod B500', 2, 6, 18);

INSERT INTO AnkerstangeDurchmesser (ID, Ankerstange_ID, Durchmesser, Kerndurchmesser, Spannungsquerschnitt,
  NRk_s, VRk_s, MRk_s, Flankendurchmesser, d_nom)
SELECT 10 + n, 1, thread, d3, As_, nrks, vrks, mrks, d2, d FROM anchor_param WHERE fam = 'VR' AND NOT cracked ORDER BY n;

INSERT INTO Ankerstange_Produktpalette (ID, Ankerstange_ID, Produktpalette_ID) VALUES (1, 1, 1), (2, 1, 2);
INSERT INTO Ankerstange_Bild (ID, Bild_ID, Ankerstange_ID) VALUES (1, 9, 1);

INSERT INTO Artikel_AnkerstangeDurchmesser (ID, Artikel_ID, AnkerstangeDurchmesser_ID)
SELECT art, art, 10 + n FROM anchor_article WHERE fam = 'VR'
UNION ALL SELECT 5000 + d, 5000 + d, 10 + n FROM size_param WHERE fam = 'VR'
ORDER BY 1;

DROP TABLE temp.anchor_article;
DROP TABLE temp.anchor_param;
DROP TABLE temp.size_param;
