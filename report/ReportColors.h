#pragma once
// Colours of the report and the formula renderer are core's Windows colours (TColor, 0x00BBGGRR):
// 0x80 in the top byte marks a system colour by its index (the formula renderer's default text
// colour), 0xFF the system colours an RTF colour table resolves.

#include "core/WinColors.h"
