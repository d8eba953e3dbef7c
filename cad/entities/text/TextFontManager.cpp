/*
 * Turns text into glyph data that can be measured or drawn, caching on two levels. GetFontBase
 * finds or makes an entry and EnsureGlyphs fills it character by character, taking outlines from
 * ShapeOf, which asks the concrete manager's LoadGlyph on a miss. Entries own display lists tied
 * to one GL context, while FShapes keeps outlines and triangles that entries of different contexts
 * reuse by index. Release, DropContext and the destructor end an entry through FreeEntry, which
 * still calls the entry's context, so DropContext has to run before a context is destroyed.
 */
#include "cad/entities/text/TextFontManager.h"

#include <algorithm>
#include <stdexcept>

#include "core/TextUtils.h"

namespace korvant {

std::u32string TextCodePoints(std::string_view aText) {
  const std::u16string units = Utf8ToUtf16(aText);
  std::u32string result;
  result.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      // Joins a surrogate pair: ten bits from the high unit, ten from the low, on top of 0x10000.
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step of i keeps the
      // low unit from being read again as unpaired.
      result.push_back(0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      result.push_back(0xFFFD);
    } else {
      result.push_back(u);
    }
  }
  return result;
}

const TGlyphData* TFontEntry::Find(char32_t aCode) const {
  const auto it = glyphMetricsDict.find(aCode);
  return it != glyphMetricsDict.end() ? &it->second : nullptr;
}

TTextFontManager::~TTextFontManager() {
  while (!FEntries.empty()) {
    FreeEntry(FEntries.back(), nullptr);
    FEntries.pop_back();
  }
}

TFontEntry* TTextFontManager::GetFontBase(const std::string& aFontName, std::string_view aText,
                                          ITextFontClient* aClient, double aAllowedDeviation, double aExtrusion,
                                          TGLTextStyles aStyles, IGLFacade* aContext) {
  TFontEntry* entry = nullptr;
  // Extrusion and deviation are compared exactly, so 0.001 and 0.0011 give two entries. The
  // context takes part because a list name belongs to the context that made it.
  for (const auto& e : FEntries) {
    if (SameTextAscii(e->Name, aFontName) && e->Styles == aStyles && e->Extrusion == aExtrusion &&
        e->allowedDeviation == aAllowedDeviation && e->Context == aContext) {
      entry = e.get();
      break;
    }
  }
  if (entry == nullptr) {
    auto created = std::make_unique<TFontEntry>();
    created->Name = aFontName;
    created->Styles = aStyles;
    created->Extrusion = aExtrusion;
    created->allowedDeviation = aAllowedDeviation;
    created->Context = aContext;
    if (aContext != nullptr) {
      // An empty list proves that the context keeps lists; its name marks the entry's lists.
      created->FVirtualHandle = aContext->GenLists(1);
      if (created->FVirtualHandle != 0) {
        aContext->NewList(created->FVirtualHandle, gl::COMPILE);
        aContext->EndList();
      } else {
        created->Context = nullptr;
      }
    }
    FEntries.push_back(std::move(created));
    entry = FEntries.back().get();
  }
  EnsureGlyphs(*entry, TextCodePoints(aText));
  ++entry->RefCount;
  // A client that asks twice is listed twice, matching its two counts; Release removes one listing
  // per call.
  if (aClient != nullptr) entry->FClients.push_back(aClient);
  return entry;
}

void TTextFontManager::EnsureGlyphs(TFontEntry& aEntry, std::u32string_view aText) {
  for (const char32_t code : aText) {
    if (aEntry.glyphMetricsDict.count(code) != 0) continue;
    TGlyphData data;
    data.Shape = ShapeOf(aEntry, code);
    // Nothing is stored for a character that cannot be loaded, so Find gives nullptr and a later
    // call tries it again.
    if (data.Shape < 0) continue;
    // Taken after ShapeOf, which may grow FShapes and move its elements; a reference held across
    // that call would dangle.
    TShape& shape = FShapes[static_cast<std::size_t>(data.Shape)];
    data.GlyphMetricsFloat = shape.Outline.Metrics;
    if (aEntry.Context != nullptr && aEntry.FVirtualHandle != 0) {
      IGLFacade& gl = *aEntry.Context;
      data.Base = gl.GenLists(1);
      if (data.Base != 0) {
        gl.NewList(data.Base, gl::COMPILE);
        DrawShape(gl, shape);
        gl.EndList();
      }
    }
    aEntry.glyphMetricsDict.emplace(code, data);
  }
}

