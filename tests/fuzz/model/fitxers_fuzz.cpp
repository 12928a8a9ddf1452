// libFuzzer target for the exercise and card file readers. The first byte chooses the reader; the rest is the
// file. An exercise that loads is saved, loaded and saved again: the two saves must be the same bytes (a
// saved file reads back value for value).
#include "core/fitxer_qbl.h"
#include "core/fitxer_rfid.h"
#include "core/llistes.h"
#include "core/model.h"
#include "support/caixes_enregistrades.h"
#include "support/dispositius_exercici_gravats.h"
#include "support/finestra_exercici_gravada.h"
#include "text/cp1252.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

struct Entorn {
    QTemporaryDir arrel;
    std::string carpeta;
    Entorn()
    {
        carpeta = cp1252::de_qstring(arrel.path());
        qputenv("QUIBOLET_CARPETA", arrel.path().toLocal8Bit());
    }
};

Entorn& entorn()
{
    static int argc = 1;
    static char nom[] = "fitxers_fuzz";
    static char* argv[] = {nom, nullptr};
    static QCoreApplication app(argc, argv);
    static Entorn e;
    return e;
}

void escriure(const std::string& cami, const uint8_t* dades, size_t n)
{
    QFile f(cp1252::a_qstring(cami));
    if (f.open(QIODevice::WriteOnly))
        f.write(reinterpret_cast<const char*>(dades), static_cast<qint64>(n));
}

std::string llegir(const std::string& cami)
{
    QFile f(cp1252::a_qstring(cami));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

// The main window's part: an 800 x 600 desktop.
prova::FinestraExerciciGravada& finestra()
{
    static prova::FinestraExerciciGravada f = [] {
        prova::FinestraExerciciGravada r;
        r.rectangle = Rectangle{0, 0, 800, 600};
        return r;
    }();
    return f;
}

// The services: boxes that show nothing.
const Serveis& serveis()
{
    static Silenci silenci;
    static const Serveis s{nullptr, &silenci, nullptr};
    return s;
}

std::unique_ptr<Model> model_nou()
{
    auto m = std::make_unique<Model>();
    nou_exercici(*m, finestra(), prova::cap_dispositiu());
    return m;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dades, size_t n)
{
    if (n < 1)
        return 0;
    Entorn& e = entorn();
    if (dades[0] & 1) {
        const std::string cami = e.carpeta + "/f.rfi";
        escriure(cami, dades + 1, n - 1);
        auto m = model_nou();
        llegir_rfid(*m, serveis(), cami);
        if (targeta_rfid(*m, 1).size() > n)
            std::abort();
        return 0;
    }
    const std::string cami = e.carpeta + "/f.qbl";
    escriure(cami, dades + 1, n - 1);
    auto m = model_nou();
    if (!llegir_qbl(*m, finestra(), prova::cap_dispositiu(), serveis(), cami) || m->n_items() > 2000)
        return 0;
    m->targetes_modificades = 0; // the card file is not part of this check
    const std::string a = e.carpeta + "/a.qbl", b = e.carpeta + "/b.qbl";
    if (!desar_qbl(*m, finestra(), serveis(), a, carpeta_treball()))
        return 0;
    auto m2 = model_nou();
    if (!llegir_qbl(*m2, finestra(), prova::cap_dispositiu(), serveis(), a))
        std::abort();
    m2->targetes_modificades = 0;
    if (!desar_qbl(*m2, finestra(), serveis(), b, carpeta_treball()))
        std::abort();
    if (llegir(a) != llegir(b)) {
        std::fprintf(stderr, "saved twice, different bytes\n");
        std::abort();
    }
    return 0;
}
