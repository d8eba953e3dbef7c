/*
 * Keeps the zoom margin in one atomic; a scope swaps its value in and later writes the saved one
 * back, so scopes must end in reverse order.
 */
#include "cad/CADTypes.h"

#include <atomic>

namespace korvant {

namespace {
std::atomic<double> GZoomMarginPercent{DefaultZoomMarginPercent};
}  // namespace

double ZoomMarginPercent() { return GZoomMarginPercent.load(); }

void SetZoomMarginPercent(double aPercent) { GZoomMarginPercent.store(aPercent); }

TZoomMarginScope::TZoomMarginScope(double aPercent) : FPrevious(GZoomMarginPercent.exchange(aPercent)) {}

TZoomMarginScope::~TZoomMarginScope() { GZoomMarginPercent.store(FPrevious); }

}  // namespace korvant
