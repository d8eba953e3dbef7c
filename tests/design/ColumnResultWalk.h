/*
 * Flattens a column calculation result into pairs of path and value, handed one by one to a
 * callback; nothing is stored or compared here. Result visits the global messages and then the
 * result items; an item splits into its S1, S2 and fire cases, its wind loads and the values its
 * queries return. Two mechanisms share the work: methods that spell out their fields by hand, and
 * a recursion over type descriptions, entered through Registered or Object. Both build the path by
 * appending on the way down and end in Number, the one place that calls the visitor.
 */
#pragma once
// Test support: every floating number of a column calculation result, with a path naming it.
// Registered objects (proof records, loads, messages) are walked through their type
// descriptions, so a field added to a record is walked without a change here; the result's own
// classes (bending results, wind loads, the queries of the result item) are listed by hand.

#include <cstddef>
#include <functional>
#include <string>

#include "design/results/ColumnCalcResult.h"
#include "persist/TypeRegistry.h"

namespace korvant::designtest {

// Paths name positions, not identities: "Item0.S1[2].BendingResult.Steel[1].Force" is the second
// steel result of the third S1 case. A case inserted in front therefore shifts the paths of those
// behind it. The order of visits is fixed by the code and the lists, so equal results give the
// same sequence.
class TColumnResultWalk {
 public:
  using TVisit = std::function<void(const std::string& aPath, double aValue)>;
  // The walk keeps its own copy of the visitor, so whatever the callable captured by reference has
  // to outlive the walk. An empty std::function throws at the first number.
  explicit TColumnResultWalk(TVisit aVisit) : FVisit(std::move(aVisit)) {}

  // aPosition and aAnchor feed the queries that need them.
  void Result(const TColumnCalcResult& aResult, const TAnchorParameterPosition& aPosition,
              const TDuebel_EN1992_4Mechanical* aAnchor) {
    Registered("Global", aResult.GlobalPlausibilities);
    // The entries are dereferenced without a check, so the list must not hold null.
    for (std::size_t i = 0; i < aResult.ResultList.size(); ++i)
      Item("Item" + std::to_string(i), *aResult.ResultList[i], aPosition, aAnchor);
  }

  // Public, so that a single object can be walked without a whole result. T needs a type
  // description; aPath becomes the prefix of its members.
  template <class T>
  void Registered(const std::string& aPath, const T& aObject) {
    Object(aPath, ObjectRefOf(aObject));
  }

 private:
  // Values arrive as stored: for a quantity record the hand-written lists pass FValue alone, so a
  // changed unit shows only through the number.
  void Number(const std::string& aPath, double aValue) { FVisit(aPath, aValue); }

  void Item(const std::string& aPath, const TColumnCalcResultItem& aItem, const TAnchorParameterPosition& aPosition,
            const TDuebel_EN1992_4Mechanical* aAnchor) {
    // Gk belongs to the S1 list and not to a case, so it is visited once per item, also when the
    // list is empty.
    Number(aPath + ".Gk", aItem.ColumnResultListS1.Gk.FValue);
    for (std::size_t i = 0; i < aItem.ColumnResultListS1.size(); ++i) {
      const TColumnCalcResultS1& c = *aItem.ColumnResultListS1[i];
      Case(aPath + ".S1[" + std::to_string(i) + "]", c, aPosition);
      // Taken here because Case sees the cases only through their common base type, and this value
      // is visited for S1 alone.
      Number(aPath + ".S1[" + std::to_string(i) + "].TotalActiveForce", c.TotalActiveForce.FValue);
    }
    for (std::size_t i = 0; i < aItem.ColumnResultListS2.size(); ++i)
      Case(aPath + ".S2[" + std::to_string(i) + "]", *aItem.ColumnResultListS2[i], aPosition);
    for (std::size_t i = 0; i < aItem.ColumnResultListFire.size(); ++i)
      Case(aPath + ".Fire[" + std::to_string(i) + "]", *aItem.ColumnResultListFire[i], aPosition);
    Registered(aPath + ".LocalPlausibilities", aItem.LocalPlausibilities);
    Wind(aPath + ".Windloads", aItem.Windloads.get());

    // From here on the item is asked through its member functions, so the numbers cover the code
    // that picks the critical case as well as the stored fields.
    Number(aPath + ".CriticalBendingS1", aItem.GetCriticalBendingResultUtilisationS1());
    Number(aPath + ".CriticalBendingJointS1", aItem.GetCriticalBendingResultJointUtilisationS1());
    Number(aPath + ".CriticalSaftyFactor", aItem.GetCriticalSaftyFactor());
    Number(aPath + ".CriticalSaftyFactorJoint", aItem.GetCriticalSaftyFactorJoint());
    Number(aPath + ".CriticalFire", aItem.GetCriticalFireUtilisation());
    Number(aPath + ".MaxNormalForce", aItem.GetMaxNormalForce().FValue);
    TProofInfoList infos;
    aItem.GetProofInfo(infos, aPosition);
    // Only the utilisation is visited, under its index. Two proofs that swap places show up as two
    // changed values, not as renamed paths.
    for (std::size_t i = 0; i < infos.size(); ++i)
      Number(aPath + ".ProofInfo[" + std::to_string(i) + "]", infos[i]->Utilisation);
    Reinforcement(aPath + ".ReinforcementResult", aItem.GetReinforcementResult(aPosition, aAnchor));
  }

