// A sound's first play against its later plays, as a pupil hears them at the rig's microphone: a reaction plays
// be.wav (2.0 s), waits out its 2-s time limit without handling events, and closes it. "substituit" is the first play after be.wav was
// replaced on disk, "nova_capa" the first play of a layer just made (a program just started), "seguent" a later
// play of the same file. Counters: inici_ms, from the call to the first sound heard; sentit_s, how much of the
// 2.0 s was heard before the close; carrega, the load average per core while it ran.
// "antic" plays as the layer did before: one QMediaPlayer (FFmpeg back-end) per file on an audio thread, kept
// paused for the next play of the unchanged file and given the new file anew when it was replaced. "capa" is the
// program's multimedia layer. Needs the sound rig (source scripts/sound-rig.sh).
#include "core/reproduir.h"
#include "platform/espera.h"
#include "platform/mci.h"
#include "support/altaveu.h"
#include "text/cp1252.h"

#include <QApplication>
#include <QAudioOutput>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaPlayer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <benchmark/benchmark.h>

#include <map>

namespace {

QTemporaryDir* carpeta = nullptr;
QProcess* mic = nullptr;
QByteArray gravat; // all the microphone heard, unsigned 8-bit at 11025 Hz

constexpr double mostres_per_s = 11025;

QString cami(const char* nom) { return carpeta->path() + QLatin1Char('/') + QLatin1String(nom); }

// Writes a tone elsewhere and renames it over the name, as a recorder saves a new take.
void posar_to(const QString& fitxer, double segons, int hz)
{
    const QString nou = fitxer + QStringLiteral(".nou.wav");
    QProcess::execute(QStringLiteral("sox"), {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("22050"),
                                              QStringLiteral("-c"), QStringLiteral("1"), nou, QStringLiteral("synth"),
                                              QString::number(segons), QStringLiteral("sine"), QString::number(hz)});
    QFile::remove(fitxer);
    QFile::rename(nou, fitxer);
}

qsizetype escoltat()
{
    gravat += mic->readAllStandardOutput();
    return gravat.size();
}

double carrega()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.readLine().split(' ').value(0).toDouble() / std::max(1, QThread::idealThreadCount());
}

class Reproductor {
public:
    virtual ~Reproductor() = default;
    virtual void reproduir(const QString& fitxer) = 0;
    virtual void tancar() = 0;
};

// The layer as the program uses it: the reaction plays the entry and its end closes it.
class Capa : public Reproductor {
public:
    void reproduir(const QString& fitxer) override { reproduir_fitxer(*capa_, cp1252::de_qstring(fitxer)); }
    void tancar() override { tancar_medi_obert(*capa_); }

private:
    std::unique_ptr<mci::Mci> capa_ = mci::mci_programa();
};

// The old way, kept here to compare with.
class Antic : public Reproductor {
public:
    Antic()
    {
        fil_.start();
        context_.moveToThread(&fil_);
    }
    ~Antic() override
    {
        al_fil([this] {
            for (auto& [f, p] : jugadors_)
                delete p.jugador;
        });
        fil_.quit();
        fil_.wait();
    }
    void reproduir(const QString& fitxer) override
    {
        const QFileInfo fi(fitxer);
        const QString identitat = QString::number(fi.size()) + QLatin1Char('/') +
                                  QString::number(fi.lastModified().toMSecsSinceEpoch()) + QLatin1Char('/') +
                                  QString::number(fi.birthTime().toMSecsSinceEpoch());
        al_fil([this, fitxer, identitat] {
            Kept& k = jugadors_[fitxer];
            if (!k.jugador) {
                k.jugador = new QMediaPlayer;
                k.jugador->setAudioOutput(new QAudioOutput(k.jugador));
            }
            if (k.identitat != identitat) {
                k.jugador->stop();
                k.jugador->setSource(QUrl());
                k.jugador->setSource(QUrl::fromLocalFile(fitxer));
                k.identitat = identitat;
            } else {
                k.jugador->setPosition(0);
            }
            k.jugador->play();
            actiu_ = k.jugador;
        });
    }
    void tancar() override
    {
        al_fil([this] {
            if (actiu_) {
                actiu_->pause();
                actiu_->setPosition(0);
            }
            actiu_ = nullptr;
        });
    }

private:
    struct Kept {
        QMediaPlayer* jugador = nullptr;
        QString identitat;
    };
    template <typename F> void al_fil(F f) { QMetaObject::invokeMethod(&context_, std::move(f), Qt::BlockingQueuedConnection); }
    QThread fil_;
    QObject context_;
    std::map<QString, Kept> jugadors_;
    QMediaPlayer* actiu_ = nullptr;
};

