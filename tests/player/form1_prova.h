#pragma once
// A main window in a program folder of its own, with fake devices, scripted message boxes, a recorded program
// end, a recorded multimedia layer and a settable clock.
#include "core/model.h"
#include "core/reproduir.h"
#include "core/rellotge.h"
#include "platform/caixes.h"
#include "support/final_gravat.h"
#include "platform/mci.h"
#include "platform/programes.h"
#include "platform/punter.h"
#include "platform/registre.h"
#include "player/form1.h"
#include "player/inici.h"
#include "support/caixes_enregistrades.h"
#include "support/dispositius_fals.h"
#include "support/fitxers_prova.h"
#include "support/globals_prova.h"
#include "support/mci_gravador.h"
#include "support/tics_a_ma.h"
#include "text/cp1252.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

inline void escriure(const QString& fitxer, const QByteArray& contingut)
{
    QFile f(fitxer);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contingut);
}

// The run's periodic timers, for a test that ticks their handlers by hand.
inline prova::TicsAMa tics_a_ma(RellotgesPartida& r)
{
    return {&r.t_estimular, &r.t_joystick, &r.T_so, &r.t_web, &r.t_web_control, &r.Timer1};
}

// A program folder of its own, the window with fake devices, scripted boxes and a recorded program end.
class Form1Prova : public ::testing::Test {
protected:
    void SetUp() override
    {
        Rellotge::instal_lar(std::make_unique<RellotgeProva>(ara));
        ASSERT_TRUE(carpeta.isValid());
        qputenv("QUIBOLET_CARPETA", carpeta.path().toUtf8());
        qputenv("XDG_RUNTIME_DIR", carpeta.path().toUtf8());
        registre = registre::registre_programa();
    }
    void TearDown() override
    {
        vigilant_inici.reset();
        marxa_rellotge.reset();
        gravador_mci.en_ordre = nullptr;
        f.reset();
        Rellotge::instal_lar(nullptr);
    }

    Form1& finestra()
    {
        if (!f) {
            f = std::make_unique<Form1>(m, servei ? *servei : dispositius, caixes, *registre, *programes, *punter,
                                        gravador_mci, final_gravat, presentacions, triador_menu);
            // The start window is modal: each one that comes up is counted and closed, as the pupil would close
            // it, unless the test drives it itself (tancar_inici false).
            vigilant_inici = std::make_unique<QTimer>();
            vigilant_inici->setInterval(10);
            QObject::connect(vigilant_inici.get(), &QTimer::timeout, [this] {
                auto* i = qobject_cast<inici*>(QApplication::activeModalWidget());
                if (i && i->isVisible() && tancar_inici) {
                    ++inicis;
                    i->descarregar();
                }
            });
            vigilant_inici->start();
        }
        return *f;
    }
    // Loaded and shown.
    Form1& jugador()
    {
        Form1& w = finestra();
        EXPECT_TRUE(w.carregar(""));
        w.show();
        return w;
    }
    // The run's state that a new exercise resets, on the window made.
    EstatExecucio& estat_execucio() { return f->torn().execucio; }
    QString cami(const char* nom) const { return carpeta.filePath(QString::fromLatin1(nom)); }
    // The file's full path as the multimedia layer names it back.
    static std::string canonic(const QString& fitxer) { return cp1252::de_qstring(QFileInfo(fitxer).canonicalFilePath()); }

    // A short sound file (a tenth of a second of silence) in the test's folder; its full path.
    std::string so(const char* nom) const
    {
        const QString c = cami(nom);
        EXPECT_EQ(QProcess::execute(QStringLiteral("sox"), {QStringLiteral("-n"), QStringLiteral("-r"),
                                                            QStringLiteral("8000"), QStringLiteral("-c"),
                                                            QStringLiteral("1"), c, QStringLiteral("trim"),
                                                            QStringLiteral("0"), QStringLiteral("0.1")}),
                  0);
        return canonic(c);
    }
    // Item n gets a stimulus: a picture in the test's folder, shown at once (no stimulus time to wait for),
    // with a long answer time. A stimulus is shown until the clock passes the second it started in: the clock
    // moves on while events are served.
    void amb_estimul(int n = 1)
    {
        amb_estimul(m, n);
        rellotge_en_marxa();
    }
    // The clock moves on by half a second every 2 ms of events served.
    void rellotge_en_marxa()
    {
        if (marxa_rellotge)
            return;
        marxa_rellotge = std::make_unique<QTimer>();
        QObject::connect(marxa_rellotge.get(), &QTimer::timeout, [this] { ara += 0.5; });
        marxa_rellotge->start(2);
    }
    // The same on another exercise (one the test writes to a file).
    void amb_estimul(Model& e, int n)
    {
        if (e.items.size() <= static_cast<size_t>(n))
            e.items.resize(static_cast<size_t>(n) + 1);
        const QString c = cami(("estimul" + std::to_string(n) + ".png").c_str());
        QImage im(16, 16, QImage::Format_RGB32);
        im.fill(Qt::blue);
        EXPECT_TRUE(im.save(c));
        ItemExercici& it = e.items[static_cast<size_t>(n)];
        it.estimuls = "1\xBB" + cp1252::de_qstring(c);
        it.durada_estimul = 0;
        it.temps_accio = 10000;
    }
    // The stimuli the run looked for and found since its start: its log's new-stimulus lines.
    int estimuls() const
    {
        const std::string& d = f->estat().informe_detall;
        int n = 0;
        for (size_t p = d.find("NOU ESTIMUL"); p != std::string::npos; p = d.find("NOU ESTIMUL", p + 1))
            ++n;
        return n;
    }
    // The media played, in order, by their full paths; "" for a playback that names no file (it only closes the
    // open medium).
    std::vector<std::string> medis() const
    {
        std::vector<std::string> r;
        for (const std::string& o : gravador_mci.ordres) {
            const mci::Ordre a = mci::analitzar(o);
            if (a.verb == "play" && a.dispositiu != "animation")
                r.push_back(a.dispositiu.empty() ? std::string()
                                                 : cp1252::de_qstring(mci::desfer_nom_curt(a.dispositiu)));
        }
        return r;
    }

    QTemporaryDir carpeta;
    Model m;
    DispositiusFals dispositius;
    // The device service for the window made next (the fakes above by default).
    ServeisDispositius* servei = nullptr;
    CaixesEnregistrades caixes;
    FinalGravat final_gravat;
    std::vector<int>& finals = final_gravat.finals;
    // Slide shows and films for the window made next (none by default).
    Presentacions* presentacions = nullptr;
    // The chooser the general menu's edits pick files with, for the window made next (the media chooser by
    // default).
    TriadorMenu* triador_menu = nullptr;
    int inicis = 0;
    bool tancar_inici = true;
    std::unique_ptr<QTimer> vigilant_inici;
    std::unique_ptr<QTimer> marxa_rellotge;
    double ara = 1000;
    // The program's registry, in this test's program folder.
    std::unique_ptr<registre::Registre> registre;
    // How outside programs start for the window made next: the system's own unless a test hands in a recorder.
    std::unique_ptr<programes::Programes> programes = programes::programes_sistema();
    // The mouse pointer of the window made next: the real one unless a test hands in a recorder.
    std::unique_ptr<Punter> punter = std::make_unique<Punter>();
    // The multimedia commands the window sends.
    mci::MciGravador gravador_mci;
    std::unique_ptr<Form1> f;
};