  void Case(const std::string& aPath, const TCustomColumnCalcResult& aCase, const TAnchorParameterPosition& aPosition) {
    Number(aPath + ".TotalUtilisation", aCase.TotalUtilisation());
    Number(aPath + ".ShearAngle", aCase.CalcShearAngle());
    // All three factors are visited for every kind of case, whether or not that kind sets them.
    Number(aPath + ".SaftyFactor", aCase.SaftyFactor);
    Number(aPath + ".SaftyFactorJoint", aCase.SaftyFactorJoint);
    Number(aPath + ".SaftyFactorFire", aCase.SaftyFactorFire);
    Bending(aPath + ".BendingResult", aCase.BendingResult);
    Bending(aPath + ".BendingResultJoint", aCase.BendingResultJoint);
    Registered(aPath + ".Loads", aCase.Loads);
    // The list holds base pointers, so the reference starts from the base class's description;
    // Object then climbs from the class that Resolve returns.
    for (std::size_t i = 0; i < aCase.ColumnShoeProofs.size(); ++i)
      Object(aPath + ".Shoe[" + std::to_string(i) + "]",
             TObjectRef::Resolve(*TypeOf<TCustomNachweisColumnShoe>().AsClass(), aCase.ColumnShoeProofs[i].get()));
    for (std::size_t i = 0; i < aCase.ColumnReinforcement.size(); ++i)
      Object(aPath + ".Reinforcement[" + std::to_string(i) + "]",
             TObjectRef::Resolve(*TypeOf<TCustomNachweisColumnReinforcement>().AsClass(),
                                 aCase.ColumnReinforcement[i].get()));
    Registered(aPath + ".LocalPlausibilities", aCase.LocalPlausibilities);
    // Asked of every case by the result pages.
    Number(aPath + ".StirrupActive", static_cast<double>(aCase.IsStirrupActive(aPosition)));
  }

  void Bending(const std::string& aPath, const TCalcBendingResult& aResult) {
    Number(aPath + ".Utilisation", aResult.Utilisation);
    const TConcreteResult& c = aResult.ConcreteResult();
    Number(aPath + ".MaxStrain", c.MaxStrain);
    Number(aPath + ".MaxStress", c.MaxStress);
    Number(aPath + ".TotalCompressionForce", c.TotalCompressionForce);
    for (std::size_t i = 0; i < aResult.SteelResults().size(); ++i) {
      const TSteelResult& s = *aResult.SteelResults()[i];
      const std::string p = aPath + ".Steel[" + std::to_string(i) + "]";
      Number(p + ".Force", s.Force);
      Number(p + ".Strain", s.Strain);
      Number(p + ".Stress", s.Stress);
      // The position goes along with the forces, so a bar that moved or changed its order is
      // visible even where its stress stays the same.
      Number(p + ".x", s.Position.x);
      Number(p + ".y", s.Position.y);
    }
  }

