// A colour library for tests: the three functions the program binds, with positions the test scripts and a
// count of the calls.
#include <cstdint>

#define MORIX_API extern "C" __attribute__((visibility("default")))

namespace {

int16_t resultat_inici = 1;
int16_t estat = 0, pos_y = 0, pos_x = 0;
int32_t crides = 0;
int16_t darrer_modus = -1;

} // namespace

MORIX_API int16_t MRXInicialitza(int16_t modus)
{
    ++crides;
    darrer_modus = modus;
    return resultat_inici;
}

MORIX_API int16_t MRXObtenirPosicio(int16_t* y, int16_t* x)
{
    ++crides;
    *y = pos_y;
    *x = pos_x;
    return estat;
}

MORIX_API void MRXFinalitza() { ++crides; }

// The scripting side, for the tests only.
MORIX_API void MorixProvaPosicio(int16_t e, int16_t y, int16_t x)
{
    estat = e;
    pos_y = y;
    pos_x = x;
}
MORIX_API void MorixProvaInici(int16_t r) { resultat_inici = r; }
MORIX_API int32_t MorixProvaCrides() { return crides; }
MORIX_API int16_t MorixProvaModus() { return darrer_modus; }
