/*
 * Builds PCM sound files in memory and saves them whole, and copies a picture of a window to the
 * clipboard. A mode number picks the channels, bits and rate, which fill the format block;
 * bytes_wav then nests the chunks from the inside out. GravarFitxerWav hands the finished bytes to
 * desar_atomic and turns its result into a message box and a return code.
 */
#include "engine/wave.h"

#include "engine/engine_ui.h"
#include "engine/platform/desament_motor.h"
#include "engine/text8.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPixmap>
#include <QWidget>
#include <QtEndian>

#include <cmath>

namespace sorvin {

namespace {

const char kAvisDrets[] = "Motor de reconeixement de sons. Tots els drets reservats.";

void u32(std::string& b, uint32_t v)
{
    char x[4];
    qToLittleEndian<uint32_t>(v, x);
    b.append(x, 4);
}

// A chunk: id, size, data and the pad byte an odd size asks for (not counted in the size).
void tros(std::string& b, const char* id, const std::string& dades)
{
    // Exactly four bytes are taken from id, so a shorter name needs its trailing blank, as "fmt "
    // has.
    b.append(id, 4);
    u32(b, uint32_t(dades.size()));
    b += dades;
    if (dades.size() % 2)
        b.push_back('\0');
}

} // namespace

// Odd modes are stereo, the upper two of each group of four have 16 bits, and the group sets the
// rate: mode 6 is mono, 16 bits, 22050; mode 11 is stereo, 16 bits, 44100.
ParametresMode ParametresDelMode(int mode)
{
    if (mode < 0 || mode > 11)
        mode = 0;
    const int canals = (mode % 2) ? 2 : 1;
    const bool setze = mode == 2 || mode == 3 || mode == 6 || mode == 7 || mode == 10 || mode == 11;
    const int freq = mode <= 3 ? 11025 : mode > 7 ? 44100 : 22050;
    return {canals, setze ? 16 : 8, freq};
}

std::array<uint8_t, 18> OmplirFormatPCM(int mode)
{
    const ParametresMode p = ParametresDelMode(mode);
    std::array<uint8_t, 18> r{};
    // For mode 7 this is 22050 * 2 * 2 = 88200, and the alignment below is 4, the bytes of one
    // sample across both channels.
    const auto bytes_per_segon = uint32_t(std::lrint(p.mostres_per_segon * (p.bits * 0.125) * p.canals));
    const auto alineacio = uint16_t(std::lrint(p.bits * 0.125 * p.canals));
    auto* o = r.data();
    qToLittleEndian<uint16_t>(1, o);
    qToLittleEndian<uint16_t>(uint16_t(p.canals), o + 2);
    qToLittleEndian<uint32_t>(uint32_t(p.mostres_per_segon), o + 4);
    qToLittleEndian<uint32_t>(bytes_per_segon, o + 8);
    qToLittleEndian<uint16_t>(alineacio, o + 12);
    qToLittleEndian<uint16_t>(uint16_t(p.bits), o + 14);
    // The count of extra format bytes: none follow, but the field itself makes the block 18 bytes
    // long instead of 16.
    qToLittleEndian<uint16_t>(0, o + 16);
    return r;
}

std::string bytes_wav(int mode, const uint8_t* mostres, size_t n)
{
    std::string info("INFO", 4);
    tros(info, "ICOP", kAvisDrets);
    const auto format = OmplirFormatPCM(mode);
    std::string cos("WAVE", 4);
    tros(cos, "LIST", info);
    tros(cos, "fmt ", std::string(reinterpret_cast<const char*>(format.data()), format.size()));
    tros(cos, "data", std::string(reinterpret_cast<const char*>(mostres), n));
    std::string r;
    // The outer size counts "WAVE" and the inner chunks with their headers and pad bytes, but not
    // its own eight bytes.
    tros(r, "RIFF", cos);
    return r;
}

int GravarFitxerWav(QWidget* propietari, const std::string& cami, int mode, const uint8_t* mostres, size_t n)
{
    auto error = [&](const char* text, int codi) {
        ui().missatge(propietari, Icona::Error, "ERROR", text8::de_utf8(text));
        return codi;
    };
    // A path longer than 255 characters, the longest the engine's callers can hand in, would be cut into another
    // name: refused.
    if (cami.empty() || cami.size() > 255)
        return error("Imposible crear el archivo indicado", 1);
    const std::string b = bytes_wav(mode, mostres, n);
    const ResultatDesament r = desar_atomic(cami, b.data(), b.size());
    if (r.estat == ResultatDesament::NoCreat)
        return error("Imposible crear el archivo indicado", 1);
    // The whole file goes out in one call, so a failed write gives 4 whichever chunk it fell in.
    if (r.estat == ResultatDesament::NoEscrit)
        return error("Se produce un error durante el proceso de escritura", 4);
    return 0;
}

void CopiarFinestraALaCarpeta(QWidget* finestra)
{
    // A null window gives a null picture and so ends in the message below, leaving the clipboard
    // as it was.
    const QPixmap imatge = finestra ? finestra->grab() : QPixmap();
    if (imatge.isNull()) {
        ui().missatge(finestra, Icona::Error, "Error",
                      text8::de_utf8("No s'ha pogut fer la imatge de la finestra.\r\n\r\nTorneu-ho a provar."));
        return;
    }
    QGuiApplication::clipboard()->setImage(imatge.toImage());
}

} // namespace sorvin
