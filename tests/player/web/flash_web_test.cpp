// Flash films in Ruffle inside Qt WebEngine, through the film player module, on a real X display (Xvfb; the web
// engine does not run offscreen): the window made ahead gets ready hidden, a film made by the test plays over the
// whole screen (its own background colour from edge to edge), a second film replaces it in the same window, the
// unload hides it, and the next film plays in the same view without the previous one showing again; a film loaded
// ahead waits on its first frame until it is presented, and the films after it play as any other; without Ruffle
// the window is black.
#include "platform/finestres.h"
#include "player/escenari_prova.h"
#include "player/presentacions.h"
#include "player/reproductor_web.h"
#include "support/espera_carrega.h"
#include "support/presentacions_anotades.h"
#include "support/processos.h"
#include "support/programes_gravats.h"
#include "web/swf_prova.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <unistd.h>

namespace {

QString carpeta_bin() { return QString::fromUtf8(QUIBOLET_BIN_DIR); }
QString carpeta_ruffle() { return carpeta_bin() + QStringLiteral("/ruffle"); }

QImage pantalla() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

bool semblant(QColor a, QColor b) { return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 24; }

// Waits until the screen's middle and a point near its corner show the two colours; the last screen in `im`.
bool esperar_colors(QColor mig, QColor vora, QImage& im, int ms)
{
    return QTest::qWaitFor(
        [&] {
            im = pantalla();
            return !im.isNull() && semblant(im.pixelColor(im.width() / 2, im.height() / 2), mig) &&
                   semblant(im.pixelColor(im.width() / 10, im.height() / 10), vora);
        },
        ms);
}

void desar_captura(const QImage& im, const char* nom)
{
    const QByteArray carpeta = qgetenv("QUIBOLET_CAPTURES");
    if (!carpeta.isEmpty())
        im.save(QString::fromUtf8(carpeta) + QLatin1Char('/') + QString::fromLatin1(nom));
}

// Films of one frame over the whole screen, each in its own colour, written into dir under their names.
void escriure_films(const QTemporaryDir& dir, std::initializer_list<std::pair<const char*, QColor>> films)
{
    const QSize mida = QGuiApplication::primaryScreen()->size();
    for (const auto& [nom, fons] : films) {
        QFile swf(dir.filePath(QString::fromLatin1(nom)));
        ASSERT_TRUE(swf.open(QIODevice::WriteOnly));
        swf.write(prova::swf_fons(mida.width(), mida.height(), fons));
    }
}

// Holds the scene renders of the web engine's render widget (the Qt Quick widget inside the view) until let go,
// as a machine too busy to draw the engine's frames would: meanwhile the widget keeps what it drew last.
class RenderRetingut : public QObject {
public:
    explicit RenderRetingut(QWidget* vista)
    {
        for (QWidget* w : vista->findChildren<QWidget*>())
            for (const QMetaObject* m = w->metaObject(); m; m = m->superClass())
                if (qstrcmp(m->className(), "QQuickWidget") == 0) {
                    w->installEventFilter(this);
                    break;
                }
    }
    void deixar_anar() { retingut_ = false; }

protected:
    // The widget renders its scene on a timer of its own, started when the engine hands it a frame.
    bool eventFilter(QObject*, QEvent* e) override { return retingut_ && e->type() == QEvent::Timer; }

private:
    bool retingut_ = true;
};

// Holds a window's paints back until let go, as a busy machine's event loop would: the window's update requests
// (the widget's own and its native window's), at which it paints and flushes to the X server, are kept from it
// meanwhile and handed back at the release. Installed after the film player's own watch, it comes first.
class PinturaRetinguda : public QObject {
public:
    explicit PinturaRetinguda(QWidget* finestra) : finestra_(finestra), natiu_(finestra->windowHandle())
    {
        finestra->installEventFilter(this);
        if (natiu_)
            natiu_->installEventFilter(this);
    }
    ~PinturaRetinguda() override { deixar_anar(); }
    void deixar_anar()
    {
        retinguda_ = false;
        for (QObject* o : {static_cast<QObject*>(finestra_.data()), static_cast<QObject*>(natiu_.data())})
            if (o && retingudes_.contains(o))
                QCoreApplication::postEvent(o, new QEvent(QEvent::UpdateRequest));
        retingudes_.clear();
    }
    bool alguna() const { return !retingudes_.isEmpty(); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!retinguda_ || e->type() != QEvent::UpdateRequest)
            return false;
        retingudes_.insert(o);
        return true;
    }

private:
    QPointer<QWidget> finestra_;
    QPointer<QWindow> natiu_;
    QSet<QObject*> retingudes_;
    bool retinguda_ = true;
};

