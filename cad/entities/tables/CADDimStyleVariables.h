#pragma once
// The dimension variables of a dimension style, declared once: X(name, type, default, filled).
// "filled" variables take their default in FillWithDefault; the others keep their value there.
// Types: S a 16-bit integer, D a double, T a text.

#define KORVANT_DIMSTYLE_VARIABLES(X)  \
  X(DIMADEC, S, 0, true)               \
  X(DIMALT, S, 0, true)                \
  X(DIMALTD, S, 4, true)               \
  X(DIMALTF, D, 0.0394, true)          \
  X(DIMALTRND, D, 0.0, true)           \
  X(DIMALTTD, S, 4, true)              \
  X(DIMALTTZ, S, 0, true)              \
  X(DIMALTU, S, 8, true)               \
  X(DIMALTZ, S, 0, true)               \
  X(DIMAPOST, T, "", true)             \
  X(DIMASZ, D, 2.5, true)              \
  X(DIMATFIT, S, 3, true)              \
  X(DIMAUNIT, S, 0, true)              \
  X(DIMAZIN, S, 0, true)               \
  X(DIMBLK, T, "00", true)             \
  X(DIMBLK1, T, "00", true)            \
  X(DIMBLK2, T, "00", true)            \
  X(DIMCEN, D, 2.5, true)              \
  X(DIMCLRD, S, 0, true)               \
  X(DIMCLRE, S, 0, true)               \
  X(DIMCLRT, S, 0, true)               \
  X(DIMDEC, S, 2, true)                \
  X(DIMDLE, D, 0.0, true)              \
  X(DIMDLI, D, 3.75, true)             \
  X(DIMDSEP, S, 0, true)               \
  X(DIMEXE, D, 1.25, true)             \
  X(DIMEXO, D, 0.625, true)            \
  X(DIMFIT, S, 0, false)               \
  X(DIMFRAC, S, 0, true)               \
  X(DIMGAP, D, 0.625, true)            \
  X(DIMJUST, S, 0, true)               \
  X(DIMLDRBLK, T, "00", true)          \
  X(DIMLFAC, D, 1.0, true)             \
  X(DIMLIM, S, 0, true)                \
  X(DIMLUNIT, S, 0, false)             \
  X(DIMLWD, S, -2, true)               \
  X(DIMLWE, S, -2, true)               \
  X(DIMPOST, T, "", true)              \
  X(DIMRND, D, 0.0, true)              \
  X(DIMSAH, S, 0, true)                \
  X(DIMSCALE, D, 1.0, true)            \
  X(DIMSD1, S, 0, true)                \
  X(DIMSD2, S, 0, true)                \
  X(DIMSE1, S, 0, true)                \
  X(DIMSE2, S, 0, true)                \
  X(DIMSOXD, S, 0, true)               \
  X(DIMTAD, S, 1, true)                \
  X(DIMTDEC, S, 2, true)               \
  X(DIMTFAC, D, 1.0, true)             \
  X(DIMTIH, S, 0, true)                \
  X(DIMTIX, S, 0, true)                \
  X(DIMTM, D, 0.0, true)               \
  X(DIMTMOVE, S, 0, true)              \
  X(DIMTOFL, S, 1, true)               \
  X(DIMTOH, S, 0, true)                \
  X(DIMTOL, S, 0, true)                \
  X(DIMTOLJ, S, 1, true)               \
  X(DIMTP, D, 0.0, true)               \
  X(DIMTSZ, D, 0.0, true)              \
  X(DIMTVP, D, 0.0, true)              \
  X(DIMTXSTY, T, "STANDARD", true)     \
  X(DIMTXT, D, 2.5, true)              \
  X(DIMTZIN, S, 0, true)               \
  X(DIMUNIT, S, 0, false)              \
  X(DIMUPT, S, 0, true)                \
  X(DIMZIN, S, 8, true)
