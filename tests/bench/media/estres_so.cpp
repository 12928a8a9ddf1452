// A stress of the sound layer, run by hand for as long as it is given: sounds started and ended through the
// multimedia commands at random moments (before their end, at it, just after it, while the next one starts), the same
// file and different files, a whole sound (closed once the layer says it is no longer heard) and a timed one (closed
// at its length), several at once as a run's reactions and stimuli overlap, while the window thread looks at each
// one's mode every 5 ms as a run does. Optionally the sound server is held still now and then for a moment, as a
// busy machine holds it. Prints, every second, the starts and ends of that second; ends non-zero on any fault the
// layer reports (a crash ends it by its signal).
//
//   estres_so [--segons N] [--veus N] [--llavor N] [--aturar-servidor] [--medis | --nomes-medis]
//
// --medis adds a sound libsndfile does not read (AAC) and a video with sound (AVI), which play through Qt's media
// players (made with ffmpeg); --nomes-medis plays those alone.
//
// Needs a sound server (source scripts/sound-rig.sh); run it under load (busy loops) to bring races out.
#include "platform/espera.h"
#include "platform/mci.h"
#include "text/cp1252.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <random>
#include <signal.h>

namespace {

struct Fitxer {
    std::string token;
    int durada_ms;
    bool video = false;
};

struct Veu {
    std::string alies;
    bool sonant = false;
    bool sencer = false; // closed once no longer heard, else at the moment chosen
    qint64 tancar_a_ms = 0;
};

bool to(const QString& cami, double segons, int hz, int canals, int freq)
{
    return QProcess::execute(QStringLiteral("sox"),
                             {QStringLiteral("-n"), QStringLiteral("-r"), QString::number(freq), QStringLiteral("-c"),
                              QString::number(canals), cami, QStringLiteral("synth"), QString::number(segons),
                              QStringLiteral("sine"), QString::number(hz)}) == 0;
}

pid_t servidor()
{
    QFile f(qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/pulse/pid"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return static_cast<pid_t>(f.readAll().trimmed().toInt());
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int segons = 60, veus = 3;
    unsigned llavor = 1;
    bool aturar = false, medis = false, nomes_medis = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--segons") && i + 1 < args.size())
            segons = args[++i].toInt();
        else if (args[i] == QLatin1String("--veus") && i + 1 < args.size())
            veus = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--llavor") && i + 1 < args.size())
            llavor = args[++i].toUInt();
        else if (args[i] == QLatin1String("--aturar-servidor"))
            aturar = true;
        else if (args[i] == QLatin1String("--medis"))
            medis = true;
        else if (args[i] == QLatin1String("--nomes-medis"))
            medis = nomes_medis = true;
        else {
            std::fprintf(stderr, "usage: estres_so [--segons N] [--veus N] [--llavor N] [--aturar-servidor] [--medis | --nomes-medis]\n");
            return 2;
        }
    }
    QTemporaryDir dir;
    std::vector<Fitxer> fitxers;
    struct Cas { const char* nom; double s; int canals, freq; };
    for (const Cas& c : {Cas{"curt.wav", 0.05, 1, 22050}, Cas{"be.wav", 0.4, 1, 22050}, Cas{"mig.wav", 1.0, 2, 44100},
                         Cas{"onze.wav", 0.3, 1, 11025}}) {
        const QString cami = dir.path() + QLatin1Char('/') + QLatin1String(c.nom);
        if (!to(cami, c.s, 440, c.canals, c.freq)) {
            std::fprintf(stderr, "sox could not write %s\n", c.nom);
            return 2;
        }
        fitxers.push_back({mci::nom_curt(cp1252::de_qstring(cami)), static_cast<int>(c.s * 1000)});
    }
    if (medis) {
        const QString aac = dir.path() + QStringLiteral("/so.m4a"), avi = dir.path() + QStringLiteral("/film.avi");
        const QString ff = QStringLiteral("ffmpeg");
        const QStringList comu{QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y")};
        if (QProcess::execute(ff, comu + QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                                     QStringLiteral("sine=f=500:d=0.6"), aac}) != 0 ||
            QProcess::execute(ff, comu + QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                                     QStringLiteral("testsrc=size=160x120:rate=15:d=0.8"),
                                                     QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                                     QStringLiteral("sine=f=300:d=0.8"), QStringLiteral("-c:v"),
                                                     QStringLiteral("mjpeg"), QStringLiteral("-c:a"),
                                                     QStringLiteral("pcm_s16le"), avi}) != 0) {
            std::fprintf(stderr, "ffmpeg could not write the media files\n");
            return 2;
        }
        if (nomes_medis)
            fitxers.clear();
        fitxers.push_back({mci::nom_curt(cp1252::de_qstring(aac)), 600});
        fitxers.push_back({mci::nom_curt(cp1252::de_qstring(avi)), 800, true});
    }
    QWidget finestra;
    finestra.resize(320, 240);
    finestra.show();
    const std::string pare = std::to_string(static_cast<qulonglong>(finestra.winId()));
    const pid_t pid_servidor = aturar ? servidor() : 0;
    if (aturar && pid_servidor <= 0) {
        std::fprintf(stderr, "no sound server to hold (source scripts/sound-rig.sh)\n");
        return 2;
    }

