/*
 * Loads mechanical anchors designed to EN 1992-4. The join methods extend the base query with the
 * general Duebel table, ReadDuebel copies one row into the anchor, and ReadDuebelRelations
 * attaches the seismic, fire, temperature and fatigue data. That last step uses the option mappers
 * set up by RegisterOptionMappers, so registration has to come first. It also depends on the
 * anchor's ID and suitability flags being filled already.
 */
#include "catalog/DuebelDBDuebelMapper.EN1992_4Mechanical.h"

#include "core/KorvantAssert.h"

namespace korvant {

template <typename T>
std::string TDuebelEN1992_4MechanicalMapperOf<T>::GetForeignKeyTables() const {
  // Goes together with the condition below: a table listed here without its join condition would
  // pair every anchor row with every Duebel row.
  return AppendWithComma(TCustomDuebelEUMapper<T>::GetForeignKeyTables(), "Duebel");
}

template <typename T>
std::string TDuebelEN1992_4MechanicalMapperOf<T>::GetForeignKeyConditions() const {
  // Ties each row of the specific table to its general row through Duebel_ID = Duebel.ID, added to
  // whatever conditions the base class already has.
  return AppendJoinCondition(TCustomDuebelEUMapper<T>::GetForeignKeyConditions(), DuebelTableName, "Duebel_ID",
                             "Duebel", "ID");
}

template <typename T>
void TDuebelEN1992_4MechanicalMapperOf<T>::RegisterOptionMappers(TDuebelOptionMappers& aDuebelOptionMappers) {
  // The explicit this-> is required because DB() belongs to a base class that depends on T.
  TDuebelDB& db = this->DB();
  // ReadDuebelRelations asks for these mappers by type, so a mapper used there must be registered
  // here.
  aDuebelOptionMappers.RegisterDuebelOptionMapper(std::string(TBrandbeanspruchungECMapper::Name),
                                                  std::make_unique<TBrandbeanspruchungECMapper>(db));
  aDuebelOptionMappers.RegisterDuebelOptionMapper(std::string(TSeismicEN1992_4MechanicalMapper::Name),
                                                  std::make_unique<TSeismicEN1992_4MechanicalMapper>(db));
  aDuebelOptionMappers.RegisterDuebelOptionMapper(std::string(TTemperaturBereichMapperEN1992_4Mechanical::Name),
                                                  std::make_unique<TTemperaturBereichMapperEN1992_4Mechanical>(db));
  // Older catalogues have no fatigue table; their anchors must then not claim fatigue data.
  if (TableExists(db, std::string(TDynamicEN1992_4Mapper::TableName)))
    aDuebelOptionMappers.RegisterDuebelOptionMapper(std::string(TDynamicEN1992_4Mapper::Name),
                                                    std::make_unique<TDynamicEN1992_4Mapper>(db));
}

// The base class reads first; the strength lookup further down needs aDuebel.ID, which this method
// does not set itself.
template <typename T>
void TDuebelEN1992_4MechanicalMapperOf<T>::ReadDuebel(T& aDuebel, const TDBQuery& aQuery) {
  TCustomDuebelEUMapper<T>::ReadDuebel(aDuebel, aQuery);
  // For columns the catalogue must have; the field is used without a test for its presence, unlike
  // in the optional helpers below.
  auto real = [&aQuery](const char* name) { return aQuery.FieldByName(name).AsFloat(); };
  // A missing column leaves the target as it was, so the anchor's previous or default value stays.
  auto optionalReal = [&aQuery](const char* name, double& target) {
    if (const TDBField* field = aQuery.FindField(name)) target = field->AsFloat();
  };
  auto optionalFlag = [&aQuery](const char* name, bool& target) {
    if (const TDBField* field = aQuery.FindField(name)) target = field->AsBoolean();
  };
  auto optionalText = [&aQuery](const char* name, std::string& target) {
    if (const TDBField* field = aQuery.FindField(name)) target = field->AsString();
  };
  // The text of the formula column when there is one, else the number column when there is
  // one, else empty.
  auto formulaOrOptionalNumber = [&aQuery](const char* formula, const char* number) -> std::string {
    // The presence of the column decides, not its content: once the formula column exists, the
    // number column is not consulted.
    if (const TDBField* field = aQuery.FindField(formula)) return field->AsString();
    // Turned into text so that a plain number and a formula can share the same string member.
    if (const TDBField* field = aQuery.FindField(number)) return FloatToFormulaText(field->AsFloat());
    return {};
  };

  aDuebel.scrsp = ReadFormulaOrNumber(aQuery, "s_cr_sp_Formula", "scrsp");
  aDuebel.ccrsp = ReadFormulaOrNumber(aQuery, "c_cr_sp_Formula", "ccrsp");
  aDuebel.dnom = real("dnom");
  // Column and member names differ here: "GammaMcpq" fills GammaMcpV and "GammaMcq2" fills
  // GammaMcV. Do not match them up by name.
  aDuebel.GammaMcpV = real("GammaMcpq");
  aDuebel.GammaMcV = real("GammaMcq2");
  aDuebel.GammaMsp = real("GammaMsp");
  aDuebel.lf = ReadFormulaOrNumber(aQuery, "lf_Formula", "lf");
  aDuebel.mind = ReadFormulaOrNumber(aQuery, "hmin_Formula", "mind");
  aDuebel.mindred = real("mindred");
  aDuebel.GammaMc_Wassergefuellt = real("GammaMc_Wassergefuellt");
  aDuebel.GammaMsp_Wassergefuellt = real("GammaMsp_Wassergefuellt");
  aDuebel.GammaMp_Wassergefuellt = real("GammaMp_Wassergefuellt");
  aDuebel.N_Verschiebung = real("N_Verschiebung");
  aDuebel.Delta_N_0 = real("Delta_N_0");
  aDuebel.Delta_N_unendlich = real("Delta_N_unendlich");
  aDuebel.V_Verschiebung = real("V_Verschiebung");
  aDuebel.Delta_V_0 = real("Delta_V_0");
  aDuebel.Delta_V_unendlich = real("Delta_V_unendlich");
  aDuebel.Gamma2_N = real("Gamma2_N");
  aDuebel.Gamma2_V = real("Gamma2_V");
  aDuebel.Bohrlochtiefe = ReadFormulaOrNumber(aQuery, "h0_Formula", "Bohrlochtiefe");
  optionalReal("fyk", aDuebel.fyk);
  optionalReal("fuk", aDuebel.fuk);
  optionalReal("cmin_Red", aDuebel.cminred);
  optionalReal("smin_Red", aDuebel.sminred);
  optionalReal("cminRand_Red", aDuebel.cminRandred);
  optionalReal("sminRand_Red", aDuebel.sminRandred);

  // An EN 1992-4 anchor is designed for the concrete classes it is assessed for; without any
  // the catalogue row is unusable.
  const std::vector<TDuebelStrengthPsi> strengths =
      this->FBaseMapper ? this->FBaseMapper->GetBaseMaterialStrengthByDuebelID(aDuebel.ID)
                        : std::vector<TDuebelStrengthPsi>{};
  // A missing base mapper also ends here, because it gives an empty list. For anchor 42 the
  // message ends in "ID: 42".
  KORVANT_ASSERT(!strengths.empty(),
                 "GetBaseMaterialStrengthByDuebelID is empty for EN1992_4Mechanical-Duebel ID: " +
                     std::to_string(aDuebel.ID));
  optionalText("psi_c_Formula", aDuebel.Psi_c);
  // Cleared first so that values from an earlier read cannot survive for classes no longer listed.
  aDuebel.ClearPsiValues();
  // Psi values are stored by strength class, so an entry without a strength has no key and is
  // skipped.
  for (const TDuebelStrengthPsi& info : strengths)
    if (info.Strength != nullptr) aDuebel.SetPsiValue(info.Strength->StrengthClass, info.PsiValue);

  aDuebel.GammaMp = real("GammaMp");
  aDuebel.GammaMc = real("GammaMc");
  aDuebel.ccrn = ReadFormulaOrNumber(aQuery, "c_cr_N_Formula", "ccrn");
  aDuebel.scrn = ReadFormulaOrNumber(aQuery, "s_cr_N_Formula", "scrn");
  aDuebel.smin = real("smin");
  aDuebel.cmin = real("cmin");
  aDuebel.cminRand = real("cminRand");
  aDuebel.sminRand = real("sminRand");
  aDuebel.k1 = real("k1");
  aDuebel.k7 = real("k7");
  aDuebel.k8 = real("k8");
  aDuebel.Nrks = real("Nrks");
  aDuebel.Vrks = real("Vrks");
  aDuebel.Mrks0 = real("Mrks");
  aDuebel.GammaMsN = real("Gamma_Ms_N");
  aDuebel.GammaMsV = real("Gamma_Ms_V");
  aDuebel.GammaMsqm = real("Gamma_Msqm");
  aDuebel.hefmax = real("hef_max");
  optionalFlag("IsAbweichungSpaltenW_VIZ", aDuebel.IsAbweichungSpaltenW_VIZ);
  optionalFlag("IsAbweichungSpaltenW_FAZ", aDuebel.IsAbweichungSpaltenW_FAZ);
  optionalReal("NRksp0_Fall1", aDuebel.NRksp0_Fall1);
  optionalReal("NRksp0_Fall2", aDuebel.NRksp0_Fall2);
  optionalReal("NRksp0_Mindest", aDuebel.NRksp0_Mindest);
  // Both sources may be absent, in which case the text stays empty; the scrsp and ccrsp reads
  // above use ReadFormulaOrNumber instead.
  aDuebel.ScrSp_Fall2 = formulaOrOptionalNumber("ScrSp_Fall2_Formel", "ScrSp_Fall2");
  aDuebel.CcrSp_Fall2 = formulaOrOptionalNumber("CcrSp_Fall2_Formel", "CcrSp_Fall2");
  // The column without a case suffix belongs to case 1; only case 2 carries its number in the
  // column name.
  optionalReal("ScrSp_Mindest", aDuebel.ScrSp_Mindest_Fall1);
  optionalReal("CcrSp_Mindest", aDuebel.CcrSp_Mindest_Fall1);
  optionalReal("ScrSp_Mindest_Fall2", aDuebel.ScrSp_Mindest_Fall2);
  optionalReal("CcrSp_Mindest_Fall2", aDuebel.CcrSp_Mindest_Fall2);
  optionalFlag("HasVariableVerankerungstiefe", aDuebel.HasVariableVerankerungstiefe);
  optionalText("Asp", aDuebel.Asp);
  optionalText("hsp", aDuebel.hsp);
  optionalReal("Apr_req", aDuebel.Apr_req);
  optionalReal("E_s", aDuebel.E_s);
  optionalText("h0_Formula", aDuebel.Bohrlochtiefe);
  optionalFlag("ErhoehtesDfZulaessig", aDuebel.ErhoehtesDfZulaessig);
}

template <typename T>
void TDuebelEN1992_4MechanicalMapperOf<T>::ReadDuebelRelations(T& aDuebel, const TDBQuery& aQuery) {
  TCustomDuebelEUMapper<T>::ReadDuebelRelations(aDuebel, aQuery);
  TDuebelOptionMappers& options = this->OptionMappers();
  // Seismic data is fetched only for suitable anchors; otherwise the member is left untouched.
  if (aDuebel.GeeignetFuerSeismic)
    aDuebel.Seismic = options.template GetPropertyMapper<TSeismicEN1992_4MechanicalMapper>().GetItem(aDuebel.ID);
  // A non-empty set of fire resistances is the sign that fire data exists, so it must be filled
  // before this test.
  if (!aDuebel.Feuerwiderstaende.IsEmpty())
    aDuebel.Brandbeanspruchung = options.template GetPropertyMapper<TBrandbeanspruchungECMapper>().GetItem(aDuebel.ID);
  // Emptied before refilling, so reading the same anchor again does not duplicate its ranges.
  aDuebel.Temperaturbereiche().Clear();
  const auto ranges =
      options.template GetPropertyMapper<TTemperaturBereichMapperEN1992_4Mechanical>().GetByDuebelID(aDuebel.ID);
  for (TTemperaturbereichEN1992_4Mechanical* range : *ranges) aDuebel.Temperaturbereiche().Add(range);
  // The flag is tested before the mapper is requested, because that mapper is registered only when
  // the fatigue table exists. Unlike Seismic, the member is reset to null when the flag is off.
  aDuebel.Fatique = aDuebel.GeeignetFuerDynamic
                        ? options.template GetPropertyMapper<TDynamicEN1992_4Mapper>().GetItem(aDuebel.ID)
                        : nullptr;
}

// The template bodies are visible only in this source file, so this instantiation supplies the
// code other files link against. Another anchor type needs its own line here.
template class TDuebelEN1992_4MechanicalMapperOf<TDuebel_EN1992_4Mechanical>;

}  // namespace korvant