  void Wind(const std::string& aPath, const TCustomWindLoadsColumn* aWind) {
    // Without wind loads no path is emitted at all, rather than a row of zeros, so the set of
    // paths tells the two apart.
    if (!aWind) return;
    const TCustomWindLoadsColumn& w = *aWind;
    // Only the first entry names its pair type: the nested braces after it deduce nothing and are
    // converted to that type. Keep it on whichever entry comes first.
    for (const auto& [name, value] : {std::pair<const char*, double>{"HeightOverGOK", w.HeightOverGOK.FValue},
                                      {"MoutingDistance", w.MoutingDistance.FValue}, {"Height", w.Height.FValue},
                                      {"Vb0", w.Vb0}, {"Qb0", w.Qb0}, {"Cdir", w.Cdir}, {"Cseason", w.Cseason},
                                      {"AirDensity", w.AirDensity}, {"Vb", w.Vb}, {"Qb", w.Qb()}, {"CsCd", w.CsCd},
                                      {"Abminderung", w.Abminderung}})
      Number(aPath + "." + name, value);
    // The shape's own values share the prefix of the common ones above. A wind load that is
    // neither rectangular nor circular gives the common values only.
    if (const auto* r = dynamic_cast<const TWindLoadsColumnRect*>(aWind)) {
      for (const auto& [name, value] :
           {std::pair<const char*, double>{"Length", r->Length.FValue}, {"Width", r->Width.FValue}, {"ArefX", r->ArefX},
            {"ArefY", r->ArefY}, {"LambdaX", r->LambdaX}, {"LambdaY", r->LambdaY}, {"PsiLambdaX", r->PsiLambdaX},
            {"PsiLambdaY", r->PsiLambdaY}, {"PsiR", r->PsiR}, {"Cf0X", r->Cf0X}, {"CfX", r->CfX}, {"Cf0Y", r->Cf0Y},
            {"CfY", r->CfY}, {"Vxk", r->Vxk}, {"Vyk", r->Vyk}, {"Mxk", r->Mxk}, {"Myk", r->Myk}})
        Number(aPath + "." + name, value);
    }
    if (const auto* c = dynamic_cast<const TWindLoadsColumnCirc*>(aWind)) {
      for (const auto& [name, value] :
           {std::pair<const char*, double>{"Diameter", c->Diameter.FValue}, {"Aref", c->Aref}, {"Lambda", c->Lambda},
            {"PsiLambdaR", c->PsiLambdaR}, {"Cf", c->Cf}, {"k", c->k}, {"Ny", c->Ny}, {"Reynold", c->Reynold},
            {"Vk", c->Vk}, {"Mk", c->Mk}})
        Number(aPath + "." + name, value);
    }
  }

  void Reinforcement(const std::string& aPath, const TReinforcementResult& r) {
    // The path names are written by hand and in places shorter than the fields, such as
    // "SupplementaryLength" or "SplittingDiameter", so a search for the path need not find the
    // field. A new field of this result is not visited until it is added here.
    for (const auto& [name, value] : {
             std::pair<const char*, double>{"Column_OverlapLength", r.Column_OverlapLength.FValue},
             {"Base_OverlapLength", r.Base_OverlapLength.FValue},
             {"Base_Asv", r.Base_Asv.FValue},
             {"Base_Asw", r.Base_Asw.FValue},
             {"Base_Asv_req", r.Base_Asv_req.FValue},
             {"Base_Asw_req", r.Base_Asw_req.FValue},
             {"SupplementaryLength", r.HeadAnchor_SupplementaryReiforcementLength.FValue},
             {"Supplementary_l1", r.HeadAnchor_SupplementaryReinforcement_l1.FValue},
             {"Supplementary_l1_out", r.HeadAnchor_SupplementaryReinforcement_l1_out.FValue},
             {"Supplementary_lbd_erf", r.HeadAnchor_SupplementaryReinforcement_lbd_erf.FValue},
             {"SplittingDiameter", r.HeadAnchor_ReinforcementSplittimgDiameter.FValue},
             {"SplittingCrossSection", r.HeadAnchor_ReinforcementSplittimgCrossSection.FValue},
             {"SupplementaryDistance", r.HeadAnchor_SupplementaryReiforcementDistance.FValue},
             {"Alpha5", r.Alpha5},
             {"Alpha6", r.Alpha6},
             {"lbrqd", r.lbrqd.FValue},
             {"lbrqdmin", r.lbrqdmin.FValue},
             {"l0min", r.l0min.FValue},
             {"l0", r.l0.FValue},
             {"l0_temp", r.l0_temp.FValue},
             {"phi", r.phi.FValue},
             {"Sigmasd", r.Sigmasd.FValue},
             {"fbd", r.fbd.FValue},
             {"Alpha5Column", r.Alpha5Column},
             {"Alpha6Column", r.Alpha6Column},
             {"lbrqdColumn", r.lbrqdColumn.FValue},
             {"lbrqdminColumn", r.lbrqdminColumn.FValue},
             {"l0minColumn", r.l0minColumn.FValue},
             {"l0Column", r.l0Column.FValue},
             {"l0_tempColumn", r.l0_tempColumn.FValue},
             {"phiColumn", r.phiColumn.FValue},
             {"SigmasdColumn", r.SigmasdColumn.FValue},
             {"fbdColumn", r.fbdColumn.FValue},
             {"FEd", r.FEd.FValue},
             {"FRd0", r.FRd0},
             {"lin_oben", r.lin_oben.FValue},
             {"lin_unten", r.lin_unten.FValue},
             {"lout_oben", r.lout_oben.FValue},
             {"lout_unten", r.lout_unten.FValue},
             {"fbd_verbund", r.fbd_verbund.FValue},
         })
      Number(aPath + "." + name, value);
  }

