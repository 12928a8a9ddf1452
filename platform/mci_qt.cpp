// The real multimedia layer: sampled sound on an audio thread of its own, so that sound goes on while the program
// waits without handling events (decoded by libsndfile straight into a stream of our own at the sound server, or
// through Qt Multimedia's FFmpeg back-end for a file libsndfile does not read); MIDI through FluidSynth; videos in a
// widget on the window thread. Lengths and positions are answered at once from our own bookkeeping.
#include "platform/mci.h"

#include "platform/drenatges_pulse.h"
#include "platform/durada_media.h"
#include "platform/espera.h"
#include "platform/servidor_so.h"
#include "platform/so_directe.h"
#include "text/cp1252.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPointer>
#include <QThread>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>
#include <QWidget>

#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include <sys/stat.h>

namespace mci {

namespace {

using cp1252::minuscules;

// The longest the program's start waits for the sound output's first stream.
constexpr int espera_maxima_sortida_ms = 2000;

// The property of a video's player that tells its first frame since the last play reached the surface.
constexpr const char* propietat_mostrat = "quibolet_mostrat";

// A failing device is told once per kind: the rest of the program goes on.
// Told from the window thread and from the audio thread.
void avisar_una_vegada(const char* tipus, const QString& detall)
{
    static std::mutex mutex;
    static std::set<std::string> avisats;
    const std::lock_guard<std::mutex> bloqueig(mutex);
    if (avisats.insert(tipus).second)
        qWarning("multimedia: %s: %s", tipus, qUtf8Printable(detall));
}

QString sound_font()
{
    const QString propi = qEnvironmentVariable("QUIBOLET_SOUNDFONT");
    if (!propi.isEmpty())
        return propi;
    for (const char* c : {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
                          "/usr/share/sounds/sf2/FluidR3_GM.sf2"})
        if (QFileInfo::exists(QString::fromLatin1(c)))
            return QString::fromLatin1(c);
    return {};
}

void silenciar_fluidsynth()
{
    static bool fet = false;
    if (fet)
        return;
    fet = true;
    for (int nivell : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(nivell, nullptr, nullptr);
}

// One MIDI device: its own synthesizer, driver and sequence player.
struct Midi {
    fluid_settings_t* ajustos = nullptr;
    fluid_synth_t* sintetitzador = nullptr;
    fluid_audio_driver_t* sortida = nullptr;
    fluid_player_t* sequencia = nullptr;

    ~Midi() { aturar(); if (sintetitzador) delete_fluid_synth(sintetitzador); if (ajustos) delete_fluid_settings(ajustos); }
    void aturar()
    {
        if (sortida)
            delete_fluid_audio_driver(sortida); // no more callbacks after this
        sortida = nullptr;
        if (sequencia) {
            fluid_player_stop(sequencia);
            delete_fluid_player(sequencia);
        }
        sequencia = nullptr;
        if (sintetitzador)
            fluid_synth_system_reset(sintetitzador);
    }
};

// The file on disk a player opened: a file replaced since (a new recording under the same name) is another.
struct Identitat {
    dev_t dispositiu = 0;
    ino_t inode = 0;
    off_t mida = 0;
    int64_t modificat_ns = 0;
    bool operator==(const Identitat&) const = default;
};

std::optional<Identitat> identitat(const QString& cami)
{
    struct stat s {};
    if (::stat(QFile::encodeName(cami).constData(), &s) != 0)
        return std::nullopt;
    return Identitat{s.st_dev, s.st_ino, s.st_size,
                     static_cast<int64_t>(s.st_mtim.tv_sec) * 1000000000 + s.st_mtim.tv_nsec};
}

// The audio thread's own players, touched only on that thread. A sound libsndfile reads plays straight from its
// file, anew at every play. Any other goes through a media player; a closed sound's player is kept, paused at its
// start with its file still open, for the next play of the same file while that file is still the one on disk:
// every file opened anew leaves a little memory behind in the FFmpeg back-end (its decoder options are never
// freed), and a run plays the same few sounds at every answer. The players kept are few; the one unused longest
// makes way for another file.
struct Reproductors {
    std::map<int, std::unique_ptr<so_directe::SoDirecte>> directes;
    std::map<int, QMediaPlayer*> per_id;
    std::vector<QMediaPlayer*> lliures; // the one used last at the end
    std::map<QMediaPlayer*, std::optional<Identitat>> oberts; // what each player's file was when it opened it
    static constexpr std::size_t max_lliures = 8;

    QMediaPlayer* prendre(const QString& cami)
    {
        const QUrl font = QUrl::fromLocalFile(cami);
        const std::optional<Identitat> ara = identitat(cami);
        for (auto it = lliures.begin(); it != lliures.end(); ++it)
            if ((*it)->source() == font) {
                QMediaPlayer* p = *it;
                lliures.erase(it);
                if (ara && oberts[p] == ara) {
                    p->setPosition(0);
                    return p;
                }
                // Replaced on disk: the player lets the old file go and opens the new one.
                p->stop();
                p->setSource(QUrl());
                obrir(p, font, ara);
                return p;
            }
        QMediaPlayer* p = nullptr;
        if (lliures.size() >= max_lliures) {
            p = lliures.front();
            lliures.erase(lliures.begin());
            p->stop();
        } else {
            p = new QMediaPlayer;
            p->setAudioOutput(new QAudioOutput(p));
            QObject::connect(p, &QMediaPlayer::errorOccurred, p,
                             [](QMediaPlayer::Error, const QString& e) { avisar_una_vegada("sound", e); });
        }
        obrir(p, font, ara);
        return p;
    }
    void obrir(QMediaPlayer* p, const QUrl& font, const std::optional<Identitat>& id)
    {
        oberts[p] = id;
        p->setSource(font);
    }
    void tornar(QMediaPlayer* p)
    {
        p->pause();
        p->setPosition(0);
        lliures.push_back(p);
    }
    // Stops and ends a play straight from a file, once it is out of the map.
    void treure_directe(int id)
    {
        auto it = directes.find(id);
        if (it == directes.end())
            return;
        std::unique_ptr<so_directe::SoDirecte> so = std::move(it->second);
        directes.erase(it);
        so.reset();
    }
    void buidar()
    {
        while (!directes.empty())
            treure_directe(directes.begin()->first);
        for (auto& [id, p] : per_id)
            delete p;
        per_id.clear();
        for (QMediaPlayer* p : lliures)
            delete p;
        lliures.clear();
        oberts.clear();
    }
};

struct Dispositiu {
    enum class Tipus { So, Midi, Video } tipus = Tipus::So;
    std::string token;
    std::string clau; // what it is kept under: its alias, or its token when it has none (lower case)
    QString cami;
    std::optional<int64_t> durada_ms;
    int id = 0;
    bool sonant = false;
    bool preparat = false; // the audio thread holds a player for it
    // Set from the last play until the audio thread's output has played the whole sound it was given, or the audio
    // thread has found that the sound plays another way, where the output cannot tell (it goes by our bookkeeping
    // then).
    so_directe::SoDirecte::PerSentir per_sentir;
    QElapsedTimer des_de;
    std::unique_ptr<Midi> midi;
    QPointer<QMediaPlayer> video;
    QPointer<QVideoWidget> superficie;
};

class MciQt : public Mci {
public:
    MciQt()
    {
        // The program picks the FFmpeg back-end itself: the other one lacks WAV, MP3 and AVI here.
        if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
            qputenv("QT_MEDIA_BACKEND", "ffmpeg");
        // The sound server is reached now, while nothing waits for it: its first connection, on a busy machine,
        // would otherwise delay the first sound a pupil's answer plays. So is the output's first stream, slow to
        // start too: one is opened and closed on the audio thread, with nothing written to it (no sound), and the
        // program goes on once it has, so that the first item of a run started with the program finds the output
        // ready. Bounded, the two together: a server that does not answer in that time is hidden from the whole
        // process before any library reaches it (each would wait 30 s for it), and the program runs without sound.
        QElapsedTimer des_de;
        des_de.start();
        // The media players' outputs are safe from the server's late answers only where the program holds them
        // back.
        if (!drenatges_pulse::installat())
            avisar_una_vegada("sound", QStringLiteral("the program does not hold back the server's late drain answers"));
        if (servidor_so::preguntar(espera_maxima_sortida_ms) == servidor_so::Resposta::no_respon) {
            servidor_so::amagar();
            avisar_una_vegada("sound", QStringLiteral("the sound server does not answer"));
        }
        if (!QMediaDevices::audioOutputs().isEmpty()) {
            auto llesta = std::make_shared<std::atomic<bool>>(false);
            al_fil([llesta] {
                (void)so_directe::SoDirecte::sortida_disponible();
                *llesta = true;
            });
            const int resta_ms = std::max(0, espera_maxima_sortida_ms - static_cast<int>(des_de.elapsed()));
            espera::esperar_sense_despatxar_fins([&] { return llesta->load(); }, resta_ms);
        }
    }
    ~MciQt() override
    {
        for (auto& [k, d] : dispositius_)
            alliberar(*d);
        dispositius_.clear();
        if (fil_) {
            // The players belong to the audio thread: they go there, before it ends.
            auto r = reproductors_;
            QMetaObject::invokeMethod(context_, [r] { r->buidar(); }, Qt::BlockingQueuedConnection);
            fil_->quit();
            fil_->wait();
            delete context_;
            delete fil_;
        }
    }

    int enviar(std::string_view text, std::string* resposta) override
    {
        const Ordre o = analitzar(text);
        if (o.verb == "open")
            return obrir(o);
        if (o.verb == "close")
            return tancar(o.dispositiu);
        if (o.verb == "play")
            return reproduir(o.dispositiu);
        if (o.verb == "status")
            return estat(o, resposta);
        if (o.verb == "set")
            return establir(o);
        if (o.verb == "put")
            return posar(o);
        return err_ordre_desconeguda;
    }

private:
    std::map<std::string, std::unique_ptr<Dispositiu>> dispositius_; // by clau
    QThread* fil_ = nullptr;
    QObject* context_ = nullptr;
    std::shared_ptr<Reproductors> reproductors_ = std::make_shared<Reproductors>();
    int seguent_id_ = 1;

    Dispositiu* trobar(std::string_view nom)
    {
        const std::string n = minuscules(nom);
        if (n.empty())
            return nullptr;
        auto it = dispositius_.find(n);
        if (it != dispositius_.end())
            return it->second.get();
        // A device opened under an alias answers to its file's name too, while nothing else has that name.
        for (auto& [k, d] : dispositius_)
            if (minuscules(d->token) == n)
                return d.get();
        return nullptr;
    }

    void assegurar_fil()
    {
        if (fil_)
            return;
        fil_ = new QThread;
        fil_->setObjectName(QStringLiteral("so"));
        context_ = new QObject;
        context_->moveToThread(fil_);
        fil_->start();
    }

    template <typename F> void al_fil(F f)
    {
        assegurar_fil();
        QMetaObject::invokeMethod(context_, std::move(f), Qt::QueuedConnection);
    }

    Dispositiu* crear(const std::string& token, const QString& cami, Dispositiu::Tipus tipus,
                      const std::string& alies = {})
    {
        auto d = std::make_unique<Dispositiu>();
        d->tipus = tipus;
        d->token = token;
        d->clau = alies.empty() ? minuscules(token) : alies;
        d->cami = cami;
        d->id = seguent_id_++;
        if (tipus != Dispositiu::Tipus::Video)
            d->durada_ms = durada_media::durada_ms(cami);
        Dispositiu* r = d.get();
        dispositius_[r->clau] = std::move(d);
        return r;
    }

    static std::string parametre(const Ordre& o, std::string_view nom)
    {
        for (std::size_t i = 0; i + 1 < o.resta.size(); ++i)
            if (minuscules(o.resta[i]) == nom)
                return o.resta[i + 1];
        return {};
    }

    int obrir(const Ordre& o)
    {
        if (o.dispositiu.empty())
            return err_parametre;
        const QString cami = desfer_nom_curt(o.dispositiu);
        if (cami.isEmpty() || !QFileInfo(cami).isFile())
            return err_fitxer;
        const std::string alies = minuscules(parametre(o, "alias"));
        // The name it will answer to must be free: under an alias the same file may be open once more (a sound
        // still playing is measured while it plays).
        if (alies.empty() ? trobar(o.dispositiu) != nullptr : dispositius_.count(alies) != 0)
            return err_parametre;
        const std::string tipus = minuscules(parametre(o, "type"));
        if (tipus == "avivideo")
            return obrir_video(o, cami, alies);
        crear(o.dispositiu, cami, durada_media::es_midi(cami) ? Dispositiu::Tipus::Midi : Dispositiu::Tipus::So,
              alies);
        return correcte;
    }

    int obrir_video(const Ordre& o, const QString& cami, const std::string& alies)
    {
        bool ok = false;
        const qulonglong wid = QString::fromStdString(parametre(o, "parent")).toULongLong(&ok);
        QWidget* pare = ok ? QWidget::find(static_cast<WId>(wid)) : nullptr;
        if (!pare)
            return err_parametre;
        Dispositiu* d = crear(o.dispositiu, cami, Dispositiu::Tipus::Video, alies);
        d->superficie = new QVideoWidget(pare);
        d->superficie->setObjectName(QStringLiteral("video_mci"));
        d->superficie->setGeometry(pare->rect());
        d->video = new QMediaPlayer(d->superficie);
        d->video->setVideoOutput(d->superficie.data());
        // Ready once the first frame reached the surface, or once it never will (a file that cannot play).
        QMediaPlayer* video = d->video;
        QObject::connect(d->superficie->videoSink(), &QVideoSink::videoFrameChanged, video,
                         [video](const QVideoFrame& q) {
                             if (q.isValid())
                                 video->setProperty(propietat_mostrat, true);
                         });
        QObject::connect(d->video, &QMediaPlayer::errorOccurred, d->video,
                         [video](QMediaPlayer::Error, const QString& e) {
                             video->setProperty(propietat_mostrat, true);
                             avisar_una_vegada("video", e);
                         });
        d->video->setSource(QUrl::fromLocalFile(cami));
        return correcte;
    }

    int reproduir(std::string_view nom)
    {
        Dispositiu* d = trobar(nom);
        if (!d) {
            // Playing a file by its name opens it first, the device taking the file's name.
            const QString cami = desfer_nom_curt(nom);
            if (cami.isEmpty() || !QFileInfo(cami).isFile())
                return err_fitxer;
            d = crear(std::string(nom), cami,
                      durada_media::es_midi(cami) ? Dispositiu::Tipus::Midi : Dispositiu::Tipus::So);
        }
        actualitzar(*d);
        if (d->sonant)
            return correcte; // already playing: it goes on
        switch (d->tipus) {
        case Dispositiu::Tipus::Video:
            if (!d->video || !d->superficie)
                return err_sense_dispositiu;
            d->superficie->show();
            d->superficie->raise();
            d->video->setProperty(propietat_mostrat, false);
            d->video->setPosition(0);
            d->video->play();
            break;
        case Dispositiu::Tipus::Midi:
            if (int e = reproduir_midi(*d); e != correcte)
                return e;
            break;
        case Dispositiu::Tipus::So:
            reproduir_so(*d);
            break;
        }
        d->sonant = true;
        d->des_de.start();
        return correcte;
    }

    void reproduir_so(Dispositiu& d)
    {
        d.per_sentir.reset();
        // Without an output the sound is told once and plays silently: our bookkeeping still runs its length, so
        // a timed wait is waited; no player is made, since Qt's render thread fails on an output that is not there.
        if (QMediaDevices::audioOutputs().isEmpty()) {
            avisar_una_vegada("sound", QStringLiteral("no sound output device"));
            return;
        }
        const int id = d.id;
        const QString cami = d.cami;
        d.preparat = true;
        // Counted as still to be heard from now: the audio thread may start it a while later.
        auto per_sentir = std::make_shared<std::atomic<bool>>(true);
        d.per_sentir = per_sentir;
        auto r = reproductors_;
        al_fil([r, id, cami, per_sentir] {
            // Any way but a sound straight from its file goes by our bookkeeping.
            struct Sentit {
                so_directe::SoDirecte::PerSentir p;
                ~Sentit()
                {
                    if (p)
                        *p = false;
                }
            } sentit{per_sentir};
            if (auto it = r->per_id.find(id); it != r->per_id.end()) {
                if (!so_directe::SoDirecte::sortida_disponible()) {
                    avisar_una_vegada("sound", QStringLiteral("the sound output takes no stream"));
                    return;
                }
                it->second->setPosition(0);
                it->second->play();
                return;
            }
            // A play already going stops before the new one. Starting and stopping an output may handle this
            // thread's events (another play or close among them): the map is never in the middle of a change then,
            // and a close that came meanwhile leaves no slot to fill.
            r->treure_directe(id);
            r->directes[id] = nullptr;
            so_directe::SoDirecte::Refus refus = so_directe::SoDirecte::Refus::fitxer;
            if (auto so = so_directe::SoDirecte::engegar(cami, &refus, per_sentir)) {
                sentit.p.reset(); // the sound tells it now
                if (auto it = r->directes.find(id); it != r->directes.end())
                    it->second = std::move(so);
                return;
            }
            r->directes.erase(id);
            // The output is listed but takes no stream (its server went away): the sound plays silently, as
            // without any output.
            if (refus == so_directe::SoDirecte::Refus::sortida || !so_directe::SoDirecte::sortida_disponible()) {
                avisar_una_vegada("sound", QStringLiteral("the sound output takes no stream"));
                return;
            }
            QMediaPlayer* p = r->prendre(cami);
            r->per_id[id] = p;
            p->play();
        });
    }

    int reproduir_midi(Dispositiu& d)
    {
        silenciar_fluidsynth();
        if (!d.midi) {
            const QString sf = sound_font();
            if (sf.isEmpty()) {
                avisar_una_vegada("midi", QStringLiteral("no General MIDI sound font"));
                return err_sense_dispositiu;
            }
            auto m = std::make_unique<Midi>();
            m->ajustos = new_fluid_settings();
            fluid_settings_setstr(m->ajustos, "audio.driver", "pulseaudio");
            fluid_settings_setint(m->ajustos, "audio.period-size", 512);
            // FluidSynth's default gain is far quieter than a system MIDI synthesizer.
            fluid_settings_setnum(m->ajustos, "synth.gain", 1.0);
            m->sintetitzador = new_fluid_synth(m->ajustos);
            if (!m->sintetitzador || fluid_synth_sfload(m->sintetitzador, QFile::encodeName(sf).constData(), 1) < 0) {
                avisar_una_vegada("midi", QStringLiteral("the sound font could not be loaded"));
                return err_sense_dispositiu;
            }
            d.midi = std::move(m);
        }
        Midi& m = *d.midi;
        m.aturar();
        m.sequencia = new_fluid_player(m.sintetitzador);
        if (!m.sequencia || fluid_player_add(m.sequencia, QFile::encodeName(d.cami).constData()) != FLUID_OK)
            return err_fitxer;
        m.sortida = new_fluid_audio_driver(m.ajustos, m.sintetitzador);
        if (!m.sortida) {
            avisar_una_vegada("midi", QStringLiteral("no sound server"));
            return err_sense_dispositiu;
        }
        fluid_player_play(m.sequencia);
        return correcte;
    }

    // A medium that has played its length counts as ended: its position reads 0 from then on.
    void actualitzar(Dispositiu& d)
    {
        if (d.sonant && d.durada_ms && d.des_de.elapsed() >= *d.durada_ms)
            d.sonant = false;
    }

    // Playing for as long as our bookkeeping runs its length, and a sound the output plays for as long as it is
    // still to be heard there: started late or played slowly by a busy machine, but never longer than the output
    // holds ahead.
    static bool sentint(Dispositiu& d)
    {
        if (d.sonant)
            return true;
        return d.per_sentir && *d.per_sentir && d.durada_ms &&
               d.des_de.elapsed() < *d.durada_ms + so_directe::SoDirecte::marge_ms;
    }

    void alliberar(Dispositiu& d)
    {
        if (d.preparat && fil_) {
            auto r = reproductors_;
            const int id = d.id;
            al_fil([r, id] {
                r->treure_directe(id);
                auto it = r->per_id.find(id);
                if (it == r->per_id.end())
                    return;
                QMediaPlayer* p = it->second;
                r->per_id.erase(it);
                r->tornar(p);
            });
        }
        d.midi.reset();
        if (d.video) {
            d.video->stop();
            d.video->setVideoOutput(static_cast<QObject*>(nullptr));
        }
        if (d.superficie) {
            d.superficie->hide();
            d.superficie->setParent(nullptr);
            d.superficie->deleteLater(); // its signals may be on the stack of a wait
        }
    }

    int tancar(std::string_view nom)
    {
        Dispositiu* d = trobar(nom);
        if (!d)
            return err_dispositiu_desconegut;
        const std::string clau = d->clau;
        alliberar(*d);
        dispositius_.erase(clau);
        return correcte;
    }

    int estat(const Ordre& o, std::string* resposta)
    {
        Dispositiu* d = trobar(o.dispositiu);
        if (!d)
            return err_dispositiu_desconegut;
        if (o.resta.size() != 1)
            return err_parametre;
        const std::string que = minuscules(o.resta[0]);
        actualitzar(*d);
        if (que == "ready") {
            // A video is ready once its first frame shows; every other medium at once.
            const bool llest = d->tipus != Dispositiu::Tipus::Video || !d->video ||
                               d->video->property(propietat_mostrat).toBool();
            if (resposta)
                *resposta = llest ? "true" : "false";
            return correcte;
        }
        if (que == "mode") {
            if (resposta)
                *resposta = sentint(*d) ? "playing" : "stopped";
            return correcte;
        }
        int64_t valor = 0;
        if (que == "length") {
            if (!d->durada_ms)
                return err_fitxer;
            valor = *d->durada_ms;
        } else if (que == "position") {
            valor = d->sonant ? d->des_de.elapsed() : 0;
            if (d->durada_ms)
                valor = std::min(valor, *d->durada_ms);
        } else {
            return err_parametre;
        }
        if (resposta)
            *resposta = std::to_string(valor);
        return correcte;
    }

    int establir(const Ordre& o)
    {
        if (!trobar(o.dispositiu))
            return err_dispositiu_desconegut;
        // Only the time format is ever set, and milliseconds is the only one served.
        if (o.resta.size() == 3 && minuscules(o.resta[0]) == "time" && minuscules(o.resta[1]) == "format" &&
            (minuscules(o.resta[2]) == "milliseconds" || minuscules(o.resta[2]) == "ms"))
            return correcte;
        return err_parametre;
    }

    int posar(const Ordre& o)
    {
        Dispositiu* d = trobar(o.dispositiu);
        if (!d)
            return err_dispositiu_desconegut;
        if (d->tipus != Dispositiu::Tipus::Video || o.resta.size() != 6 || minuscules(o.resta[0]) != "window" ||
            minuscules(o.resta[1]) != "at")
            return err_parametre;
        int v[4];
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            v[i] = QString::fromStdString(o.resta[2 + static_cast<std::size_t>(i)]).toInt(&ok);
            if (!ok)
                return err_parametre;
        }
        if (d->superficie)
            d->superficie->setGeometry(v[0], v[1], std::max(0, v[2]), std::max(0, v[3]));
        return correcte;
    }
};

} // namespace

std::unique_ptr<Mci> mci_programa() { return std::make_unique<MciQt>(); }

} // namespace mci