// Only on an X display: the test binary run whole on the offscreen platform skips.
#define NOMES_AMB_X()                                                                                                  \
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))                                                      \
    GTEST_SKIP() << "needs an X display (ctest runs it on an Xvfb of its own: tests/support/amb_xvfb.sh)"
// And with Ruffle next to the program.
#define NOMES_AMB_RUFFLE()                                                                                             \
    NOMES_AMB_X();                                                                                                     \
    if (!QFile::exists(carpeta_ruffle() + QStringLiteral("/ruffle.js")))                                               \
    GTEST_SKIP() << "Ruffle is not next to the program (scripts/install-deps.sh installs it)"

TEST(FlashWeb, RuffleJugaElFilmAPantallaCompletaIElSegonVaALaMateixaFinestra)
{
    NOMES_AMB_RUFFLE();
    QTemporaryDir dir;
    const QSize mida = QGuiApplication::primaryScreen()->size();
    const QColor fons(32, 96, 192), fons2(16, 160, 64), fons3(200, 40, 120);
    ASSERT_NO_FATAL_FAILURE(escriure_films(dir, {{"u.swf", fons}, {"dos.swf", fons2}, {"tres.swf", fons3}}));
    programes::ProgramesGravats p;
    ReproductorWeb ruffle(carpeta_bin());
    PresentacionsLinux pr(p, "", dir.filePath(QStringLiteral("perfil")), &ruffle);
    // Made ahead, hidden: nothing on the screen, not a loaded window, ready in the background. The film loaded ahead
    // is the third one: the two before it play as any other.
    pr.flash_preparar(dir.filePath(QStringLiteral("tres.swf")).toStdString());
    EXPECT_FALSE(pr.finestra_flash());
    EXPECT_EQ(RegistreFinestres::actual().comptar(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pr.flash_preparada(); }, prova::espera_ms(60000)));

    pr.flash_obrir(dir.filePath(QStringLiteral("u.swf")).toStdString());
    QPointer<Flash> finestra = pr.finestra_flash();
    ASSERT_TRUE(finestra && finestra->vista());
    QPointer<QWidget> vista = finestra->vista();
    QImage im;
    const bool juga = esperar_colors(fons, fons, im, prova::espera_ms(60000));
    desar_captura(im, "flash.png");
    ASSERT_TRUE(juga) << "middle " << qPrintable(im.pixelColor(im.width() / 2, im.height() / 2).name());
    EXPECT_EQ(RegistreFinestres::actual().comptar(), 1);

    pr.flash_obrir(dir.filePath(QStringLiteral("dos.swf")).toStdString());
    EXPECT_EQ(pr.finestra_flash(), finestra.data());
    EXPECT_TRUE(esperar_colors(fons2, fons2, im, prova::espera_ms(30000)));

    // The unload hides the window; window and view are kept for the next film.
    pr.flash_tancar();
    EXPECT_FALSE(pr.finestra_flash());
    EXPECT_EQ(RegistreFinestres::actual().comptar(), 0);
    ASSERT_TRUE(finestra && vista);
    EXPECT_FALSE(finestra->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !semblant(pantalla().pixelColor(mida.width() / 2, mida.height() / 2), fons2); },
                                prova::espera_ms(5000)));

    // The next film, the one loaded ahead, in the kept view, the engine's view held a while (a busy machine's
    // engine draws seconds late): from its first look on, the screen shows the cover's black until the film, never
    // the film before it nor anything else.
    RenderRetingut retingut(vista);
    QTimer::singleShot(prova::espera_ms(5000), &retingut, [&retingut] { retingut.deixar_anar(); });
    pr.flash_obrir(dir.filePath(QStringLiteral("tres.swf")).toStdString());
    EXPECT_EQ(pr.finestra_flash(), finestra.data());
    EXPECT_EQ(finestra->vista(), vista.data());
    QColor altre; // the first colour seen that is neither black nor the film's
    const bool tercer = QTest::qWaitFor(
        [&] {
            im = pantalla();
            const QColor c = im.pixelColor(im.width() / 2, im.height() / 2);
            if (!altre.isValid() && !semblant(c, Qt::black) && !semblant(c, fons3))
                altre = c;
            return semblant(c, fons3);
        },
        prova::espera_ms(35000));
    EXPECT_TRUE(tercer);
    EXPECT_FALSE(altre.isValid()) << "before the film the screen showed " << qPrintable(altre.name())
                                  << (semblant(altre, fons2) ? " (the previous film)" : "");
    pr.flash_tancar();
}