  // ---- registered objects, by their type descriptions ----

  void Object(const std::string& aPath, TObjectRef aRef) {
    void* instance = aRef.Ptr;
    // Climbs from the object's class to its bases, with all levels under the same path: for B
    // derived from A, B's fields come before A's. A null instance gives nothing. There is no
    // record of visited objects, so the described references must not form a cycle.
    for (const TClassType* c = aRef.Class; c && instance;) {
      if (const TListTraits* traits = c->ListTraits()) ListItems(aPath, *traits, instance);
      for (const auto& m : c->DeclaredFields()) Member(aPath + "." + m->Name(), *m, instance);
      if (!c->HasBase()) break;
      // The pointer is converted while c is still the derived class, since ToBase belongs to that
      // class; with the two lines swapped the wrong class would do the conversion.
      instance = c->ToBase(instance);
      c = c->Base();
    }
  }

  void ListItems(const std::string& aPath, const TListTraits& aTraits, void* aList) {
    const std::size_t count = aTraits.Count(aList);
    for (std::size_t i = 0; i < count; ++i) {
      const std::string path = aPath + "[" + std::to_string(i) + "]";
      if (aTraits.IsObjectList) {
        // A null item is skipped but keeps its index: with the second of three missing, the paths
        // are [0] and [2].
        if (void* item = aTraits.ObjectAt(aList, i))
          Object(path, TObjectRef::Resolve(*aTraits.ItemType().AsClass(), item));
      } else {
        Value(path, aTraits.ItemType(), aTraits.ValueAt(aList, i));
      }
    }
  }

  void Member(const std::string& aPath, const TRttiMember& aMember, void* aInstance) {
    const TTypeInfo& type = aMember.Type();
    // Class-typed members are fetched as objects and skipped when null; the others are read in
    // place through their address.
    if (type.Kind() == TTypeKind::tkClass) {
      if (void* object = aMember.GetObject(aInstance)) Object(aPath, TObjectRef::Resolve(*type.AsClass(), object));
      return;
    }
    if (void* data = aMember.Address(aInstance)) Value(aPath, type, data);
  }

  void Value(const std::string& aPath, const TTypeInfo& aType, void* aData) {
    // Kinds without a case here give no number, so a difference in them alone stays unseen.
    // Containers recurse, so a record in an array yields a path like "Name[1].x".
    switch (aType.Kind()) {
      case TTypeKind::tkFloat: Number(aPath, aType.AsFloat()->Read(aData)); break;
      case TTypeKind::tkRecord:
        for (const auto& m : aType.AsRecord()->DeclaredFields()) Member(aPath + "." + m->Name(), *m, aData);
        break;
      case TTypeKind::tkArray: {
        const TArrayType& array = *aType.AsArray();
        for (std::size_t i = 0; i < array.Count(); ++i)
          Value(aPath + "[" + std::to_string(i) + "]", array.ElementType(), array.At(aData, i));
        break;
      }
      case TTypeKind::tkDynArray: {
        const TDynArrayType& array = *aType.AsDynArray();
        // The length comes from the data, unlike the fixed array above, whose count is part of its
        // type; an empty one gives no path.
        for (std::size_t i = 0; i < array.Length(aData); ++i)
          Value(aPath + "[" + std::to_string(i) + "]", array.ElementType(), array.At(aData, i));
        break;
      }
      // Reached for elements of arrays and value lists only, as Member handles class-typed fields
      // itself; the data address is taken as the object.
      case TTypeKind::tkClass: Object(aPath, TObjectRef::Resolve(*aType.AsClass(), aData)); break;
      default: break;
    }
  }

  TVisit FVisit;
};

}  // namespace korvant::designtest
