#pragma once
// A stress of the sound layer, shared by its benchmark program (run by hand for minutes) and its test: sounds
// started and ended through the multimedia commands at random moments (before their end, at it, and anywhere up to
// well past the silence that follows it in the stream, where the stream runs dry), the same file and different
// files, a whole sound (closed once the layer says it is no longer heard) and a timed one (closed at the moment
// chosen), several at once as a run's reactions and stimuli overlap, while each one's mode is looked at every round
// as a run looks at it every 5 ms. Optionally the sound server is held still now and then for up to 200 ms, as a busy
// machine holds it, so that its answers come late, in bursts.
#include "platform/espera.h"
#include "platform/mci.h"
#include "platform/medis_prova.h"
#include "text/cp1252.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <csignal>
#include <random>
#include <string>
#include <vector>

namespace prova {

class EstresSo {
public:
    struct Opcions {
        int veus = 3;
        unsigned llavor = 1;
        bool aturar_servidor = false; // the rig's server, named by its pid file
        bool medis = false;           // also a sound libsndfile does not read (AAC) and a video with sound (AVI)
        bool nomes_medis = false;     // those alone
        std::string pare_video;       // the window a video is shown in (its id), for the videos
    };

    EstresSo(mci::Mci& capa, const Opcions& o) : capa_(capa), o_(o), atzar_(o.llavor)
    {
        for (int i = 0; i < std::max(1, o.veus); ++i)
            veus_.push_back({"veu" + std::to_string(i)});
    }
    ~EstresSo()
    {
        if (pid_servidor_ > 0)
            ::kill(pid_servidor_, SIGCONT);
    }

    // Writes the sounds (sox, and ffmpeg for the media) into `carpeta`; the reason when it can't.
    QString preparar(const QString& carpeta)
    {
        struct Cas {
            const char* nom;
            double s;
            int canals, freq;
        };
        if (!o_.nomes_medis)
            for (const Cas& c : {Cas{"curt.wav", 0.05, 1, 22050}, Cas{"be.wav", 0.4, 1, 22050},
                                 Cas{"mig.wav", 1.0, 2, 44100}, Cas{"onze.wav", 0.3, 1, 11025}}) {
                const QString cami = carpeta + QLatin1Char('/') + QLatin1String(c.nom);
                if (!medis_prova::to(cami, c.s, c.freq, 440, c.canals))
                    return QStringLiteral("sox could not write ") + cami;
                fitxers_.push_back({mci::nom_curt(cp1252::de_qstring(cami)), static_cast<int>(c.s * 1000), false});
            }
        if (o_.medis || o_.nomes_medis) {
            const QString aac = carpeta + QStringLiteral("/so.m4a"), avi = carpeta + QStringLiteral("/film.avi");
            const QStringList comu{QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                                   QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i")};
            const QString ffmpeg = QStringLiteral("ffmpeg");
            if (!medis_prova::executar(ffmpeg, comu + QStringList{QStringLiteral("sine=f=500:d=0.6"), aac}) ||
                !medis_prova::executar(ffmpeg,
                                       comu + QStringList{QStringLiteral("testsrc=size=160x120:rate=15:d=0.8"),
                                                          QStringLiteral("-f"), QStringLiteral("lavfi"),
                                                          QStringLiteral("-i"), QStringLiteral("sine=f=300:d=0.8"),
                                                          QStringLiteral("-c:v"), QStringLiteral("mjpeg"),
                                                          QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"), avi}))
                return QStringLiteral("ffmpeg could not write the media files");
            fitxers_.push_back({mci::nom_curt(cp1252::de_qstring(aac)), 600, false});
            if (!o_.pare_video.empty())
                fitxers_.push_back({mci::nom_curt(cp1252::de_qstring(avi)), 800, true});
        }
        if (o_.aturar_servidor) {
            QFile f(qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/pulse/pid"));
            if (f.open(QIODevice::ReadOnly))
                pid_servidor_ = static_cast<pid_t>(f.readAll().trimmed().toInt());
            if (pid_servidor_ <= 0)
                return QStringLiteral("no sound server to hold (source scripts/sound-rig.sh)");
        }
        return {};
    }

    // One round at the moment `ara_ms` (from the stress's start): each voice playing is looked at and ended when
    // its moment came, and each silent one may start a sound.
    void pas(qint64 ara_ms)
    {
        for (Veu& x : veus_) {
            if (x.sonant) {
                std::string mode;
                capa_.enviar("status " + x.alies + " mode", &mode);
                if ((x.sencer && mode == "stopped") || (!x.sencer && ara_ms >= x.tancar_a_ms))
                    tancar(x);
                continue;
            }
            if (entre(0, 3) != 0)
                continue;
            const Fitxer& f = fitxers_[static_cast<std::size_t>(entre(0, static_cast<int>(fitxers_.size()) - 1))];
            const std::string tipus = f.video ? " type avivideo parent " + o_.pare_video : std::string();
            if (capa_.enviar("open " + f.token + " alias " + x.alies + tipus) != mci::correcte ||
                capa_.enviar("play " + x.alies) != mci::correcte) {
                errors_.push_back("open or play of " + f.token + " failed");
                capa_.enviar("close " + x.alies);
                continue;
            }
            x.sonant = true;
            ++engegats_;
            // A video's length is not the layer's to tell: it is always ended at a moment chosen.
            x.sencer = !f.video && entre(0, 3) == 0;
            // Before its end, right at it, or anywhere from it to well past the silence that follows it in the
            // stream (the server may hold less of it than the layer asks).
            switch (entre(0, 3)) {
            case 0: x.tancar_a_ms = ara_ms + entre(0, f.durada_ms); break;
            case 1: x.tancar_a_ms = ara_ms + f.durada_ms + entre(-30, 30); break;
            default: x.tancar_a_ms = ara_ms + f.durada_ms + entre(0, 2500); break;
            }
        }
        if (pid_servidor_ > 0 && ara_ms >= seguent_aturada_ms_) {
            // The server held still for a moment (its length a value of the stress, not a wait for anything), then
            // let go.
            ::kill(pid_servidor_, SIGSTOP);
            espera::esperar_sense_despatxar(entre(1, 200));
            ::kill(pid_servidor_, SIGCONT);
            seguent_aturada_ms_ = ara_ms + entre(100, 1500);
        }
    }

    // Ends whatever still plays.
    void acabar()
    {
        for (Veu& x : veus_)
            if (x.sonant)
                tancar(x);
    }

    long engegats() const { return engegats_; }
    long tancats() const { return tancats_; }
    // What the layer refused, one line each.
    const std::vector<std::string>& errors() const { return errors_; }

private:
    struct Fitxer {
        std::string token;
        int durada_ms;
        bool video;
    };
    struct Veu {
        std::string alies;
        bool sonant = false;
        bool sencer = false;
        qint64 tancar_a_ms = 0;
    };

    int entre(int a, int b) { return std::uniform_int_distribution<int>(a, b)(atzar_); }
    void tancar(Veu& x)
    {
        if (capa_.enviar("close " + x.alies) != mci::correcte)
            errors_.push_back("close " + x.alies + " failed");
        x.sonant = false;
        ++tancats_;
    }

    mci::Mci& capa_;
    Opcions o_;
    std::mt19937 atzar_;
    std::vector<Fitxer> fitxers_;
    std::vector<Veu> veus_;
    pid_t pid_servidor_ = 0;
    qint64 seguent_aturada_ms_ = 500;
    long engegats_ = 0, tancats_ = 0;
    std::vector<std::string> errors_;
};

} // namespace prova
