#pragma once
// The real pages among the main window's parts for the product, standard and product
// information ribbon pages and the result and message panels; nullptr for the others.

#include <memory>

#include "app/framework/ShellParts.h"

namespace korvant {

class Tdm;
class TfrmCustom;

std::unique_ptr<TfrmCustom> MakeProductOrResultPage(TPageId aId, Tdm& aDm);

}  // namespace korvant
