#include "tests/cad_offscreen/MesaLeakSuppressions.h"
