#include "player/demo.h"

#include "core/fitxer_qbl.h"
#include "core/llistes.h"
#include "core/model.h"
#include "devices/serveis_dispositius.h"
#include "platform/desament.h"
#include "platform/imatges.h"
#include "text/cp1252.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>

namespace {

constexpr int amplada_disseny = 1024;
constexpr int alcada_disseny = 768;

// A picture saved as its name's type says: GIF by our own writer, which Qt lacks.
bool desar(const QString& fitxer, const QImage& imatge)
{
    if (fitxer.endsWith(QStringLiteral(".gif")))
        return desament::desar_atomic(fitxer, imatges::escriure_gif(imatge));
    QByteArray dades;
    QBuffer memoria(&dades);
    return memoria.open(QIODevice::WriteOnly) && imatge.save(&memoria, "BMP") && desament::desar_atomic(fitxer, dades);
}

bool dibuixar_fons(const QString& fitxer)
{
    QImage imatge(amplada_disseny, alcada_disseny, QImage::Format_RGB32);
    QPainter p(&imatge);
    QLinearGradient cel(0, 0, 0, alcada_disseny);
    cel.setColorAt(0, QColor(70, 150, 230));
    cel.setColorAt(0.7, QColor(170, 215, 250));
    cel.setColorAt(0.7001, QColor(90, 170, 70));
    cel.setColorAt(1, QColor(60, 130, 50));
    p.fillRect(imatge.rect(), cel);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 220, 60));
    p.drawEllipse(QPoint(860, 130), 70, 70);
    p.setBrush(Qt::white);
    for (int x : {180, 420})
        for (int k = 0; k < 3; ++k)
            p.drawEllipse(QPoint(x + k * 45, 120 + (k % 2) * 15), 50, 35);
    p.end();
    return desar(fitxer, imatge);
}

// The demo's pictures are of the types the program's picture chooser lists (BMP, GIF, JPG, WMF), so that a
// teacher finds them there. A list entry's picture goes on a white card (BMP); a zone's is drawn over the
// background, which shows around it through a GIF's transparency.
bool dibuixar_figura(const QString& fitxer, const QColor& color, bool rodona)
{
    const bool targeta = fitxer.endsWith(QStringLiteral(".bmp"));
    QImage imatge(256, 256, targeta ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    imatge.fill(targeta ? Qt::white : Qt::transparent);
    QPainter p(&imatge);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 6));
    p.setBrush(color);
    if (rodona)
        p.drawEllipse(QRect(16, 16, 224, 224));
    else
        p.drawRoundedRect(QRect(16, 16, 224, 224), 30, 30);
    p.end();
    return desar(fitxer, imatge);
}

// A short sound: a tone from sox, or else a spoken word from espeak-ng; nothing when neither is installed.
bool fer_so(const QString& fitxer)
{
    const QString sox = QStandardPaths::findExecutable(QStringLiteral("sox"));
    const QString espeak = QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
    QProcess proces;
    if (!sox.isEmpty())
        proces.start(sox, {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("22050"), QStringLiteral("-c"),
                           QStringLiteral("1"), fitxer, QStringLiteral("synth"), QStringLiteral("0.4"),
                           QStringLiteral("sine"), QStringLiteral("660"), QStringLiteral("fade"),
                           QStringLiteral("0.02"), QStringLiteral("0.4"), QStringLiteral("0.1")});
    else if (!espeak.isEmpty())
        proces.start(espeak, {QStringLiteral("-v"), QStringLiteral("ca"), QStringLiteral("-w"), fitxer,
                              QStringLiteral("molt be")});
    else
        return false;
    return proces.waitForFinished(20000) && proces.exitStatus() == QProcess::NormalExit && proces.exitCode() == 0 &&
           QFile::exists(fitxer);
}

std::string llista(const std::vector<std::string>& linies)
{
    std::string text = std::to_string(linies.size()) + separador_element;
    for (size_t i = 0; i < linies.size(); ++i) {
        if (i > 0)
            text += separador_linia;
        text += linies[i];
    }
    return text;
}

// The demo is made before (and without) the main window: nothing is captioned, it is no run, and the design
// screen is set below, whatever the desktop.
class SenseFinestra : public FinestraExercici {
public:
    void posar_titol(const std::string&) override {}
    bool maximitzada() const override { return false; }
    std::optional<Rectangle> escriptori() const override { return std::nullopt; }
};

} // namespace