    std::unique_ptr<mci::Mci> capa = mci::mci_programa();
    std::mt19937 atzar(llavor);
    const auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(atzar); };
    std::vector<Veu> v(static_cast<std::size_t>(veus));
    for (int i = 0; i < veus; ++i)
        v[static_cast<std::size_t>(i)].alies = "veu" + std::to_string(i);

    QElapsedTimer rellotge;
    rellotge.start();
    long engegats = 0, tancats = 0, fallades = 0, engegats_segon = 0, tancats_segon = 0;
    qint64 seguent_informe = 1000, seguent_aturada = 500;
    const auto tancar = [&](Veu& x) {
        if (capa->enviar("close " + x.alies) != mci::correcte) {
            std::fprintf(stderr, "close %s failed\n", x.alies.c_str());
            ++fallades;
        }
        x.sonant = false;
        ++tancats;
        ++tancats_segon;
    };
    while (rellotge.elapsed() < segons * 1000LL) {
        const qint64 ara = rellotge.elapsed();
        for (Veu& x : v) {
            std::string mode;
            if (x.sonant) {
                capa->enviar("status " + x.alies + " mode", &mode);
                if ((x.sencer && mode == "stopped") || (!x.sencer && ara >= x.tancar_a_ms))
                    tancar(x);
                continue;
            }
            if (entre(0, 3) != 0)
                continue;
            const Fitxer& f = fitxers[static_cast<std::size_t>(entre(0, static_cast<int>(fitxers.size()) - 1))];
            const std::string tipus = f.video ? " type avivideo parent " + pare : std::string();
            if (capa->enviar("open " + f.token + " alias " + x.alies + tipus) != mci::correcte ||
                capa->enviar("play " + x.alies) != mci::correcte) {
                std::fprintf(stderr, "open or play of %s failed\n", f.token.c_str());
                ++fallades;
                capa->enviar("close " + x.alies);
                continue;
            }
            x.sonant = true;
            ++engegats;
            ++engegats_segon;
            // Whole, or ended at a moment around its end and around the end of the silence that follows it in the
            // output (where the output runs dry), or anywhere before.
            x.sencer = !f.video && entre(0, 3) == 0; // a video's length is not ours to tell
            const int final_ms = f.durada_ms + 2000;
            switch (entre(0, 3)) {
            case 0: x.tancar_a_ms = ara + entre(0, f.durada_ms); break;
            case 1: x.tancar_a_ms = ara + f.durada_ms + entre(-30, 30); break;
            default: x.tancar_a_ms = ara + final_ms + entre(-300, 300); break;
            }
        }
        if (aturar && ara >= seguent_aturada) {
            // The server held still for a moment, then let go.
            ::kill(pid_servidor, SIGSTOP);
            espera::esperar_sense_despatxar(entre(1, 200));
            ::kill(pid_servidor, SIGCONT);
            seguent_aturada = rellotge.elapsed() + entre(100, 1500);
        }
        if (ara >= seguent_informe) {
            std::printf("%3lld s: %ld starts/s, %ld ends/s\n", static_cast<long long>(ara / 1000), engegats_segon,
                        tancats_segon);
            std::fflush(stdout);
            engegats_segon = tancats_segon = 0;
            seguent_informe += 1000;
        }
        espera::esperar_despatxant(5);
    }
    for (Veu& x : v)
        if (x.sonant)
            tancar(x);
    capa.reset();
    if (aturar)
        ::kill(pid_servidor, SIGCONT);
    std::printf("%ld starts, %ld ends in %d s (%.1f starts/s), %ld faults\n", engegats, tancats, segons,
                engegats / static_cast<double>(std::max(1, segons)), fallades);
    return fallades == 0 ? 0 : 1;
}