struct Escoltat {
    double inici_ms = -1, sentit_s = 0;
};

// One play as a reaction with a 2-s time limit plays it: heard from when, and for how long.
Escoltat una_reaccio(Reproductor& r, const QString& fitxer)
{
    espera::esperar_despatxant(400);
    const qsizetype des_de = escoltat();
    QElapsedTimer t;
    t.start();
    r.reproduir(fitxer);
    // The reaction's limit passes without handling events, as the player waits it out.
    while (t.elapsed() < 2000)
        espera::esperar_sense_despatxar(10);
    r.tancar();
    espera::esperar_despatxant(400);
    escoltat();
    const prova::Sonor so = prova::sonor(gravat, des_de);
    Escoltat e;
    if (so.primer >= 0) {
        e.inici_ms = static_cast<double>(so.primer - des_de) * 1000 / mostres_per_s;
        e.sentit_s = static_cast<double>(so.darrer - so.primer) / mostres_per_s;
    }
    return e;
}

enum class Cas { substituit, seguent, nova_capa };

void Primer_so(benchmark::State& st, bool antic, Cas cas)
{
    const auto fer = [antic]() -> std::unique_ptr<Reproductor> {
        if (antic)
            return std::make_unique<Antic>();
        return std::make_unique<Capa>();
    };
    const QString be = cami("be.wav");
    double inici = 0, sentit = 0, c = 0;
    int n = 0;
    std::unique_ptr<Reproductor> r = fer();
    for (auto _ : st) {
        c += carrega();
        if (cas == Cas::nova_capa) {
            r = fer();
            posar_to(be, 2.0, 660);
        } else {
            // A run that played the old be.wav: its player is warm.
            posar_to(be, 0.4, 440);
            una_reaccio(*r, be);
            posar_to(be, 2.0, 660);
            if (cas == Cas::seguent)
                una_reaccio(*r, be);
        }
        const Escoltat e = una_reaccio(*r, be);
        if (e.inici_ms < 0) {
            st.SkipWithError("not heard");
            return;
        }
        inici += e.inici_ms;
        sentit += e.sentit_s;
        ++n;
        st.SetIterationTime(e.inici_ms / 1000);
    }
    st.counters["inici_ms"] = inici / n;
    st.counters["sentit_s"] = sentit / n;
    st.counters["carrega"] = c / n;
}

#define PRIMER_SO(nom, antic, cas) \
    BENCHMARK_CAPTURE(Primer_so, nom, antic, Cas::cas)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond)
PRIMER_SO(antic_nova_capa, true, nova_capa);
PRIMER_SO(capa_nova_capa, false, nova_capa);
PRIMER_SO(antic_substituit, true, substituit);
PRIMER_SO(capa_substituit, false, substituit);
PRIMER_SO(antic_seguent, true, seguent);
PRIMER_SO(capa_seguent, false, seguent);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    carpeta = &dir;
    // The rig's one loudspeaker is heard by every test that listens: wait for our turn.
    prova::TornAltaveu torn;
    if (!torn.te()) {
        fprintf(stderr, "the loudspeaker stayed busy\n");
        return 1;
    }
    QProcess parec;
    mic = &parec;
    parec.start(QStringLiteral("parec"), {QStringLiteral("--device=micro"), QStringLiteral("--format=u8"),
                                          QStringLiteral("--rate=11025"), QStringLiteral("--channels=1"),
                                          QStringLiteral("--raw"), QStringLiteral("--latency-msec=10")});
    if (!espera::esperar_despatxant_fins([] { return escoltat() > 2000; }, 5000)) {
        fprintf(stderr, "no sound rig: source scripts/sound-rig.sh\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    parec.kill();
    parec.waitForFinished();
    return 0;
}