// The film loaded ahead at preparation has not run meanwhile: presented seconds later, it shows its first frame
// first and then runs its timeline; the next film, another one, plays too. The first frame lasts long enough for
// a busy machine's engine to bring the presented film to the screen within it.
TEST(FlashWeb, ElFilmCarregatAbansComencaEnPresentarLoPelPrimerFotograma)
{
    NOMES_AMB_RUFFLE();
    QTemporaryDir dir;
    const QSize mida = QGuiApplication::primaryScreen()->size();
    const QColor primer(32, 96, 192), despres(200, 40, 120), altre(16, 160, 64);
    constexpr int segons_primer = 10;
    const QString film = dir.filePath(QStringLiteral("film.swf")), altre_film = dir.filePath(QStringLiteral("altre.swf"));
    {
        QFile swf(film), swf2(altre_film);
        ASSERT_TRUE(swf.open(QIODevice::WriteOnly) && swf2.open(QIODevice::WriteOnly));
        swf.write(prova::swf_dos_colors(mida.width(), mida.height(), primer, despres, segons_primer));
        swf2.write(prova::swf_fons(mida.width(), mida.height(), altre));
    }
    programes::ProgramesGravats p;
    ReproductorWeb ruffle(carpeta_bin());
    PresentacionsLinux pr(p, "", dir.filePath(QStringLiteral("perfil")), &ruffle);
    pr.flash_preparar(film.toStdString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return pr.flash_preparada(); }, prova::espera_ms(60000)));
    // Longer than the film's first colour: had its timeline run, it would be past it by now.
    QTest::qWait((segons_primer + 1) * 1000);

    pr.flash_obrir(film.toStdString());
    QColor vist;
    QImage im;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            im = pantalla();
            vist = im.pixelColor(im.width() / 2, im.height() / 2);
            return !semblant(vist, Qt::black);
        },
        prova::espera_ms(30000)));
    EXPECT_TRUE(semblant(vist, primer)) << "first seen " << qPrintable(vist.name());
    EXPECT_TRUE(esperar_colors(despres, despres, im, segons_primer * 1000 + prova::espera_ms(15000)))
        << "the film's timeline did not run";
    pr.flash_tancar();
    // The window hides: the film leaves the screen before the next one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !semblant(pantalla().pixelColor(mida.width() / 2, mida.height() / 2), despres); },
                                prova::espera_ms(5000)));

    pr.flash_obrir(altre_film.toStdString());
    EXPECT_TRUE(esperar_colors(altre, altre, im, prova::espera_ms(30000)));
    pr.flash_tancar();
}

