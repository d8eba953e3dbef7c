// The entity list and block loaders on arbitrary text: parse, load every "entitylist", "block",
// "blocklist", vertex and face list found at or below the root, then draw, measure and save what
// loaded.

#include <cstddef>
#include <cstdint>
#include <string>

#include "cad/testing/RecordingGL.h"
#include "cad/entities/CADEntityList.h"
#include "cad/entities/CADXml.h"
#include "cad/entities/tables/CADBlocks.h"

namespace {

// Chooses the loader by the node's element name and ignores a node of any other name. It does not
// descend by itself, so deeper nodes are reached only through a loader that reads them.
void LoadNode(const pugi::xml_node& aNode) {
  using namespace korvant;
  const std::string name = aNode.name();
  if (name == cadxml::EntityList) {
    TCAD_EntityList list(nullptr, TEntityListType::eltStandard);
    list.LoadFromXML(aNode);
    RecordingGL gl;
    gl.SetRecording(false);
    TRenderContextInfo rci(gl);
    list.Render_Primitives(rci, TSelectDrawStyle::sdLayer, {});
    TPoint3D eMax, eMin;
    list.max_min_extents(eMax, eMin);
    pugi::xml_document out;
    list.SaveToXML(out, "copy");
  } else if (name == cadxml::Block || name == cadxml::BlockList) {
    TCAD_BlockList blocks(nullptr);
    // A single block is added to the same list a whole block list would fill, so the drawing and
    // saving below serve both cases.
    if (name == cadxml::Block) blocks.NewItemFromXML(aNode);
    else blocks.LoadFromXML(aNode);
    RecordingGL gl;
    gl.SetRecording(false);
    TRenderContextInfo rci(gl);
    for (int i = 0; i < blocks.Count(); ++i) blocks.GetItem(i)->Render(rci, {});
    pugi::xml_document out;
    blocks.SaveToXML(out, "copy");
    TCAD_BlockList copies(nullptr);
    copies.AddRange(blocks);
  } else if (name == cadxml::CadList) {
    TVertexList vertices;
    XMLReadVertexList(vertices, aNode);
  } else if (name == cadxml::FaceList) {
    TFaceList faces;
    XMLReadFaceList(aNode, faces);
  }
}

}  // namespace

// The document is declared outside the try block because pugi nodes are only handles into it. An
// exception from one node ends the whole input: if the second child throws, the third is not
// tried.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  korvant::TCADXmlDocument document;
  try {
    const pugi::xml_node root =
        document.LoadFromText(std::string(reinterpret_cast<const char*>(data), size), "fuzz input");
    LoadNode(root);
    for (const pugi::xml_node& child : root.children()) LoadNode(child);
  } catch (const std::exception&) {
  }
  return 0;
}
