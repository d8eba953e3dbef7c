-- KORVANT sample catalogue (3 of 3): column shoes for the headed anchor bolts M16 to M39
-- and their reduction factors under fire.
--
-- Where the numbers come from:
--   * ResistanceSteel: design tension resistance of the shoe, governed by its bolt,
--     NRd,s = As fuk / gamma_Ms = As x 550 / 1.4 (kN; see the anchor data).
--   * Bars welded to the shoe: B500B reinforcement; lap length about 50 bar diameters
--     (EN 1992-1-1 lap lengths in C25/30, good bond); bending radius distance 4 bar
--     diameters (EN 1992-1-1 mandrel diameters).
--   * Minimum spacings: technical-assessment values 5 d (6 d for the third case),
--     geometric values from the shoe width; minimum edge distance from cover and shoe width.
--   * Grout joint heights: 30 to 40 mm minimum, 50 mm standard (typical for column shoes).
--   * Fire: steel temperatures at the shoe by fire class and smallest column dimension
--     (typical values of column-shoe fire assessments, 200 to 620 °C); FactorAnchor =
--     k_s(theta) of hot-rolled reinforcing steel (EN 1992-1-2 Table 3.2a, class N),
--     FactorScrew = k_b(theta) of bolts (EN 1993-1-2 Annex D), interpolated linearly.
--   * ModelFile: the OBJ mesh of the shoe in Common/, drawn at build time from this row
--     (report/graphic/models/): base plate of Thickness with the bolt's hole, side and back
--     plates up to Height over Width, the anchor bars up to FrontBarTop.
-- ThreadSize, lengths and dimensions in mm.

CREATE TEMP TABLE shoe_param (n INTEGER, d REAL, As_ REAL, height REAL, thickness REAL, width REAL,
  front_bar REAL, rear_bar REAL, min_edge REAL, min_joint REAL);

INSERT INTO shoe_param (n, d, As_, height, thickness, width, front_bar, rear_bar, min_edge, min_joint) VALUES
 (1, 16, 157, 110, 20, 90, 12, 10, 60, 30),
 (2, 20, 245, 130, 25, 105, 14, 12, 65, 30),
 (3, 24, 353, 150, 30, 120, 16, 14, 70, 30),
 (4, 27, 459, 170, 35, 135, 16, 16, 75, 40),
 (5, 30, 561, 190, 40, 150, 20, 16, 80, 40),
 (6, 36, 817, 220, 45, 175, 25, 20, 90, 40),
 (7, 39, 976, 240, 50, 190, 25, 20, 95, 40);

INSERT INTO ColumnShoe (id, Name, RefNo, RefNoInsertCorner, RefNoInsertSide, RefNoBush, ModelFile, ThreadSize,
  StirrupPos1_2, OverlapLength, ResistanceSteel, MinEdgeDistance, MinSpacing1ETA, MinSpacing1Geo, MinSpacing2ETA,
  MinSpacing2Geo, MinSpacing3ETA, MinSpacing3Geo, MinJointHeight, StdJointHeight, Thickness, Height,
  FrontBarDiameter, FrontBarTop, FrontBarEdgeDistance, FrontBarCornerDistance, FrontBarRadialDistance,
  RearBarDiameter, RearBarBottom, RearBarDistance, Width)
SELECT n, printf('KORVANT CS %d', d), printf('KV-CS-%d', d), printf('KV-CS-%d-IC', d), printf('KV-CS-%d-IS', d),
  printf('KV-CS-%d-B', d), printf('KV-CS-%d.obj', d), d,
  40 + 10 * n, 50 * front_bar, round(As_ * 550 / 1.4 / 1000.0, 1), min_edge,
  5 * d, width + 10, 5 * d, width + 30, 6 * d, 2 * width, min_joint, 50, thickness, height,
  front_bar, height - 20, 40 + front_bar / 2, 50 + front_bar, 4 * front_bar,
  rear_bar, thickness + 10, 40 + rear_bar, width
FROM shoe_param ORDER BY n;

-- Steel temperature (°C) by fire class and smallest column dimension (mm).
CREATE TEMP TABLE shoe_fire_temp (fire_class INTEGER, dim REAL, temp REAL);
INSERT INTO shoe_fire_temp (fire_class, dim, temp) VALUES
 (1, 250, 300), (1, 300, 250), (1, 400, 200),
 (2, 250, 430), (2, 300, 380), (2, 400, 320),
 (3, 250, 540), (3, 300, 470), (3, 400, 400),
 (4, 250, 620), (4, 300, 550), (4, 400, 470);

-- Reduction factors at the tabulated temperatures (kind 'A' reinforcing steel, 'S' bolts).
CREATE TEMP TABLE steel_reduction (kind TEXT, temp REAL, factor REAL);
INSERT INTO steel_reduction (kind, temp, factor) VALUES
 ('A', 20, 1.0), ('A', 400, 1.0), ('A', 500, 0.78), ('A', 600, 0.47), ('A', 700, 0.23), ('A', 800, 0.11),
 ('S', 20, 1.0), ('S', 100, 0.968), ('S', 150, 0.952), ('S', 200, 0.935), ('S', 300, 0.903),
 ('S', 400, 0.775), ('S', 500, 0.55), ('S', 600, 0.22), ('S', 700, 0.1), ('S', 800, 0.067);

CREATE TEMP VIEW steel_reduction_at AS
SELECT f.fire_class, f.dim, f.temp, lo.kind,
  round(lo.factor + (hi.factor - lo.factor) * (f.temp - lo.temp) / (hi.temp - lo.temp), 3) AS factor
FROM shoe_fire_temp f
JOIN steel_reduction lo ON lo.temp <= f.temp
JOIN steel_reduction hi ON hi.kind = lo.kind AND hi.temp > f.temp
WHERE lo.temp = (SELECT max(temp) FROM steel_reduction x WHERE x.kind = lo.kind AND x.temp <= f.temp)
  AND hi.temp = (SELECT min(temp) FROM steel_reduction x WHERE x.kind = lo.kind AND x.temp > f.temp);

-- FireClass: 1 R30, 2 R60, 3 R90, 4 R120.
INSERT INTO ColumnShoeFire (id, ColumnShoe_Id, MinColumnDimension, FireClass, Temperature, FactorAnchor, FactorScrew)
SELECT s.n * 100 + a.fire_class * 10 + CAST(a.dim / 100 AS INTEGER), s.n, a.dim, a.fire_class, a.temp, a.factor, b.factor
FROM shoe_param s
JOIN steel_reduction_at a ON a.kind = 'A'
JOIN steel_reduction_at b ON b.kind = 'S' AND b.fire_class = a.fire_class AND b.dim = a.dim
ORDER BY 1;

DROP VIEW temp.steel_reduction_at;
DROP TABLE temp.steel_reduction;
DROP TABLE temp.shoe_fire_temp;
DROP TABLE temp.shoe_param;
