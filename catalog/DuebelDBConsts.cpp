/*
 * Defines the constant objects that stand for the catalogue's table classes, plus the lookups that
 * answer from them. Each object holds its class name, a pointer to its base object and, where
 * declared, a table name, key column and column list. Key column and column list are searched from
 * the object up through its bases, while the table name is read from the object itself. The column
 * arrays come first because the objects keep only views of them. The objects are
 * constant-initialised and have no mutable state, so lookups need no set-up call and can run in
 * any order.
 */
#include "catalog/DuebelDBConsts.h"

#include "core/KorvantAssert.h"

namespace korvant {

// Walks the base chain and compares addresses, so identity is the object itself and not its name;
// this works because copying is deleted. A class inherits from itself. For
// TTemperaturbereichEN1992_4MechanicalDBFields asked about TDBFields, the loop passes the class
// and TCustomTemperaturbereichDBFields and matches on the third step.
bool TDBFieldsClass::InheritsFrom(const TDBFieldsClass& aClass) const {
  for (const TDBFieldsClass* c = this; c != nullptr; c = c->FParent)
    if (c == &aClass) return true;
  // Reached after the root, whose null FParent ends the walk.
  return false;
}

// Looks only at this object's own attribute, unlike the two lookups below. A class derived from
// one with a table therefore has to name its own table.
std::string TDBFieldsClass::GetTableName() const {
  // For TDBFields the text reads "TableNameAttribute nicht TDBFields gesetzt". The dereference
  // after this needs a value to be present.
  if (!FTableName)
    AssertionFailed("TableNameAttribute nicht " + std::string(FClassName) + " gesetzt", __FILE__, __LINE__);
  return std::string(*FTableName);
}

// The nearest non-empty name wins. TArtikelDBFields gives its own "ArtikelID"; TMaterialDBFields
// and its base TDBFields name none, so the result is "ID".
std::string TDBFieldsClass::GetIDFieldName() const {
  for (const TDBFieldsClass* c = this; c != nullptr; c = c->FParent)
    if (!c->FIDFieldName.empty()) return std::string(c->FIDFieldName);
  // The default lives here and not in TDBFields, so a class that relies on it passes an empty name
  // to the constructor.
  return "ID";
}

// Takes the nearest declared list as a whole; a derived list replaces that of its base and is not
// merged with it. The strings are copied, so the caller may keep or change the result. The test is
// for a list being present, so a declared list with no entries would also end the search.
std::vector<std::string> TDBFieldsClass::GetFieldNames() const {
  for (const TDBFieldsClass* c = this; c != nullptr; c = c->FParent)
    if (c->FFieldNames) return std::vector<std::string>(c->FFieldNames->begin(), c->FFieldNames->end());
  // TFamilieDBFields ends here: it declares no columns and neither does its base TDBFields.
  throw EAbstractError();
}

namespace {

// These arrays have static storage and hold views of string literals, which keeps the spans in the
// class objects valid for the whole run. The second entry is one column name that contains a
// hyphen, not two names, so plain SQL text would have to quote it.
constexpr std::string_view kDuebelACI318_AciSeismicCategoryColumns[] = {
    "Duebel_ID", "DuebelACI318_ACISeismicCategory-ACISeismicCategory_ACISeismicCategoryID"};
// TDuebelEN1992_4MechanicalMapperOf reads these columns by name. Several values exist twice, as a
// number and as a formula, such as "scrsp" and "s_cr_sp_Formula". The suffix is not uniform: the
// two Fall2 columns end in "_Formel" and the others in "_Formula", so copy the names literally.
constexpr std::string_view kDuebelEN1992_4MechanicalColumns[] = {
    "Duebel_ID", "cmin2", "smin2", "scrsp", "ccrsp", "sminRand2", "cminRand2", "dnom", "GammaMcpq",
    "GammaMcq2", "lf", "Nrkp", "mind", "mindred", "GammaMc_Wassergefuellt", "GammaMsp_Wassergefuellt",
    "GammaMp_Wassergefuellt", "N_Verschiebung", "Delta_N_0", "Delta_N_unendlich", "V_Verschiebung",
    "Delta_V_0", "Delta_V_unendlich", "Gamma2_N", "Gamma2_V", "fyk", "fuk", "smin", "cmin", "GammaMp",
    "GammaMc", "scrn", "ccrn", "sminRand", "cminRand", "k1", "k7", "k8", "Nrks", "Vrks", "Mrks",
    "Gamma_Ms_N", "Gamma_Ms_V", "Gamma_Msqm", "hef_max", "GammaMsp", "IsAbweichungSpaltenW_FAZ",
    "NRksp0_Fall1", "NRksp0_Fall2", "NRksp0_Mindest", "ScrSp_Fall2", "CcrSp_Fall2", "ScrSp_Mindest",
    "CcrSp_Mindest", "smin_Red", "cmin_Red", "sminRand_Red", "cminRand_Red", "HasVariableVerankerungstiefe",
    "Asp", "hsp", "Apr_req", "s_cr_sp_Formula", "c_cr_sp_Formula", "s_cr_N_Formula", "c_cr_N_Formula", "E_s",
    "psi_c_Formula", "hmin_Formula", "h0_Formula", "lf_Formula", "ErhoehtesDfZulaessig",
    "ScrSp_Mindest_Fall2", "CcrSp_Mindest_Fall2", "IsAbweichungSpaltenW_VIZ", "ScrSp_Fall2_Formel",
    "CcrSp_Fall2_Formel"};
// Five value groups (Nrksfi, Nrkpfi, Nrkcfi, Vrksfi, Mrks0fi) each repeat with the suffixes 30,
// 60, 90 and 120, which makes 20 columns. The last four columns have no such suffix.
constexpr std::string_view kBrandbeanspruchungColumns[] = {
    "Duebel_ID", "Nrksfi30", "Nrksfi60", "Nrksfi90", "Nrksfi120", "Nrkpfi30", "Nrkpfi60", "Nrkpfi90",
    "Nrkpfi120", "Nrkcfi30", "Nrkcfi60", "Nrkcfi90", "Nrkcfi120", "Vrksfi30", "Vrksfi60", "Vrksfi90",
    "Vrksfi120", "Mrks0fi30", "Mrks0fi60", "Mrks0fi90", "Mrks0fi120", "scrnfi", "ccrnfi", "cminfi", "sminfi"};
// A formula column's name cannot be derived from its number column by adding a suffix:
// "Nrkp0Seis_C1" goes with "NrkpSeis_C1_Formula", which drops the 0.
constexpr std::string_view kSeismikEN1992_4MechanicalColumns[] = {
    "Duebel_ID", "Nrkp0Seis_C1", "Nrkp0Seis_C2", "AlphaSeis_Herausziehen_1", "AlphaSeis_Herausziehen_n",
    "AlphaGap_Herausziehen_Lochspiel", "AlphaGap_Herausziehen_KeinLochspiel", "DeltaNSeis", "DeltaVSeis",
    "DeltaNSeis_ULS", "DeltaVSeis_ULS", "Nrkp0Seis_72_120_C1", "Nrkp0Seis_72_120_C2",
    "IsPsiCSeisAbweichung_C1", "IsPsiCSeisAbweichung_C2", "GammaMsNSeis_C1", "GammaMsVSeis_C1",
    "GammaMcpSeis_C1", "K8_Seis", "HasDivergentDelta", "DivergentDeltaNSeis", "DivergentDeltaNSeis_ULS",
    "DivergentDeltaVSeis", "DivergentDeltaVSeis_ULS", "DivergentVrks0Seis_C2", "HasDivergentVrks",
    "NrkpSeis_C2_Formula", "VrksSeis_C1_Formula", "VrksSeis_C2_Formula", "DeltaNSeis_Formula",
    "DeltaNSeis_ULS_Formula", "DeltaVSeis_Formula", "DeltaVSeis_ULS_Formula", "NrkpSeis_72_120_C2_Formula",
    "NrkpSeis_C1_Formula", "NrkpSeis_72_120_C1_Formula"};
constexpr std::string_view kDynamicEN1992_4Columns[] = {
    "Duebel_ID", "d_f", "tfix_min", "s_min", "c_min", "Delta_NRks0_inf", "Gamma_MsN_fat",
    "Factor_Delta_NRkc0_inf", "Factor_Delta_NRksp0_inf", "Factor_Delta_NRkcb0_inf", "Gamma_McN_fat",
    "Psi_FN", "Delta_VRks0_inf", "Gamma_MsV_fat", "Factor_Delta_VRkcp0_inf", "Factor_Delta_VRkc0_inf",
    "Gamma_McV_fat", "Psi_FV", "Alpha_s", "Alpha_c"};
// The key of the anchor comes first and the two temperatures follow, since one anchor can have
// several ranges; the anchor mapper reads them as a list.
constexpr std::string_view kTemperaturbereichEN1992_4MechanicalColumns[] = {
    "Duebel_ID", "KurzzeitTemperatur", "LangzeitTemperatur", "Nrkp_StandardDicke", "Nrkp_MindestDicke",
    "Nrkp_maxN", "Nrkp_Seis"};
// The value tables with the same two columns each have an array of their own, so a column added to
// one table does not show up in the others.
constexpr std::string_view kMaterialColumns[] = {"Value", "Name"};
constexpr std::string_view kFestigkeitsklasseColumns[] = {"Value", "Name"};
constexpr std::string_view kKrafteinleitungColumns[] = {"Value", "Name"};
constexpr std::string_view kVerankerungsgrundMaterialColumns[] = {"Value", "Name"};
constexpr std::string_view kVerankerungsgrundTypColumns[] = {"Value", "Name"};
// Unlike the plain Value and Name tables, this one and the strength class table prefix the columns
// with the table name; their key columns follow the same pattern.
constexpr std::string_view kMaterialTypeColumns[] = {
    "MaterialTypeValue", "MaterialTypeName"};
constexpr std::string_view kStrengthClassColumns[] = {
    "StrengthClassValue", "StrengthClassName"};
constexpr std::string_view kEinheitColumns[] = {"Value", "Name"};
// Four factors appear twice, first plain and then with the suffix "Waterfilled". A factor added to
// one half needs its counterpart in the other.
constexpr std::string_view kBohrverfahrenReinigungstypColumns[] = {
    "ID", "Duebel_Bohrverfahren_ID", "Reinigungstyp_ID", "Gamma_instN", "Gamma_Mc", "Gamma_Mp", "Gamma_Msp",
    "Gamma_instNWaterfilled", "Gamma_McWaterfilled", "Gamma_MpWaterfilled", "Gamma_MspWaterfilled"};
constexpr std::string_view kBaseMaterialColumns[] = {
    "Name", "ResID", "Standard", "MaterialType_ID", "BrickLength", "BrickWidth", "BrickHeight",
    "IsBrickSizeMinimum", "IsStrengthAndDensityMinimum", "IsOnlyStretcherBond",
    "VerankerungsgrundMaterial_ID", "VerankerungsgrundTyp_ID", "StandardStossfugenBreite"};
constexpr std::string_view kBaseMaterial_PictureColumns[] = {
    "BaseMaterial_ID", "Picture_ID"};
constexpr std::string_view kBaseMaterial_StrengthColumns[] = {
    "BaseMaterial_ID", "StrengthClass_ID", "Density"};
constexpr std::string_view kDuebel_ProgrammColumns[] = {
    "Duebel_ID", "Programm_ID"};
// More than a pure link between country and language family: the row carries its own names and
// code pages, and the document tables refer to it through Land_Sprachfamilie_ID.
constexpr std::string_view kLand_SprachfamilieColumns[] = {
    "lcid", "Sprachfamilie_ID", "Land_ID", "Name", "Name2", "ANSICodepage", "OEMCodepage"};
constexpr std::string_view kProgramm_ProduktpaletteColumns[] = {
    "Programm_ID", "Produktpalette_ID"};
// Names one standard range directly, while Programm_Produktpalette holds the pairs of programme
// and range.
constexpr std::string_view kProgrammColumns[] = {
    "Name", "Standard_Produktpalette_ID"};
constexpr std::string_view kProduktpaletteColumns[] = {
    "Name", "ResID"};
constexpr std::string_view kLandColumns[] = {
    "Name", "Name2", "ISONumber", "ISO2Code", "ISO3Code", "Flagge16", "Flagge32"};
constexpr std::string_view kSprachFamilieColumns[] = {
    "ISO2Code", "ISO3Code", "Name"};
// Lists the key "ID" itself, as kBohrverfahrenReinigungstypColumns does, whereas kMaterialColumns
// leaves it out. GetFieldNames returns the list as declared, so code that combines it with
// GetIDFieldName must allow for both cases.
constexpr std::string_view kProfilColumns[] = {
    "ID", "Profiltyp_ID", "Name", "Hoehe", "Breite", "Dicke", "A", "Wy", "Wz", "Iy", "Iz"};
constexpr std::string_view kBildColumns[] = {
    "Name", "Data", "Data_Klein", "BildTyp_ID", "Material_ID"};
constexpr std::string_view kDokumentDateiColumns[] = {
    "Name", "Pfad", "DokumentNummer_ID", "Land_Sprachfamilie_ID", "Version"};
constexpr std::string_view kDokumentNummerColumns[] = {
    "Name", "Typ_ID", "Standard_Land_Sprachfamilie_ID", "GueltigBis", "GueltigVon", "MoertelFamilie_ID"};
// Holds what all kinds of article share, such as number, name and weight. The anchor, accessory,
// screw and mortar article tables below add their own columns and point back here through
// "Artikel_ID".
constexpr std::string_view kArtikelColumns[] = {
    "ArtikelTyp_ID", "Artikelnummer", "Name", "VE", "ResID", "Gewicht"};
constexpr std::string_view kDuebelArtikelColumns[] = {
    "Artikel_ID", "tfix", "l", "MSU", "DuebelKopfform_ID", "AnforderungErfuelltAb", "dh",
    "DurchmesserUScheibe", "HoeheUScheibe"};
constexpr std::string_view kZubehoerArtikelColumns[] = {
    "Artikel_ID", "Zubehoertyp_ID", "DurchmesserMin", "DurchmesserMax", "DurchmesserPrefix", "Bild_ID",
    "ScheibenDicke"};
constexpr std::string_view kSchraubenArtikelColumns[] = {
    "Artikel_ID", "Durchmesser", "DurchmesserPrefix", "Material_ID", "Schraubenfamilie_ID", "tfix", "Tinst"};
constexpr std::string_view kMoertelArtikelColumns[] = {
    "Artikel_ID", "Durchmesser", "DurchmesserPrefix", "Moertelfamilie_ID", "MoertelArtikelTyp_ID", "Volumen",
    "hef"};
// The reference is spelled "DuebelArtikelID" here, without the underscore used in "Artikel_ID",
// and equals the key column name of TDuebelArtikelDBFields.
constexpr std::string_view kAnschlussgewindeDurchmesserColumns[] = {
    "ID", "DuebelArtikelID", "Durchmesser"};
// "DuebelKopfform-IsUnterlegscheibeErlaubt" is a single column name with a hyphen in it.
constexpr std::string_view kDuebelKopfformColumns[] = {
    "StandardBezeichnung", "Bild", "Bild2", "DuebelKopfform-IsUnterlegscheibeErlaubt", "WasherUsageType_ID",
    "DuebelKopfformTyp_ID", "IsStandard"};
constexpr std::string_view kSchraubenFamilieColumns[] = {
    "StandardBezeichnung", "Bild", "Norm"};
constexpr std::string_view kMoertelFamilieColumns[] = {
    "ID", "Name", "Bild_ID", "IsSupervisor", "DisplayName", "OnlyForTestversion"};
constexpr std::string_view kAnkerstangeColumns[] = {
    "Bezeichnung", "DuebelGruppe_ID", "Material_ID", "Festigkeitsklasse_ID"};
// Cross-section and resistance values depend on the diameter, so they stand here per rod and
// diameter, while kAnkerstangeColumns holds what applies to the rod as a whole.
constexpr std::string_view kAnkerstangeDurchmesserColumns[] = {
    "Ankerstange_ID", "Durchmesser", "Kerndurchmesser", "Spannungsquerschnitt", "NRk_s", "VRk_s", "MRk_s",
    "Flankendurchmesser", "d_nom"};

}  // namespace

// Root of the base chain: the null parent ends each of the walks above. A constexpr object at
// namespace scope would normally be local to this source file; the extern declarations in the
// included header give these objects external linkage, so a new one needs its declaration there
// too.
constexpr TDBFieldsClass TDBFields{
    "TDBFields", nullptr, std::nullopt, {}, std::nullopt};
// Has no table, key or columns and serves only as a base that InheritsFrom can test for. The Value
// and Name tables such as TMaterialDBFields derive from TDBFields directly and so do not count as
// TEnumDBFields.
constexpr TDBFieldsClass TEnumDBFields{
    "TEnumDBFields", &TDBFields, std::nullopt, {}, std::nullopt};
constexpr TDBFieldsClass TJoinTableDBFields{
    "TJoinTableDBFields", &TDBFields, std::nullopt, {}, std::nullopt};
constexpr TDBFieldsClass TCustomTemperaturbereichDBFields{
    "TCustomTemperaturbereichDBFields", &TDBFields, std::nullopt, {}, std::nullopt};
// Declares a table but no columns, and its bases have none either, so GetTableName works while
// GetFieldNames raises EAbstractError.
constexpr TDBFieldsClass TAciSeismicCategoryDBFields{
    "TAciSeismicCategoryDBFields", &TEnumDBFields, "ACISeismicCategory", {}, std::nullopt};
// The reverse case: the columns are declared but the table name is not, so GetFieldNames works
// while GetTableName fails its assertion. The table name is available from
// TDuebelACI318_AciSeismicCategoryConsts.
constexpr TDBFieldsClass TDuebelACI318_AciSeismicCategoryDBFields{
    "TDuebelACI318_AciSeismicCategoryDBFields", &TJoinTableDBFields, std::nullopt, {},
    kDuebelACI318_AciSeismicCategoryColumns};
constexpr TDBFieldsClass TDuebelEN1992_4MechanicalDBFields{
    "TDuebelEN1992_4MechanicalDBFields", &TDBFields, "DuebelEN1992_4Mechanical", {}, kDuebelEN1992_4MechanicalColumns};
constexpr TDBFieldsClass TBrandbeanspruchungDBFields{
    "TBrandbeanspruchungDBFields", &TDBFields, "Brandbeanspruchung", {}, kBrandbeanspruchungColumns};
// Names its own key column, so the "ID" default does not apply.
constexpr TDBFieldsClass TSeismikEN1992_4MechanicalDBFields{
    "TSeismikEN1992_4MechanicalDBFields", &TDBFields, "SeismikEN1992_4Mechanical", "SeismikEN1992_4MechanicalID",
    kSeismikEN1992_4MechanicalColumns};
constexpr TDBFieldsClass TDynamicEN1992_4DBFields{
    "TDynamicEN1992_4DBFields", &TDBFields, "DynamicEN1992_4", "DynamicEN1992_4ID", kDynamicEN1992_4Columns};
// Key lookup passes through TCustomTemperaturbereichDBFields to TDBFields, finds no name and
// yields "ID".
constexpr TDBFieldsClass TTemperaturbereichEN1992_4MechanicalDBFields{
    "TTemperaturbereichEN1992_4MechanicalDBFields", &TCustomTemperaturbereichDBFields,
    "TemperaturbereichEN1992_4Mechanical", {},
    kTemperaturbereichEN1992_4MechanicalColumns};
constexpr TDBFieldsClass TMaterialDBFields{
    "TMaterialDBFields", &TDBFields, "Material", {}, kMaterialColumns};
constexpr TDBFieldsClass TFestigkeitsklasseDBFields{
    "TFestigkeitsklasseDBFields", &TDBFields, "Festigkeitsklasse", {}, kFestigkeitsklasseColumns};
constexpr TDBFieldsClass TKrafteinleitungDBFields{
    "TKrafteinleitungDBFields", &TDBFields, "Krafteinleitung", {}, kKrafteinleitungColumns};
constexpr TDBFieldsClass TVerankerungsgrundMaterialDBFields{
    "TVerankerungsgrundMaterialDBFields", &TDBFields, "VerankerungsgrundMaterial", {},
    kVerankerungsgrundMaterialColumns};
constexpr TDBFieldsClass TVerankerungsgrundTypDBFields{
    "TVerankerungsgrundTypDBFields", &TDBFields, "VerankerungsgrundTyp", {}, kVerankerungsgrundTypColumns};
constexpr TDBFieldsClass TMaterialTypeDBFields{
    "TMaterialTypeDBFields", &TDBFields, "MaterialType", "MaterialTypeID", kMaterialTypeColumns};
constexpr TDBFieldsClass TStrengthClassDBFields{
    "TStrengthClassDBFields", &TDBFields, "StrengthClass", "StrengthClassID", kStrengthClassColumns};
constexpr TDBFieldsClass TEinheitDBFields{
    "TEinheitDBFields", &TDBFields, "Einheit", {}, kEinheitColumns};
// The table name differs from the class name here, so it cannot be derived by stripping the prefix
// and suffix; the same holds for TDokumentDateiDBFields, whose table is "Dokument".
constexpr TDBFieldsClass TBohrverfahrenReinigungstypDBFields{
    "TBohrverfahrenReinigungstypDBFields", &TDBFields, "Duebel_Bohrverfahren_Reinigung", {},
    kBohrverfahrenReinigungstypColumns};
constexpr TDBFieldsClass TBaseMaterialDBFields{
    "TBaseMaterialDBFields", &TDBFields, "BaseMaterial", {}, kBaseMaterialColumns};
constexpr TDBFieldsClass TBaseMaterial_PictureDBFields{
    "TBaseMaterial_PictureDBFields", &TDBFields, "BaseMaterial_Picture", {}, kBaseMaterial_PictureColumns};
constexpr TDBFieldsClass TBaseMaterial_StrengthDBFields{
    "TBaseMaterial_StrengthDBFields", &TDBFields, "BaseMaterial_Strength", {}, kBaseMaterial_StrengthColumns};
constexpr TDBFieldsClass TDuebel_ProgrammDBFields{
    "TDuebel_ProgrammDBFields", &TDBFields, "Duebel_Programm", {}, kDuebel_ProgrammColumns};
constexpr TDBFieldsClass TLand_SprachfamilieDBFields{
    "TLand_SprachfamilieDBFields", &TDBFields, "Land_Sprachfamilie", {}, kLand_SprachfamilieColumns};
constexpr TDBFieldsClass TProgramm_ProduktpaletteDBFields{
    "TProgramm_ProduktpaletteDBFields", &TDBFields, "Programm_Produktpalette", {}, kProgramm_ProduktpaletteColumns};
constexpr TDBFieldsClass TProgrammDBFields{
    "TProgrammDBFields", &TDBFields, "Programm", {}, kProgrammColumns};
constexpr TDBFieldsClass TProduktpaletteDBFields{
    "TProduktpaletteDBFields", &TDBFields, "Produktpalette", {}, kProduktpaletteColumns};
constexpr TDBFieldsClass TLandDBFields{
    "TLandDBFields", &TDBFields, "Land", {}, kLandColumns};
constexpr TDBFieldsClass TSprachFamilieDBFields{
    "TSprachFamilieDBFields", &TDBFields, "Sprachfamilie", {}, kSprachFamilieColumns};
constexpr TDBFieldsClass TProfilDBFields{
    "TProfilDBFields", &TDBFields, "Profil", {}, kProfilColumns};
constexpr TDBFieldsClass TBildDBFields{
    "TBildDBFields", &TDBFields, "Bild", {}, kBildColumns};
constexpr TDBFieldsClass TDokumentDateiDBFields{
    "TDokumentDateiDBFields", &TDBFields, "Dokument", {}, kDokumentDateiColumns};
constexpr TDBFieldsClass TDokumentNummerDBFields{
    "TDokumentNummerDBFields", &TDBFields, "DokumentNummer", {}, kDokumentNummerColumns};
// Like TGruppeDBFields below, usable for table name and key only; asking for its columns raises
// EAbstractError.
constexpr TDBFieldsClass TFamilieDBFields{
    "TFamilieDBFields", &TDBFields, "Familie", {}, std::nullopt};
constexpr TDBFieldsClass TGruppeDBFields{
    "TGruppeDBFields", &TDBFields, "Gruppe", {}, std::nullopt};
constexpr TDBFieldsClass TArtikelDBFields{
    "TArtikelDBFields", &TDBFields, "Artikel", "ArtikelID", kArtikelColumns};
// The key "DuebelArtikelID" identifies the row in this table; the "Artikel_ID" column is the
// separate reference to the general article.
constexpr TDBFieldsClass TDuebelArtikelDBFields{
    "TDuebelArtikelDBFields", &TDBFields, "DuebelArtikel", "DuebelArtikelID", kDuebelArtikelColumns};
constexpr TDBFieldsClass TZubehoerArtikelDBFields{
    "TZubehoerArtikelDBFields", &TDBFields, "ZubehoerArtikel", "ZubehoerArtikelID", kZubehoerArtikelColumns};
constexpr TDBFieldsClass TSchraubenArtikelDBFields{
    "TSchraubenArtikelDBFields", &TDBFields, "SchraubenArtikel", "SchraubenArtikelID", kSchraubenArtikelColumns};
constexpr TDBFieldsClass TMoertelArtikelDBFields{
    "TMoertelArtikelDBFields", &TDBFields, "MoertelArtikel", "MoertelArtikelID", kMoertelArtikelColumns};
constexpr TDBFieldsClass TAnschlussgewindeDurchmesserDBFields{
    "TAnschlussgewindeDurchmesserDBFields", &TDBFields, "AnschlussgewindeDurchmesser", {},
    kAnschlussgewindeDurchmesserColumns};
constexpr TDBFieldsClass TDuebelKopfformDBFields{
    "TDuebelKopfformDBFields", &TDBFields, "DuebelKopfform", {}, kDuebelKopfformColumns};
constexpr TDBFieldsClass TSchraubenFamilieDBFields{
    "TSchraubenFamilieDBFields", &TDBFields, "SchraubenFamilie", {}, kSchraubenFamilieColumns};
constexpr TDBFieldsClass TMoertelFamilieDBFields{
    "TMoertelFamilieDBFields", &TDBFields, "MoertelFamilie", {}, kMoertelFamilieColumns};
constexpr TDBFieldsClass TAnkerstangeDBFields{
    "TAnkerstangeDBFields", &TDBFields, "Ankerstange", {}, kAnkerstangeColumns};
constexpr TDBFieldsClass TAnkerstangeDurchmesserDBFields{
    "TAnkerstangeDurchmesserDBFields", &TDBFields, "AnkerstangeDurchmesser", {}, kAnkerstangeDurchmesserColumns};

}  // namespace korvant