std::string escriure_demo(const std::string& carpeta_cp)
{
    const QString carpeta = cp1252::a_qstring(carpeta_cp);
    if (!QDir().mkpath(carpeta))
        return "Cannot make the folder " + carpeta_cp;
    const QDir dir(carpeta);
    if (!dibuixar_fons(dir.filePath(QStringLiteral("fons.bmp"))) ||
        !dibuixar_figura(dir.filePath(QStringLiteral("sol.bmp")), QColor(250, 200, 40), true) ||
        !dibuixar_figura(dir.filePath(QStringLiteral("casa.bmp")), QColor(220, 80, 70), false) ||
        !dibuixar_figura(dir.filePath(QStringLiteral("be.bmp")), QColor(120, 200, 90), true) ||
        !dibuixar_figura(dir.filePath(QStringLiteral("sol.gif")), QColor(250, 200, 40), true) ||
        !dibuixar_figura(dir.filePath(QStringLiteral("casa.gif")), QColor(220, 80, 70), false))
        return "Cannot write the demo pictures in " + carpeta_cp;
    const bool so = fer_so(dir.filePath(QStringLiteral("be.wav")));

    const std::string base = cp1252::de_qstring(dir.absolutePath()) + "/";
    Model m;
    // A scratch model: no window, device or box of the program takes part (a failure to write is told on the
    // standard error stream, and here).
    SenseFinestra cap_finestra;
    ServeisDispositius cap_dispositiu;
    const Serveis cap_servei;
    nou_exercici(m, cap_finestra, cap_dispositiu);
    m.zones.assign(3, Zona{});
    m.zones[0].dreta = amplada_disseny;
    m.zones[0].baix = alcada_disseny;
    m.zones[1].esquerra = 150;
    m.zones[1].dalt = 400;
    m.zones[1].dreta = 400;
    m.zones[1].baix = 650;
    m.zones[1].imatge = base + "sol.gif";
    m.zones[1].text = "_Sol";
    m.zones[2].esquerra = 624;
    m.zones[2].dalt = 400;
    m.zones[2].dreta = 874;
    m.zones[2].baix = 650;
    m.zones[2].imatge = base + "casa.gif";
    m.zones[2].text = "_Casa";
    m.fitxer_fons = base + "fons.bmp";
    m.ajust_fons = 1;
    m.color_fons = 0;

    // "Modificar Temps Totes" stays ticked, as in every new exercise: each store in the planning window gives
    // every item the default times, so the items keep exactly those (the good reaction lasts two seconds).
    m.temps_accio_defecte = 5;
    m.temps_be_defecte = 2;
    m.temps_mal_defecte = 1;
    m.durada_estimul_defecte = 0;
    m.items.assign(3, ItemExercici{});
    for (int i = 1; i <= 2; ++i) {
        ItemExercici& it = m.items[static_cast<size_t>(i)];
        it.temps_accio = m.temps_accio_defecte;
        it.temps_be = m.temps_be_defecte;
        it.temps_mal = m.temps_mal_defecte;
        it.durada_estimul = m.durada_estimul_defecte;
        it.opcions_ratoli[3] = 1; // a click inside the item's zone
        it.zones_ratoli = i == 1 ? "H01" : "H02";
        it.opcions_teclat[0] = 1; // or any key
        // The stimulus: the picture, then a header order asking for it.
        const std::string nom = i == 1 ? "sol" : "casa";
        it.estimuls = llista({base + nom + ".bmp:P025" + separador_element + "CAPÇALERA_"_cp +
                              (i == 1 ? "On és el sol?"_cp : "On és la casa?"_cp)});
        // The good reaction: a picture in the middle, the words at the top where the picture leaves them seen,
        // and the sound, for two seconds.
        std::string be = base + "be.bmp:P030" + separador_element + "CAPÇALERA_Molt bé!"_cp;
        if (so)
            be += separador_element + base + "be.wav";
        it.reaccions_be = llista({be});
        it.reaccions_mal = llista({"CENTRAT_Torna-hi"});
    }
    if (!desar_qbl(m, cap_finestra, cap_servei, base + "demo.qbl", cp1252::de_qstring(dir.absolutePath())))
        return "Cannot write " + base + "demo.qbl";
    return {};
}
