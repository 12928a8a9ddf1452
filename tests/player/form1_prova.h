#pragma once
// A main window in a program folder of its own, with fake devices, scripted message boxes, a recorded program
// end and a settable clock.
#include "core/model.h"
#include "core/rellotge.h"
#include "platform/caixes.h"
#include "platform/final.h"
#include "platform/programes.h"
#include "platform/punter.h"
#include "platform/registre.h"
#include "player/form1.h"
#include "player/inici.h"
#include "support/caixes_enregistrades.h"
#include "support/dispositius_fals.h"
#include "support/globals_prova.h"
#include "support/mci_gravador.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>

inline void escriure(const QString& fitxer, const QByteArray& contingut)
{
    QFile f(fitxer);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contingut);
}

// The file's bytes; empty when it cannot be read.
inline QByteArray llegir(const QString& fitxer)
{
    QFile f(fitxer);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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
        instal_lar_final([this](int codi) { finals.push_back(codi); });
    }
    void TearDown() override
    {
        vigilant_inici.reset();
        f.reset();
        instal_lar_final(nullptr);
        Rellotge::instal_lar(nullptr);
    }

    Form1& finestra()
    {
        if (!f) {
            f = std::make_unique<Form1>(m, dispositius, caixes, *registre, *programes, *punter, gravador_mci,
                                        presentacions);
            f->passos().buscar_estimul = [this] { ++estimuls; };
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
    // Loaded and shown, with media playback recorded instead of played.
    Form1& jugador()
    {
        Form1& w = finestra();
        EXPECT_TRUE(w.carregar(""));
        w.passos().reproduir_fitxer = [this](const std::string& e) { medis.push_back(e); };
        w.show();
        return w;
    }
    QString cami(const char* nom) const { return carpeta.filePath(QString::fromLatin1(nom)); }

    QTemporaryDir carpeta;
    Model m;
    ServeisDispositiusFals dispositius;
    CaixesEnregistrades caixes;
    std::vector<int> finals;
    // Slide shows and films for the window made next (none by default).
    Presentacions* presentacions = nullptr;
    int estimuls = 0;
    int inicis = 0;
    bool tancar_inici = true;
    std::unique_ptr<QTimer> vigilant_inici;
    double ara = 1000;
    std::vector<std::string> medis;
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