// The cover's hiding does not put the film on the screen: the window paints what it uncovered, and flushes it to the
// X server, at its next update, which a busy machine's event loop runs late. With the window's updates held after
// the cover goes, the next film is not yet counted as shown; let go, it is counted once the screen shows it.
TEST(FlashWeb, ElFilmNoComptaComAVistFinsQueLaFinestraElPinta)
{
    NOMES_AMB_RUFFLE();
    QTemporaryDir dir;
    const QColor fons(32, 96, 192), fons2(16, 160, 64);
    ASSERT_NO_FATAL_FAILURE(escriure_films(dir, {{"u.swf", fons}, {"dos.swf", fons2}}));
    programes::ProgramesGravats p;
    ReproductorWeb ruffle(carpeta_bin());
    PresentacionsLinux pr(p, "", dir.filePath(QStringLiteral("perfil")), &ruffle);
    pr.flash_preparar({});
    ASSERT_TRUE(QTest::qWaitFor([&] { return pr.flash_preparada(); }, prova::espera_ms(60000)));
    pr.flash_obrir(dir.filePath(QStringLiteral("u.swf")).toStdString());
    QImage im;
    ASSERT_TRUE(esperar_colors(fons, fons, im, prova::espera_ms(60000)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pr.flash_mostrat(); }, prova::espera_ms(30000)));
    Flash* finestra = pr.finestra_flash();
    ASSERT_TRUE(finestra && finestra->vista());
    const QWidget* tapa = finestra->vista()->findChild<QWidget*>(QStringLiteral("tapa_flash"));
    ASSERT_TRUE(tapa);

    auto mig = [&] {
        im = pantalla();
        return im.pixelColor(im.width() / 2, im.height() / 2);
    };
    {
        PinturaRetinguda retinguda(finestra);
        pr.flash_obrir(dir.filePath(QStringLiteral("dos.swf")).toStdString());
        ASSERT_FALSE(tapa->isHidden());
        ASSERT_TRUE(QTest::qWaitFor([&] { return tapa->isHidden(); }, prova::espera_ms(60000)))
            << "the second film's cover never went";
        ASSERT_TRUE(retinguda.alguna()) << "the window asked for no update";
        const QColor abans = mig();
        EXPECT_FALSE(pr.flash_mostrat()) << "the film counted as shown before the window painted it: the screen showed "
                                         << qPrintable(abans.name());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return pr.flash_mostrat(); }, prova::espera_ms(30000)))
        << "the film was never counted as shown";
    const QColor vist = mig();
    EXPECT_TRUE(semblant(vist, fons2)) << "counted as shown with the screen at " << qPrintable(vist.name());
    pr.flash_tancar();
}

// The web engine's processes of this test process held stopped, as on a machine too busy to run them, from when
// they are there until the end of the scope: its zygote, so that no page process can start meanwhile, and the page
// processes it has forked.
class MotorRetingut {
public:
    ~MotorRetingut()
    {
        for (const pid_t pid : retinguts_)
            ::kill(pid, SIGCONT);
    }
    // False when none came within the wait.
    bool retenir()
    {
        std::vector<pid_t> nous;
        const bool hi_son = QTest::qWaitFor(
            [&] { return !(nous = prova::processos_web(::getpid(), true)).empty(); }, prova::espera_ms(30000));
        // A page process the zygote forked just before its stop is held too.
        while (!nous.empty()) {
            for (const pid_t pid : nous)
                if (retinguts_.insert(pid).second)
                    ::kill(pid, SIGSTOP);
            nous = prova::processos_web(::getpid(), true);
            std::erase_if(nous, [&](pid_t pid) { return retinguts_.count(pid) > 0; });
        }
        return hi_son;
    }

private:
    std::set<pid_t> retinguts_;
};

// The Flash window's look as a film's time ends: shown, and the screen's middle.
class PresentacionsMirades : public PresentacionsAnotades {
public:
    PresentacionsMirades(PresentacionsLinux& p, const double& ara) : PresentacionsAnotades(p, ara), p_(p) {}
    void flash_tancar() override
    {
        finestra_visible = p_.finestra_flash() && p_.finestra_flash()->isVisible();
        const QImage im = pantalla();
        mig = im.isNull() ? QColor() : im.pixelColor(im.width() / 2, im.height() / 2);
        PresentacionsAnotades::flash_tancar();
    }
    bool finestra_visible = false;
    QColor mig;

private:
    PresentacionsLinux& p_;
};

