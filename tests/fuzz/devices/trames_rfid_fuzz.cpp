// Arbitrary bytes from the reader's port, in both reader types, with time-out ticks between some of them. The
// first input byte chooses the reader type and how often a tick comes. Checked: the buffer never grows beyond one
// frame, every complete byte frame is as long as its length byte says and at most one frame's maximum, and every
// frame that passes the check decodes without reading outside its data.
#include "devices/trames_rfid.h"

#include <cstdlib>

using namespace rfid;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dades, std::size_t mida)
{
    if (mida == 0)
        return 0;
    const bool text14 = dades[0] & 1;
    const unsigned cada = (dades[0] >> 1) | 1; // a tick after every `cada` bytes
    EstatTrama estat;
    RespostesLector respostes;
    std::vector<std::string> linies;
    for (std::size_t i = 1; i < mida; ++i) {
        if (auto trama = rebre_byte(estat, static_cast<char>(dades[i]), text14)) {
            if (text14) {
                if (trama->size() != llargada_text14 || codi_text14(*trama).size() != 10)
                    std::abort();
            } else {
                if (trama->size() < 5 || trama->size() > max_trama ||
                    trama->size() != static_cast<uint8_t>((*trama)[2]) + 5u)
                    std::abort();
                if (comprovar_trama(*trama) == 0) {
                    linies.clear();
                    const auto op = static_cast<uint8_t>((*trama)[1]);
                    // The data alone, in a buffer of their own: a read past them is caught.
                    const std::string cos = trama->substr(3, trama->size() - 5);
                    const uint8_t r = DecodificaRespuesta(op, cos, respostes, TextoAHex(*trama), linies);
                    if (r != 0 && r != 4)
                        std::abort();
                }
            }
        }
        if (estat.trama_rebuda.size() > max_trama)
            std::abort();
        if (i % cada == 0)
            tic_trama(estat);
    }
    // Hex helpers round trip.
    const std::string text(reinterpret_cast<const char*>(dades), mida);
    if (HexATexto(TextoAHex(text)) != text)
        std::abort();
    return 0;
}
