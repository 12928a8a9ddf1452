// The sound layer's stress (support/estres_so.h), run by hand for as long as it is given. Prints, every second, the
// starts and ends of that second; ends non-zero on any fault the layer reports (a crash ends it by its signal).
//
//   estres_so [--segons N] [--veus N] [--llavor N] [--aturar-servidor] [--medis | --nomes-medis]
//
// --aturar-servidor holds the sound server still now and then; --medis adds a sound libsndfile does not read (AAC)
// and a video with sound (AVI), which play through Qt's media players (made with ffmpeg); --nomes-medis plays those
// alone. Needs a sound server (source scripts/sound-rig.sh); run it under load (busy loops) to bring races out.
#include "platform/espera.h"
#include "platform/mci.h"
#include "support/estres_so.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int segons = 60;
    prova::EstresSo::Opcions o;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--segons") && i + 1 < args.size())
            segons = args[++i].toInt();
        else if (args[i] == QLatin1String("--veus") && i + 1 < args.size())
            o.veus = args[++i].toInt();
        else if (args[i] == QLatin1String("--llavor") && i + 1 < args.size())
            o.llavor = args[++i].toUInt();
        else if (args[i] == QLatin1String("--aturar-servidor"))
            o.aturar_servidor = true;
        else if (args[i] == QLatin1String("--medis"))
            o.medis = true;
        else if (args[i] == QLatin1String("--nomes-medis"))
            o.nomes_medis = true;
        else {
            std::fprintf(stderr, "usage: estres_so [--segons N] [--veus N] [--llavor N] [--aturar-servidor] "
                                 "[--medis | --nomes-medis]\n");
            return 2;
        }
    }
    QWidget finestra; // where the videos show
    finestra.resize(320, 240);
    finestra.show();
    o.pare_video = std::to_string(static_cast<qulonglong>(finestra.winId()));
    QTemporaryDir dir;
    std::unique_ptr<mci::Mci> capa = mci::mci_programa();
    prova::EstresSo estres(*capa, o);
    if (const QString error = estres.preparar(dir.path()); !error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(error));
        return 2;
    }

    QElapsedTimer rellotge;
    rellotge.start();
    long engegats = 0, tancats = 0;
    std::size_t errors = 0;
    for (qint64 seguent_informe = 1000; rellotge.elapsed() < segons * 1000LL;) {
        estres.pas(rellotge.elapsed());
        for (; errors < estres.errors().size(); ++errors)
            std::fprintf(stderr, "%s\n", estres.errors()[errors].c_str());
        if (rellotge.elapsed() >= seguent_informe) {
            std::printf("%3lld s: %ld starts/s, %ld ends/s\n", static_cast<long long>(seguent_informe / 1000),
                        estres.engegats() - engegats, estres.tancats() - tancats);
            std::fflush(stdout);
            engegats = estres.engegats();
            tancats = estres.tancats();
            seguent_informe += 1000;
        }
        espera::esperar_despatxant(5);
    }
    estres.acabar();
    capa.reset();
    std::printf("%ld starts, %ld ends in %d s (%.1f starts/s), %zu faults\n", estres.engegats(), estres.tancats(),
                segons, static_cast<double>(estres.engegats()) / std::max(1, segons), estres.errors().size());
    return estres.errors().empty() ? 0 : 1;
}
