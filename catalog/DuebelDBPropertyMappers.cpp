/*
 * Fills the fire, seismic, temperature-range and fatigue records from their tables and keeps the
 * registry that loads them together with the anchor GUIDs. The registry's LoadFromDB empties
 * everything, runs each mapper in registration order and reads the GUIDs last; an exception on the
 * way empties all of it again. Each mapper turns a row into a record in LoadFromDataSet and
 * returns the key it is stored under: the anchor ID, or the row's own ID for temperature ranges.
 * The seismic mapper first collects drilling methods per anchor, so that its rows can pick them
 * up. Required columns go through Real and Flag, columns that may be absent through ReadOptional
 * or ReadFormulaOrNumber.
 */
#include "catalog/DuebelDBPropertyMappers.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "catalog/DuebelDBConsts.h"
#include "core/FormatSettings.h"

namespace korvant {

std::string FloatToFormulaText(double aValue) {
  // Infinities and NaN skip the digit conversion and the separator replacement below.
  if (!std::isfinite(aValue)) return FormatShortest(aValue);
  char buffer[64];
  // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2, held as 0.30000000000000004,
  // comes out as 0.3. The general format switches to an exponent once the value needs more than 15
  // integer digits, so 1e14 gives 100000000000000 but 1e15 gives 1e+15. The longest result, such
  // as -1.23456789012345e-308, has 22 characters, which is why the buffer suffices and the error
  // code is not looked at.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, aValue, std::chars_format::general, 15);
  // to_chars writes no terminating zero, so the length must come from the end pointer it returns.
  std::string text(buffer, result.ptr);
  // The formula evaluator reads numbers with the process's separator, as it writes them.
  std::replace(text.begin(), text.end(), '.', FormatSettings().DecimalSeparator);
  return text;
}

// Lets catalogues with and without a formula column feed the same text field of a record.
std::string ReadFormulaOrNumber(const TDBQuery& query, std::string_view aFormulaField, std::string_view aNumberField) {
  // The presence of the column decides, not its content: with an empty formula the number column
  // is still not consulted. The text is passed on as stored, without the separator replacement
  // that numbers get.
  if (const TDBField* formula = query.FindField(aFormulaField)) return formula->AsString();
  return FloatToFormulaText(query.FieldByName(aNumberField).AsFloat());
}

namespace {

// For columns the table must have; a column that some catalogues lack belongs in ReadOptional,
// which looks it up with FindField.
double Real(const TDBQuery& query, std::string_view name) { return query.FieldByName(name).AsFloat(); }
bool Flag(const TDBQuery& query, std::string_view name) { return query.FieldByName(name).AsBoolean(); }

// Reads a column that may be missing from the result. The type of the target picks the conversion
// at compile time: a bool is read with AsBoolean, everything else with AsFloat.
template <typename V>
void ReadOptional(const TDBQuery& query, std::string_view name, V& target) {
  // Without the column the target keeps the value it had before the call, so the record's initial
  // value acts as the default.
  const TDBField* field = query.FindField(name);
  if (field == nullptr) return;
  if constexpr (std::is_same_v<V, bool>)
    target = field->AsBoolean();
  else
    target = field->AsFloat();
}

}  // namespace

// ---- fire -------------------------------------------------------------------------------------

TBrandbeanspruchungECMapper::TBrandbeanspruchungECMapper(TDuebelDB& aDB)
    : TDuebelPropertyMapper(aDB, TBrandbeanspruchungDBFields.GetTableName(),
                            TBrandbeanspruchungDBFields.GetIDFieldName()) {}

// Returns the anchor ID as the storage key, so GetPropertyItem on this mapper has to be asked with
// a Duebel_ID and not with the ID of the fire row.
std::int32_t TBrandbeanspruchungECMapper::LoadFromDataSet(TBrandbeanspruchungEC& obj, const TDBQuery& query) {
  // One fire row per anchor: the anchor is the key, the row's own ID is of no use.
  const std::int32_t key = query.FieldByName("Duebel_ID").AsInteger();
  // From here to ccrnfi each column has the same name as its field, and all of them are required.
  obj.Nrksfi30 = Real(query, "Nrksfi30");
  obj.Nrksfi60 = Real(query, "Nrksfi60");
  obj.Nrksfi90 = Real(query, "Nrksfi90");
  obj.Nrksfi120 = Real(query, "Nrksfi120");
  obj.Nrkpfi30 = Real(query, "Nrkpfi30");
  obj.Nrkpfi60 = Real(query, "Nrkpfi60");
  obj.Nrkpfi90 = Real(query, "Nrkpfi90");
  obj.Nrkpfi120 = Real(query, "Nrkpfi120");
  obj.Nrkcfi30 = Real(query, "Nrkcfi30");
  obj.Nrkcfi60 = Real(query, "Nrkcfi60");
  obj.Nrkcfi90 = Real(query, "Nrkcfi90");
  obj.Nrkcfi120 = Real(query, "Nrkcfi120");
  obj.Vrksfi30 = Real(query, "Vrksfi30");
  obj.Vrksfi60 = Real(query, "Vrksfi60");
  obj.Vrksfi90 = Real(query, "Vrksfi90");
  obj.Vrksfi120 = Real(query, "Vrksfi120");
  obj.Mrks0fi30 = Real(query, "Mrks0fi30");
  obj.Mrks0fi60 = Real(query, "Mrks0fi60");
  obj.Mrks0fi90 = Real(query, "Mrks0fi90");
  obj.Mrks0fi120 = Real(query, "Mrks0fi120");
  obj.scrnfi = Real(query, "scrnfi");
  obj.ccrnfi = Real(query, "ccrnfi");
  // Read as an integer, unlike the neighbouring values.
  obj.cminfi = query.FieldByName("cminfi").AsInteger();
  // The one fire column that may be absent; sminfi then stays as the record was created.
  ReadOptional(query, "sminfi", obj.sminfi);
  return key;
}

// ---- seismic ----------------------------------------------------------------------------------

TSeismicEN1992_4MechanicalMapper::TSeismicEN1992_4MechanicalMapper(TDuebelDB& aDB)
    : TDuebelPropertyMapper(aDB, TSeismikEN1992_4MechanicalDBFields.GetTableName(),
                            TSeismikEN1992_4MechanicalDBFields.GetIDFieldName(),
                            {{"SeismikEN1992_4Mechanical", "Duebel_ID", "CustomEUSeismik", "Duebel_ID"}}) {}

// Runs before the seismic rows are read, called by the base class's LoadFromDB. It gathers the
// many-to-many link between anchors and drilling methods into one set per anchor, which
// LoadFromDataSet copies into the record. Should it throw, the base class empties the map again
// through ClearBeforeRows.
void TSeismicEN1992_4MechanicalMapper::LoadBeforeRows() {
  // A reload must start from nothing, as Include only adds: methods removed from the catalogue
  // would otherwise survive.
  FSeismicBohrverfahren.clear();
  // The loop reads the columns by position, 0 for the anchor and 1 for the value, so the order of
  // the SELECT list must match it.
  TDBQuery& query = FDB.GetQuery(
      "SELECT DM.Duebel_ID, M.Value FROM Bohrverfahren AS M, SeismikDuebel_Bohrverfahren AS DM "
      "WHERE DM.Bohrverfahren_ID = M.ID;");
  for (TDBCursor rows(query); !rows.Eof(); rows.Next()) {
    const std::int32_t duebelID = query.Fields(0).AsInteger();
    // The set is created before the value is checked. An anchor whose values are all unknown
    // therefore ends up with an empty set in the map, which is not the same as having no entry:
    // the empty set is still assigned to the record.
    TBohrverfahrenTypeSet& set = FSeismicBohrverfahren[duebelID];
    // A value the program does not know adds no method (the row is skipped, not the anchor).
    if (const auto member = EnumFromOrdinal<TBohrverfahrenType>(query.Fields(1).AsLargeInt())) set.Include(*member);
  }
}

// Depends on LoadBeforeRows having filled the drilling methods for this load. The row is a join,
// so columns of both SeismikEN1992_4Mechanical and CustomEUSeismik are read from the one query.
std::int32_t TSeismicEN1992_4MechanicalMapper::LoadFromDataSet(TSeismicEN1992_4Mechanical& obj,
                                                               const TDBQuery& query) {
  // Duebel_ID appears in both joined tables; the first column of that name is the seismic one.
  const std::int32_t key = query.FieldByName("Duebel_ID").AsInteger();
  // Holds only until the mechanical row's ID is assigned further down.
  obj.ID = query.FieldByName("CustomEUSeismikID").AsInteger();
  obj.GeeignetFuerSeismicC1 = Flag(query, "IsSeismicC1");
  obj.GeeignetFuerSeismicC2 = Flag(query, "IsSeismicC2");
  obj.NRks0Seis_C1 = Real(query, "Nrks0Seis_C1");
  obj.NRks0Seis_C2 = Real(query, "Nrks0Seis_C2");
  // Fields and columns name the failure modes differently, so check the pairs when editing: Ns is
  // Stahlversagen, Nc Betonausbruch, Nsp Spalten, Vs StahlversagenQ, Vc Betonkantenbruch, Vcp
  // Pryout, and Np, further down, Herausziehen.
  obj.AlphaGap_Ns_Lochspiel = Real(query, "AlphaGap_Stahlversagen_Lochspiel");
  obj.AlphaGap_Ns_KeinLochspiel = Real(query, "AlphaGap_Stahlversagen_KeinLochspiel");
  obj.AlphaGap_Nc_Lochspiel = Real(query, "AlphaGap_Betonausbruch_Lochspiel");
  obj.AlphaGap_Nc_KeinLochspiel = Real(query, "AlphaGap_Betonausbruch_KeinLochspiel");
  obj.AlphaGap_Nsp_Lochspiel = Real(query, "AlphaGap_Spalten_Lochspiel");
  obj.AlphaGap_Nsp_KeinLochspiel = Real(query, "AlphaGap_Spalten_KeinLochspiel");
  obj.AlphaGap_Vs_Lochspiel = Real(query, "AlphaGap_StahlversagenQ_Lochspiel");
  obj.AlphaGap_Vs_KeinLochspiel = Real(query, "AlphaGap_StahlversagenQ_KeinLochspiel");
  obj.AlphaGap_Vc_Lochspiel = Real(query, "AlphaGap_Betonkantenbruch_Lochspiel");
  obj.AlphaGap_Vc_KeinLochspiel = Real(query, "AlphaGap_Betonkantenbruch_KeinLochspiel");
  obj.AlphaGap_Vcp_Lochspiel = Real(query, "AlphaGap_Pryout_Lochspiel");
  obj.AlphaGap_Vcp_KeinLochspiel = Real(query, "AlphaGap_Pryout_KeinLochspiel");
  // The column suffix _1 goes to the Einzel field and _n to the Gruppe field.
  obj.AlphaSeis_Ns_Einzel = Real(query, "AlphaSeis_Stahlversagen_1");
  obj.AlphaSeis_Ns_Gruppe = Real(query, "AlphaSeis_Stahlversagen_n");
  obj.AlphaSeis_Nc_Einzel = Real(query, "AlphaSeis_Betonausbruch_1");
  obj.AlphaSeis_Nc_Gruppe = Real(query, "AlphaSeis_Betonausbruch_n");
  obj.AlphaSeis_Nsp_Einzel = Real(query, "AlphaSeis_Spalten_1");
  obj.AlphaSeis_Nsp_Gruppe = Real(query, "AlphaSeis_Spalten_n");
  obj.AlphaSeis_Vs_Einzel = Real(query, "AlphaSeis_StahlversagenQ_1");
  obj.AlphaSeis_Vs_Gruppe = Real(query, "AlphaSeis_StahlversagenQ_n");
  obj.AlphaSeis_Vc_Einzel = Real(query, "AlphaSeis_Betonkantenbruch_1");
  obj.AlphaSeis_Vc_Gruppe = Real(query, "AlphaSeis_Betonkantenbruch_n");
  obj.AlphaSeis_Vcp_Einzel = Real(query, "AlphaSeis_Pryout_1");
  obj.AlphaSeis_Vcp_Gruppe = Real(query, "AlphaSeis_Pryout_n");
  // The lookup uses find, so an anchor without drilling rows adds no entry to the map and its
  // record keeps the set it was created with. Otherwise the record gets its own copy and does not
  // depend on the map afterwards.
  if (const auto it = FSeismicBohrverfahren.find(key); it != FSeismicBohrverfahren.end())
    obj.Bohrverfahren = it->second;

  // Replaces the CustomEUSeismikID assigned above; the record leaves with the ID of its
  // SeismikEN1992_4Mechanical row. Swapping the two assignments would change which table the ID
  // refers to.
  obj.ID = query.FieldByName("SeismikEN1992_4MechanicalID").AsInteger();
  // These values are kept as text because they may be formulas. A plain number is turned into
  // formula text, so users of the record meet one form only.
  obj.NRkp0Seis_C1 = ReadFormulaOrNumber(query, "NrkpSeis_C1_Formula", "Nrkp0Seis_C1");
  obj.NRkp0Seis_C1_72_120 = ReadFormulaOrNumber(query, "NrkpSeis_72_120_C1_Formula", "Nrkp0Seis_72_120_C1");
  obj.NRkp0Seis_C2 = ReadFormulaOrNumber(query, "NrkpSeis_C2_Formula", "Nrkp0Seis_C2");
  obj.NRkp0Seis_C2_72_120 = ReadFormulaOrNumber(query, "NrkpSeis_72_120_C2_Formula", "Nrkp0Seis_72_120_C2");
  obj.VRks0Seis_C1 = ReadFormulaOrNumber(query, "VrksSeis_C1_Formula", "Vrks0Seis_C1");
  obj.VRks0Seis_C2 = ReadFormulaOrNumber(query, "VrksSeis_C2_Formula", "Vrks0Seis_C2");
  obj.IsPsiCAbweichung_C1 = Flag(query, "IsPsiCSeisAbweichung_C1");
  obj.IsPsiCAbweichung_C2 = Flag(query, "IsPsiCSeisAbweichung_C2");
  obj.DeltaNSeis_C2 = ReadFormulaOrNumber(query, "DeltaNSeis_Formula", "DeltaNSeis");
  obj.DeltaNSeis_C2_ULS = ReadFormulaOrNumber(query, "DeltaNSeis_ULS_Formula", "DeltaNSeis_ULS");
  obj.DeltaVSeis_C2 = ReadFormulaOrNumber(query, "DeltaVSeis_Formula", "DeltaVSeis");
  obj.DeltaVSeis_C2_ULS = ReadFormulaOrNumber(query, "DeltaVSeis_ULS_Formula", "DeltaVSeis_ULS");
  obj.AlphaGap_Np_Lochspiel = Real(query, "AlphaGap_Herausziehen_Lochspiel");
  obj.AlphaGap_Np_KeinLochspiel = Real(query, "AlphaGap_Herausziehen_KeinLochspiel");
  obj.AlphaSeis_Np_Einzel = Real(query, "AlphaSeis_Herausziehen_1");
  obj.AlphaSeis_Np_Gruppe = Real(query, "AlphaSeis_Herausziehen_n");
  obj.GammaMsNSeis_C1 = Real(query, "GammaMsNSeis_C1");
  obj.GammaMsVSeis_C1 = Real(query, "GammaMsVSeis_C1");
  obj.GammaMcpSeis_C1 = Real(query, "GammaMcpSeis_C1");
  obj.K8_Seis_C1 = Real(query, "K8_Seis");
  // The divergent values are optional as a group of columns, but each is tested by itself: a
  // catalogue with only some of them fills just those fields.
  ReadOptional(query, "HasDivergentDelta", obj.HasDivergentDelta);
  ReadOptional(query, "DivergentDeltaNSeis", obj.DivergentDeltaNSeis);
  ReadOptional(query, "DivergentDeltaNSeis_ULS", obj.DivergentDeltaNSeis_ULS);
  ReadOptional(query, "DivergentDeltaVSeis", obj.DivergentDeltaVSeis);
  ReadOptional(query, "DivergentDeltaVSeis_ULS", obj.DivergentDeltaVSeis_ULS);
  ReadOptional(query, "DivergentVrks0Seis_C2", obj.DivergentVrks0Seis_C2);
  ReadOptional(query, "HasDivergentVrks", obj.HasDivergentVrks);
  return key;
}

// ---- temperature ranges -----------------------------------------------------------------------

TTemperaturBereichMapperEN1992_4Mechanical::TTemperaturBereichMapperEN1992_4Mechanical(TDuebelDB& aDB)
    : TDuebelPropertyMapper(aDB, TTemperaturbereichEN1992_4MechanicalDBFields.GetTableName(),
                            TTemperaturbereichEN1992_4MechanicalDBFields.GetIDFieldName()) {}

// Unlike the other mappers here, it returns the row's own key; keyed by Duebel_ID, the ranges of
// one anchor would share a single key. GetByDuebelID hands them out through the per-anchor
// dictionary.
std::int32_t TTemperaturBereichMapperEN1992_4Mechanical::LoadFromDataSet(TTemperaturbereichEN1992_4Mechanical& obj,
                                                                         const TDBQuery& query) {
  // Many ranges per anchor: the row key is the key, the anchor collects its ranges.
  const std::int32_t key = TDuebelPropertyMapper::LoadFromDataSet(obj, query);
  // Must be set before AddToDict below, which files the record under this value.
  obj.Duebel_ID = query.FieldByName("Duebel_ID").AsInteger();
  obj.KurzzeitTemperatur = Real(query, "KurzzeitTemperatur");
  obj.LangzeitTemperatur = Real(query, "LangzeitTemperatur");
  // The list and the dictionary take a pointer to the record, so the fields filled in after this
  // point are seen through them as well.
  FList->Add(&obj);
  AddToDict(obj.Duebel_ID, &obj);
  obj.NRkp_StandardDicke = Real(query, "Nrkp_StandardDicke");
  obj.NRkp_MindestDicke = Real(query, "Nrkp_MindestDicke");
  obj.NRkp_MaxN = Real(query, "Nrkp_maxN");
  return key;
}

// ---- fatigue ----------------------------------------------------------------------------------

TDynamicEN1992_4Mapper::TDynamicEN1992_4Mapper(TDuebelDB& aDB)
    : TDuebelPropertyMapper(aDB, TDynamicEN1992_4DBFields.GetTableName(), TDynamicEN1992_4DBFields.GetIDFieldName()) {}

// Keyed by the anchor ID, while the ID of the fatigue row itself is kept in obj.ID. The number
// columns are all required, so a catalogue that has the table must have every one of them.
std::int32_t TDynamicEN1992_4Mapper::LoadFromDataSet(TDynamicEN1992_4Mechanical& obj, const TDBQuery& query) {
  const std::int32_t key = query.FieldByName("Duebel_ID").AsInteger();
  obj.ID = query.FieldByName("DynamicEN1992_4ID").AsInteger();
  obj.df = Real(query, "d_f");
  obj.tfix_min = Real(query, "tfix_min");
  obj.smin = Real(query, "s_min");
  obj.cmin = Real(query, "c_min");
  obj.DeltaNRks0Inf = Real(query, "Delta_NRks0_inf");
  obj.GammaMsNfat = Real(query, "Gamma_MsN_fat");
  obj.Factor_DeltaNRkc0 = Real(query, "Factor_Delta_NRkc0_inf");
  obj.Factor_DeltaNRksp0 = Real(query, "Factor_Delta_NRksp0_inf");
  obj.Factor_DeltaNRkcb0 = Real(query, "Factor_Delta_NRkcb0_inf");
  obj.GammaMcNfat = Real(query, "Gamma_McN_fat");
  obj.PsiFN = Real(query, "Psi_FN");
  obj.DeltaVRks0Inf = Real(query, "Delta_VRks0_inf");
  obj.GammaMsVFat = Real(query, "Gamma_MsV_fat");
  obj.Factor_DeltaVRkcp0 = Real(query, "Factor_Delta_VRkcp0_inf");
  obj.Factor_DeltaVRkc0 = Real(query, "Factor_Delta_VRkc0_inf");
  obj.GammaMcVfat = Real(query, "Gamma_McV_fat");
  obj.PsiFV = Real(query, "Psi_FV");
  obj.alphas = Real(query, "Alpha_s");
  obj.Alphac = Real(query, "Alpha_c");
  return key;
}

// ---- registry ---------------------------------------------------------------------------------

void TDuebelOptionMappers::RegisterDuebelOptionMapper(const std::string& aDuebelMapperClassName,
                                                      std::unique_ptr<IDuebelPropertyMapper> aDuebelOptionMapper) {
  // A linear search keeps names unique and the registration order intact, since loads follow that
  // order.
  for (auto& entry : FDuebelPropertyMappers)
    if (entry.first == aDuebelMapperClassName) {
      // Replacing in place keeps the old position in the load order. The former mapper is
      // destroyed here with its records, so pointers to them held elsewhere become invalid. The
      // new mapper must not be null, as Clear, LoadFromDB and GetPropertyMapper dereference it
      // unchecked.
      entry.second = std::move(aDuebelOptionMapper);
      return;
    }
  FDuebelPropertyMappers.emplace_back(aDuebelMapperClassName, std::move(aDuebelOptionMapper));
}

// An unknown name changes nothing. Removing a mapper destroys its records too, so anchors that
// refer to them have to go first.
void TDuebelOptionMappers::UnRegisterDuebelOptionMapper(const std::string& aDuebelPropertyMapperName) {
  std::erase_if(FDuebelPropertyMappers,
                [&](const auto& entry) { return entry.first == aDuebelPropertyMapperName; });
}

// Drops the mappers themselves but leaves the GUIDs, whereas Clear keeps the mappers registered
// and empties both.
void TDuebelOptionMappers::ClearDuebelOptionMappers() { FDuebelPropertyMappers.clear(); }

void TDuebelOptionMappers::Clear() {
  for (auto& entry : FDuebelPropertyMappers) entry.second->Clear();
  FGuids.clear();
}

// Lets a caller ask first, because GetPropertyMapper treats a missing name as an assertion
// failure.
bool TDuebelOptionMappers::IsRegistered(std::string_view aName) const {
  return std::any_of(FDuebelPropertyMappers.begin(), FDuebelPropertyMappers.end(),
                     [&](const auto& entry) { return entry.first == aName; });
}

IDuebelPropertyMapper& TDuebelOptionMappers::GetPropertyMapper(std::string_view aDuebelPropertyMappername) const {
  for (const auto& entry : FDuebelPropertyMappers)
    if (entry.first == aDuebelPropertyMappername) return *entry.second;
  // Nothing is returned after this call, so the function relies on AssertionFailed not coming
  // back.
  AssertionFailed("DübelpropertyMapper " + std::string(aDuebelPropertyMappername) + " not registered", __FILE__,
                  __LINE__);
}

// Loads everything or leaves everything empty. Each mapper refuses a connection other than the one
// it was created on, so aDB must be the connection all registered mappers share.
void TDuebelOptionMappers::LoadFromDB(TDuebelDB& aDB) {
  Clear();
  try {
    for (auto& entry : FDuebelPropertyMappers) entry.second->LoadFromDB(aDB);
    LoadGuids(aDB);
  } catch (...) {
    // Nothing half read stays behind: the records of the mappers loaded before go too.
    Clear();
    // Rethrown so that the caller learns of the failure; the registry is empty but its mappers
    // stay registered, and the load can be tried again.
    throw;
  }
}

void TDuebelOptionMappers::LoadGuids(TDuebelDB& aDB) {
  FGuids.clear();
  // A catalogue without the table is accepted: the map stays empty and GetGUID returns the empty
  // GUID for every anchor.
  if (!TableExists(aDB, "DuebelGuid")) return;
  TDBQuery& query = aDB.GetQuery("SELECT * FROM DuebelGuid");
  for (TDBCursor rows(query); !rows.Eof(); rows.Next()) {
    const std::int32_t duebelID = query.FieldByName("Duebel_ID").AsInteger();
    const std::string text = query.FieldByName("DuebelGuid-GUID").AsString();
    // Only the registry form: 38 characters, the groups in braces.
    const std::optional<TGUID> guid =
        text.size() == 38 && text.front() == '{' && text.back() == '}' ? TGUID::FromString(text) : std::nullopt;
    // Reached both when the shape is wrong and when FromString rejects the content. The 38
    // characters are 32 hex digits, 4 hyphens and 2 braces, so the same GUID written without
    // braces has 36 and is refused.
    if (!guid) {
      throw EDuebelDBError("DuebelGuid: '" + text + "' of anchor " + std::to_string(duebelID) +
                           " is not a valid GUID");
    }
    // emplace does not overwrite an existing entry, it reports it. With two rows for anchor 7 the
    // second one throws, and the whole load is undone by LoadFromDB.
    if (!FGuids.emplace(duebelID, *guid).second) {
      throw EDuebelDBError("DuebelGuid: duplicate key " + std::to_string(duebelID));
    }
  }
}

// Looks up with find, so asking for an unknown anchor does not add an entry and GuidCount stays
// correct.
TGUID TDuebelOptionMappers::GetGUID(std::int32_t aDuebelID) const {
  const auto it = FGuids.find(aDuebelID);
  return it == FGuids.end() ? TGUID{} : it->second;
}

}  // namespace korvant