std::int32_t TTextFontManager::ShapeOf(const TFontEntry& aEntry, char32_t aCode) {
  // Extrusion and context are left out of the key, so entries that differ in just those share one
  // outline.
  const TShapeKey key{LowerCaseAscii(aEntry.Name), aEntry.Styles.Bits(), aEntry.allowedDeviation, aCode};
  const auto it = FShapeIndex.find(key);
  if (it != FShapeIndex.end()) return it->second;
  TShape shape;
  if (!LoadGlyph(aEntry.Name, aEntry.Styles, aEntry.allowedDeviation, aCode, shape.Outline)) return -1;
  FShapes.push_back(std::move(shape));
  const auto index = static_cast<std::int32_t>(FShapes.size() - 1);
  FShapeIndex.emplace(key, index);
  return index;
}

void TTextFontManager::Tessellate(IGLFacade& gl, TShape& aShape) {
  // Set before the work, so a shape without usable contours, or one the tessellator refuses, is
  // not tried again at the next draw.
  aShape.Tessellated = true;
  TGLUTessRequest request;
  request.WindingRule = gl::TESS_WINDING_NONZERO;
  request.Normal = {0.0, 0.0, 1.0};
  for (const auto& contour : aShape.Outline.Contours) {
    if (contour.size() < 3) continue;
    TGLUContour c;
    c.reserve(contour.size());
    for (const auto& p : contour) c.push_back({p[0], p[1], 0.0});
    request.Contours.push_back(std::move(c));
  }
  if (request.Contours.empty()) return;
  try {
    aShape.Triangles = gl.TessPolygon(request);
  } catch (const std::runtime_error&) {
    // A shape the tessellator refuses draws nothing; the pen still advances.
    aShape.Triangles.clear();
  }
}

void TTextFontManager::DrawShape(IGLFacade& gl, TShape& aShape) {
  if (!aShape.Tessellated) Tessellate(gl, aShape);
  gl.Normal3f(0.0f, 0.0f, 1.0f);
  for (const TGLUTessPrimitive& prim : aShape.Triangles) {
    gl.Begin(prim.Mode);
    for (const TGLUTessVertex& v : prim.Vertices) gl.Vertex3d(v.P[0], v.P[1], v.P[2]);
    gl.End();
  }
  const TGlyphMetricsFloat& m = aShape.Outline.Metrics;
  gl.Translatef(static_cast<float>(m.gmfCellIncX), static_cast<float>(m.gmfCellIncY), 0.0f);
}

void TTextFontManager::CallGlyph(IGLFacade& gl, const TFontEntry& aEntry, const TGlyphData& aGlyph) {
  // List names hold for the entry's own context. Drawing into another one goes through the cached
  // shape, which gives the same triangles and pen advance.
  if (aGlyph.Base != 0 && aEntry.Context == &gl) {
    gl.CallList(aGlyph.Base);
  } else if (aGlyph.Shape >= 0 && static_cast<std::size_t>(aGlyph.Shape) < FShapes.size()) {
    DrawShape(gl, FShapes[static_cast<std::size_t>(aGlyph.Shape)]);
  }
}

void TTextFontManager::Release(const TFontEntry* aEntry, ITextFontClient* aClient) {
  const auto it = std::find_if(FEntries.begin(), FEntries.end(), [aEntry](const auto& e) { return e.get() == aEntry; });
  if (it == FEntries.end()) return;
  TFontEntry& entry = **it;
  const auto client = std::find(entry.FClients.begin(), entry.FClients.end(), aClient);
  if (client != entry.FClients.end()) entry.FClients.erase(client);
  if (--entry.RefCount > 0) return;
  // The caller is giving the entry up itself, so it gets no FontEntryGone, even if it is still
  // listed.
  FreeEntry(*it, aClient);
  FEntries.erase(it);
}

void TTextFontManager::DropContext(const IGLFacade* aContext) {
  // Walking backwards lets erase close the gap without shifting an index still to be visited.
  for (std::size_t i = FEntries.size(); i-- > 0;) {
    if (FEntries[i]->Context != aContext) continue;
    FreeEntry(FEntries[i], nullptr);
    FEntries.erase(FEntries.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void TTextFontManager::FreeEntry(std::unique_ptr<TFontEntry>& aEntry, const ITextFontClient* aExcept) {
  // The clients let go first: a client told may not touch the entry again.
  const std::vector<ITextFontClient*> clients = aEntry->FClients;
  aEntry->FClients.clear();
  for (ITextFontClient* c : clients)
    if (c != aExcept) c->FontEntryGone(aEntry.get());
  if (aEntry->Context != nullptr) {
    for (const auto& [code, data] : aEntry->glyphMetricsDict)
      if (data.Base != 0) aEntry->Context->DeleteLists(data.Base, 1);
    if (aEntry->FVirtualHandle != 0) aEntry->Context->DeleteLists(aEntry->FVirtualHandle, 1);
  }
}

}  // namespace korvant