std::vector<QString> avisos_flash;
void recollir_avis(QtMsgType, const QMessageLogContext&, const QString& m)
{
    if (m.startsWith(QStringLiteral("Flash:")))
        avisos_flash.push_back(m);
}

// A film whose player never gets ready (the web engine's processes held from the player's start): the item's
// presentation waits for the player once (30 s on the program's clock, which moves a quarter of a second at each
// reading), then gives the film up: its window black in front for the film's own time (4 s), with no wait for a
// first frame, and one line on the error output names the film and that its player never got ready.
TEST(FlashWeb, UnFilmSenseReproductorLlestEsDonaPerPerdutUnCop)
{
    NOMES_AMB_RUFFLE();
    QTemporaryDir dir;
    ASSERT_NO_FATAL_FAILURE(escriure_films(dir, {{"u.swf", QColor(32, 96, 192)}}));
    const std::string film = dir.filePath(QStringLiteral("u.swf")).toStdString();
    programes::ProgramesGravats p;
    ReproductorWeb ruffle(carpeta_bin());
    PresentacionsLinux pr(p, "", dir.filePath(QStringLiteral("perfil")), &ruffle);
    MotorRetingut motor;
    pr.flash_preparar(film);
    ASSERT_TRUE(motor.retenir()) << "the web engine's processes never started";
    ASSERT_FALSE(pr.flash_llesta()) << "the film player got ready before it was held";

    RellotgeLecturesInstallat r(0.25);
    prova::Escena es;
    es.m.items.assign(2, ItemExercici{});
    es.m.items[1].estimuls = "1\xBB" + film;
    es.m.items[1].durada_estimul = 4;
    PresentacionsMirades mirades(pr, r.ara);
    es.presentacions = &mirades;
    avisos_flash.clear();
    const QtMessageHandler anterior = qInstallMessageHandler(recollir_avis);
    es.e().estimuls().presentar_estimul(1, 0);
    qInstallMessageHandler(anterior);

    EXPECT_TRUE(film_donat_per_perdut(mirades.crides, film, 4));
    EXPECT_TRUE(mirades.finestra_visible) << "the film's window was not up for its time";
    EXPECT_TRUE(semblant(mirades.mig, Qt::black)) << "the film's window showed " << qPrintable(mirades.mig.name());
    std::string avisos;
    for (const QString& a : avisos_flash)
        avisos += a.toStdString() + "\n";
    ASSERT_EQ(avisos_flash.size(), 1u) << avisos;
    EXPECT_TRUE(avisos_flash[0].contains(QString::fromStdString(film))) << avisos;
    EXPECT_TRUE(avisos_flash[0].contains(QStringLiteral("its player never got ready"))) << avisos;
}

TEST(FlashWeb, SenseRuffleLaFinestraEsNegra)
{
    NOMES_AMB_X();
    // The module in a folder of its own, without Ruffle beside it.
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(carpeta_bin() + QLatin1Char('/') + QString::fromLatin1(nom_modul_flash),
                            dir.filePath(QString::fromLatin1(nom_modul_flash))));
    programes::ProgramesGravats p;
    ReproductorWeb ruffle(dir.path());
    PresentacionsLinux pr(p, "", dir.filePath(QStringLiteral("perfil")), &ruffle);
    pr.flash_obrir("film.swf");
    ASSERT_TRUE(pr.finestra_flash());
    EXPECT_FALSE(pr.finestra_flash()->vista());
    QImage im;
    EXPECT_TRUE(esperar_colors(Qt::black, Qt::black, im, prova::espera_ms(10000)));
    pr.flash_tancar();
}

} // namespace

int main(int argc, char** argv)
{
    // The web engine's renderer isolation refuses to run as root; the engine's documented switch turns it off.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
