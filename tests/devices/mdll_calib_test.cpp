// The webcam settings window offscreen, with recording devices, and the camera picture's capture step over a
// recording camera.
#include "core/model.h"
#include "core/textos/textos.h"
#include "devices/ajustos_webcam.h"
#include "devices/marcador_color.h"
#include "devices/mdll_calib.h"
#include "devices/seguidor_zeb.h"
#include "platform/formularis.h"
#include "platform/camins.h"
#include "platform/ini.h"
#include "text/cp1252.h"
#include "platform/obridors.h"
#include "platform/punter.h"
#include "platform/registre.h"
#include "support/caixes_enregistrades.h"
#include "support/captura_falsa.h"
#include "support/dispositius_fals.h"
#include "support/espera_carrega.h"
#include "support/entorn_calib_fals.h"
#include "support/finestra_exercici_gravada.h"
#include "support/programes_gravats.h"
#include "support/modal.h"
#include "support/seguidor_per_zones.h"
#include "support/tics_a_ma.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QCameraDevice>
#include <QMediaDevices>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

std::string llegir(const QString& cami)
{
    QFile f(cami);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

class FinestraCalib : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        nou_exercici(m, prova::cap_finestra(), d);
        fitxer_ajustos = dir.filePath(QStringLiteral("quibolet.ini")).toStdString();
    }

    std::unique_ptr<MDLL_CALIB> obrir()
    {
        return std::make_unique<MDLL_CALIB>(m, d, caixes, punter, entorn, fitxer_ajustos, dir.path().toStdString());
    }
    std::string ajustos() const { return llegir(QString::fromStdString(fitxer_ajustos)); }
    int comptar(const std::string& crida) const
    {
        return static_cast<int>(std::count(d.registre.begin(), d.registre.end(), crida));
    }

    QTemporaryDir dir;
    Model m;
    DispositiusFals d;
    CaixesEnregistrades caixes;
    Punter punter;
    // A 640 x 480 screen; Morix starts as `entorn.morix` says.
    prova::EntornCalibFals entorn;
    std::string fitxer_ajustos;
};

} // namespace

TEST_F(FinestraCalib, NoCameraLeavesOnlyTancarAndClosingStillWrites)
{
    d.marcador_fals().resultat_captura = 0;
    auto w = obrir();
    EXPECT_EQ(caixes.textos(), std::vector<std::string>{missatge(83)});
    EXPECT_TRUE(w->Command3()->isEnabled());
    for (QWidget* c : std::initializer_list<QWidget*>{w->F_opcions(), w->WEBCAM_INV_H(), w->WEBCAM_INV_V(),
                                                       w->F_Color(), w->f_moviment(), w->webcam(), w->Picture1()})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    w->Command3_Click();
    EXPECT_EQ(ajustos(), "[WEBCAM]\r\nweb_inv_v=0\r\nweb_inv_h=0\r\nwc_modus=0\r\nwc_retard=100\r\nwc_tipus=\r\n"
                         "zeb_sensi=2\r\nzeb_retard=100\r\nzeb_precis=80\r\n");
}

TEST_F(FinestraCalib, ColourStoredWithoutTheColourLibraryFallsBackToMovementOnce)
{
    // The real colour binding, with no library in the program folder, and a camera on driver 1.
    qputenv("QUIBOLET_CARPETA", dir.path().toLocal8Bit());
    RegistreCrides camera;
    auto captura = std::make_unique<CapturaFalsa>(camera);
    captura->connecten = {1};
    d.instal_lar(std::make_unique<MarcadorColorMorix>(d.webcam(), fitxer_ajustos, [this] { return entorn.pantalla(); },
                                                      std::move(captura)));
    d.webcam().motor_webcam = "mrx";
    auto w = obrir();
    EXPECT_EQ(caixes.textos(), std::vector<std::string>{missatge(72)});
    EXPECT_TRUE(w->T_webcam(1)->isChecked());
    EXPECT_FALSE(w->T_webcam(0)->isChecked());
    EXPECT_TRUE(w->f_moviment()->isEnabled());
    EXPECT_TRUE(w->Check0()->isEnabled());
    EXPECT_FALSE(w->F_Color()->isEnabled());
    EXPECT_EQ(w->f_moviment()->palette().color(QPalette::Window), QColor(255, 255, 0));
    EXPECT_EQ(d.estat().estat_webcam, 1);
    // The camera check opened driver 1 and let it go at once.
    EXPECT_EQ(camera, (RegistreCrides{"connectar 0", "connectar 1", "interval 66", "desconnectar"}));
    w.reset();
    EXPECT_NE(ajustos().find("wc_tipus=zeb\r\n"), std::string::npos) << ajustos();
    qunsetenv("QUIBOLET_CARPETA");
}

TEST_F(FinestraCalib, NoEngineStoredLeavesBothFramesOffAndStoresNone)
{
    auto w = obrir();
    EXPECT_FALSE(w->T_webcam(0)->isChecked());
    EXPECT_FALSE(w->T_webcam(1)->isChecked());
    EXPECT_FALSE(w->F_Color()->isEnabled());
    EXPECT_FALSE(w->f_moviment()->isEnabled());
    // A click on the options' frame itself answers "si".
    w->F_opcions_Click();
    EXPECT_EQ(caixes.textos(), std::vector<std::string>{"si"});
    w.reset();
    EXPECT_NE(ajustos().find("wc_tipus=\r\n"), std::string::npos);
}

TEST_F(FinestraCalib, DelayBoxes)
{
    d.webcam().motor_webcam = "zeb";
    auto w = obrir();
    struct Cas {
        const char* text;
        const char* mostrat;
        int16_t ms;
    };
    for (const Cas c : {Cas{"0", "100", 100}, Cas{"", "100", 100}, Cas{"abc", "100", 100}, Cas{"250", "250", 250},
                        Cas{"2.5", "2.5", 2}, Cas{"-5", "100", 100}, Cas{"70000", "100", 100}}) {
        w->Text1()->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(w->Text1()->text().toStdString(), c.mostrat) << c.text;
        EXPECT_EQ(d.webcam().wc_retard, c.ms) << c.text;
        EXPECT_EQ(w->ctrlTimer()->interval(), c.ms) << c.text;
        w->Text2()->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(w->Text2()->text().toStdString(), c.mostrat) << c.text;
        EXPECT_EQ(d.webcam().zeb_retard, c.ms) << c.text;
    }
    // The movement tick's interval follows its box only while it runs.
    w->Check0()->setChecked(true);
    w->Check0_Click();
    w->Text2()->setText(QStringLiteral("300"));
    EXPECT_EQ(w->Timer1()->interval(), 300);
    EXPECT_TRUE(w->Timer1()->isActive());
}

TEST(FinestraCalibDecisions, ZoneColoursAndWholeFrame)
{
    EXPECT_EQ(color_zona(40, 40, 2), QColor(255, 0, 0));     // the most-moving zone: pure red
    EXPECT_EQ(color_zona(20, 40, 2), QColor(128, 0, 0));     // 127.5 goes to the even 128
    EXPECT_EQ(color_zona(2, 40, 2), QColor(255, 255, 255));  // at the sensitivity: white
    EXPECT_EQ(color_zona(0, 0, 2), QColor(255, 255, 255));
    EXPECT_EQ(percentatge_quadre(0), 0);
    EXPECT_EQ(percentatge_quadre(3071), 0);
    EXPECT_EQ(percentatge_quadre(3072), 1);
    EXPECT_EQ(percentatge_quadre(640 * 480), 100);
    AjustosWebcam w;
    EXPECT_EQ(punt_marcador(100, 50, w), QPoint(100, 50));
    w.web_inv_h = w.web_inv_v = 1;
    EXPECT_EQ(punt_marcador(100, 50, w), QPoint(540, 430));
    Zona z;
    z.esquerra = 512;
    z.dalt = 384;
    z.dreta = 1024;
    z.baix = 768;
    EXPECT_EQ(lloc_zona(z, QSize(1024, 768)), QRect(320, 240, 320, 240));
}

TEST_F(FinestraCalib, MovementTestInZonesMode)
{
    auto* s = new SeguidorPerZones(d.registre);
    d.instal_lar(std::unique_ptr<Seguidor>(s));
    d.webcam().motor_webcam = "zeb";
    d.webcam().zeb_sensi = 2;
    // Three zones drawn on this 640 x 480 screen.
    m.zones[0].esquerra = 0;
    m.zones[0].dalt = 0;
    m.zones[0].dreta = 640;
    m.zones[0].baix = 480;
    Zona z;
    z.dalt = 0;
    z.baix = 200;
    for (int i = 0; i < 3; ++i) {
        z.esquerra = 200 * i;
        z.dreta = 200 * i + 200;
        m.zones.push_back(z);
    }
    auto w = obrir();
    const prova::TicsAMa a_ma{w->Timer1()}; // ticked by hand below
    ASSERT_EQ(w->web_z(3)->geometry(), QRect(400, 0, 200, 200));
    EXPECT_FALSE(w->web_z(1)->isVisible());
    // Percentages 40, 20 and 2 of each zone's area.
    std::map<int32_t, int32_t> per_x;
    const int16_t pct[] = {40, 20, 2};
    for (int i = 1; i <= 3; ++i) {
        const RectangleCamera r = rectangle_camera(m.zones[static_cast<size_t>(i)], QSize(640, 480), d.webcam());
        per_x[r.x] = (r.amplada * r.alcada * pct[i - 1] + 99) / 100;
    }
    s->per_x = per_x;

    w->Check0()->setChecked(true);
    w->Check0_Click();
    EXPECT_TRUE(d.ha_cridat("ZEBCreate"));
    EXPECT_TRUE(d.ha_cridat("ZEBInitializeWebcam 1 0 0 0"));
    EXPECT_FALSE(w->F_opcions()->isEnabled());
    EXPECT_FALSE(w->webcam()->isEnabled());
    w->M_color_gris(2)->setChecked(true);
    w->M_color_gris_Click(2);
    w->show();
    EXPECT_TRUE(w->web_z(1)->isVisible());
    w->Timer1_Timer();
    EXPECT_EQ(d.webcam().zona_mes_moviment, 1);
    EXPECT_EQ(w->web_z(1)->text(), QStringLiteral("40"));
    EXPECT_EQ(w->web_z(1)->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_EQ(w->web_z(2)->palette().color(QPalette::Window), QColor(128, 0, 0));
    EXPECT_EQ(w->web_z(3)->text(), QStringLiteral("2"));
    EXPECT_EQ(w->web_z(3)->palette().color(QPalette::Window), QColor(255, 255, 255));

    // The picture modes: the whole frame's percentage over the 640 x 480 working picture.
    w->M_color_gris(1)->setChecked(true);
    w->M_color_gris_Click(1);
    s->per_x = {};
    s->pixels = 640 * 480 / 4;
    d.registre.clear();
    w->Timer1_Timer();
    EXPECT_EQ(w->Label1_1()->text(), QStringLiteral("25"));
    EXPECT_TRUE(d.ha_cridat("ZEBGetPixelsNoZero 1 1 1 639 479"));
    EXPECT_TRUE(d.ha_cridat("ZEBGetWindowsPicture 1 2 0"));
    EXPECT_FALSE(w->Picture1()->imatge().isNull());

    // Closing while the test runs releases the tracker and still writes the settings.
    w->Command3_Click();
    EXPECT_TRUE(d.ha_cridat("ZEBDestroy 1"));
    EXPECT_NE(ajustos().find("wc_tipus=zeb\r\n"), std::string::npos);
}

TEST_F(FinestraCalib, ColourTestShowsTheMirroredMarkerOnTheSnapshot)
{
    // The real colour binding on the test colour library in the program folder, and a camera on driver 0.
    qputenv("QUIBOLET_CARPETA", dir.path().toLocal8Bit());
    const QString biblioteca = dir.filePath(QStringLiteral("libmorix.so"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(MORIX_PROVA), biblioteca));
    RegistreCrides camera;
    auto captura = std::make_unique<CapturaFalsa>(camera);
    captura->connecten = {0};
    captura->foto = QImage(640, 480, QImage::Format_RGB888);
    captura->foto.fill(QColor(10, 200, 30));
    d.instal_lar(std::make_unique<MarcadorColorMorix>(d.webcam(), fitxer_ajustos, [this] { return entorn.pantalla(); },
                                                      std::move(captura)));
    QLibrary prova(biblioteca);
    ASSERT_TRUE(prova.load());
    const auto posar = reinterpret_cast<void (*)(int16_t, int16_t, int16_t)>(prova.resolve("MorixProvaPosicio"));
    const auto crides = reinterpret_cast<int32_t (*)()>(prova.resolve("MorixProvaCrides"));
    ASSERT_TRUE(posar && crides);

    d.webcam().motor_webcam = "mrx";
    auto w = obrir();
    const prova::TicsAMa a_ma{w->ctrlTimer()}; // ticked by hand below
    EXPECT_TRUE(caixes.textos().empty());
    EXPECT_TRUE(w->F_Color()->isEnabled());
    EXPECT_EQ(w->F_Color()->palette().color(QPalette::Window), QColor(255, 255, 0));
    w->WEBCAM_INV_H()->setChecked(true);
    w->WEBCAM_INV_H_Click();
    w->WEBCAM_INV_V()->setChecked(true);
    w->WEBCAM_INV_V_Click();
    ASSERT_EQ(d.webcam().web_inv_h, 1);

    w->chkToggleAlarm()->setChecked(true);
    w->chkToggleAlarm_Click();
    EXPECT_EQ(w->mode_calib(), "test");
    EXPECT_TRUE(w->ctrlTimer()->isActive());
    EXPECT_FALSE(w->webcam()->isEnabled());
    // The snapshot is a real BMP in the program folder, and the camera was let go.
    const QString tmp = dir.filePath(QStringLiteral("tmp.bmp"));
    EXPECT_EQ(llegir(tmp).substr(0, 2), "BM");
    EXPECT_EQ(QImage(tmp).pixelColor(5, 5), QColor(10, 200, 30));
    EXPECT_FALSE(w->Image1()->isHidden());
    EXPECT_EQ(camera.back(), "desconnectar");

    posar(1, 50, 100); // y 50, x 100
    w->ctrlTimer_Timer();
    EXPECT_EQ(w->tpunt(0)->pos(), QPoint(540, 430));
    // A marker on column 0 moves nothing.
    posar(1, 50, 0);
    w->ctrlTimer_Timer();
    EXPECT_EQ(w->tpunt(0)->pos(), QPoint(540, 430));

    const int32_t abans = crides();
    w->chkToggleAlarm()->setChecked(false);
    w->chkToggleAlarm_Click();
    EXPECT_FALSE(w->ctrlTimer()->isActive());
    EXPECT_TRUE(w->webcam()->isEnabled());
    EXPECT_EQ(crides(), abans + 1); // MRXFinalitza
    w.reset();
    qunsetenv("QUIBOLET_CARPETA");
}

TEST_F(FinestraCalib, AFailedColourStartReleasesTheTest)
{
    d.webcam().motor_webcam = "mrx";
    d.marcador_fals().resultat_mrx = 1;
    auto w = obrir();
    d.marcador_fals().resultat_mrx = 0;
    w->chkToggleAlarm()->setChecked(true);
    w->chkToggleAlarm_Click();
    EXPECT_EQ(caixes.textos(), std::vector<std::string>{missatge(72)});
    EXPECT_FALSE(w->chkToggleAlarm()->isChecked());
    EXPECT_FALSE(w->ctrlTimer()->isActive());
    EXPECT_TRUE(w->morix_engega()->isEnabled());
    // No frame came: no picture is shown, and no snapshot was written.
    EXPECT_TRUE(w->Image1()->isHidden());
}

TEST_F(FinestraCalib, TheOutsideProgramKeepsTheWindowOpenUntilItEnds)
{
    d.webcam().motor_webcam = "mrx";
    d.marcador_fals().resultat_mrx = 1;
    auto w = obrir();
    const prova::TicsAMa a_ma{w->Timer_mrx()}; // ticked by hand below
    // Not started: nothing changes, and a further click tries again.
    w->morix_engega()->setChecked(true);
    w->morix_engega_Click();
    EXPECT_TRUE(w->Command3()->isEnabled());
    EXPECT_EQ(w->finestra_morix(), 0);

    entorn.morix = 42;
    entorn.viva = true;
    w->morix_engega_Click();
    EXPECT_EQ(w->finestra_morix(), 42);
    EXPECT_FALSE(w->Command3()->isEnabled());
    EXPECT_FALSE(w->morix_engega()->isEnabled());
    EXPECT_TRUE(w->morix_engega()->isChecked());
    EXPECT_TRUE(w->Timer_mrx()->isActive());
    EXPECT_EQ(w->Timer_mrx()->interval(), 500);
    w->show();
    w->reject(); // Esc while it runs
    EXPECT_TRUE(w->isVisible());
    w->Timer_mrx_Timer();
    EXPECT_TRUE(w->Timer_mrx()->isActive());

    entorn.viva = false;
    w->Timer_mrx_Timer();
    EXPECT_FALSE(w->Timer_mrx()->isActive());
    EXPECT_EQ(w->finestra_morix(), 0);
    EXPECT_TRUE(w->Command3()->isEnabled());
    EXPECT_TRUE(w->morix_engega()->isEnabled());
    EXPECT_FALSE(w->morix_engega()->isChecked());
    EXPECT_TRUE(w->chkToggleAlarm()->isEnabled());
}

TEST_F(FinestraCalib, LivePictureAndTranslatedCaptions)
{
    const std::string abans = idioma();
    idioma() = idioma_galego;
    d.webcam().motor_webcam = "zeb";
    auto w = obrir();
    EXPECT_EQ(w->Command3()->text(), QStringLiteral("Pechar"));
    EXPECT_EQ(w->f_moviment()->title(), QStringLiteral("Movemento"));
    idioma() = abans;

    d.registre.clear();
    w->webcam_Click();
    EXPECT_TRUE(w->captura_oberta());
    EXPECT_FALSE(w->F_opcions()->isEnabled());
    EXPECT_FALSE(w->f_moviment()->isEnabled());
    EXPECT_FALSE(w->chkToggleAlarm()->isEnabled());
    w->webcam_Click();
    EXPECT_FALSE(w->captura_oberta());
    EXPECT_TRUE(w->f_moviment()->isEnabled());
    EXPECT_TRUE(w->F_opcions()->isEnabled());
    EXPECT_EQ(d.registre, (RegistreCrides{"obrir_captura", "tancar_captura"}));
}

TEST(CapturaWebcam, DriversAreTriedInOneWindowAndReleasedOnce)
{
    AjustosWebcam a;
    QWidget pare;
    RegistreCrides crides;
    auto captura = std::make_unique<CapturaFalsa>(crides);
    CapturaFalsa* c = captura.get();
    c->connecten = {1};
    c->foto = QImage(320, 240, QImage::Format_RGB32);
    c->foto.fill(Qt::blue);
    MarcadorColorMorix mc(a, "", [] { return QSize(640, 480); }, std::move(captura));
    EXPECT_EQ(mc.obrir_captura(&pare), 1);
    EXPECT_EQ(crides, (RegistreCrides{"connectar 0", "connectar 1", "interval 66"}));
    ASSERT_NE(mc.finestra_captura(), nullptr);
    EXPECT_EQ(mc.finestra_captura()->parentWidget(), &pare);
    EXPECT_EQ(mc.finestra_captura()->size(), QSize(640, 480));
    EXPECT_EQ(c->finestra, mc.finestra_captura()); // the same window for every try
    QTemporaryDir dir;
    const std::string bmp = dir.filePath(QStringLiteral("tmp.bmp")).toStdString();
    EXPECT_TRUE(mc.desar_captura(bmp));
    EXPECT_EQ(QImage(QString::fromStdString(bmp)).pixelColor(1, 1), QColor(Qt::blue));
    mc.tancar_captura();
    mc.tancar_captura();
    EXPECT_EQ(mc.finestra_captura(), nullptr);
    EXPECT_EQ(std::count(crides.begin(), crides.end(), "desconnectar"), 1);
    EXPECT_EQ(pare.findChildren<QWidget*>().size(), 0);
    EXPECT_FALSE(mc.desar_captura(bmp)); // nothing open

    // No driver connects: 0 and no window left behind.
    crides.clear();
    c->connecten.clear();
    EXPECT_EQ(mc.obrir_captura(&pare), 0);
    EXPECT_EQ(crides.size(), 9u);
    EXPECT_EQ(mc.finestra_captura(), nullptr);
    EXPECT_EQ(pare.findChildren<QWidget*>().size(), 0);
}

TEST(CapturaWebcam, TheWindowOpensThroughTheOpenerUnderItsName)
{
    Model m;
    DispositiusFals d;
    nou_exercici(m, prova::cap_finestra(), d);
    d.marcador_fals().resultat_captura = 0;
    CaixesEnregistrades caixes;
    QTemporaryDir dir;
    ObridorsFinestres obridors;
    Punter punter;
    const std::string fitxer = dir.filePath(QStringLiteral("quibolet.ini")).toStdString();
    registre::RegistreText registre("");
    programes::ProgramesGravats programes;
    registrar_mdll_calib(obridors, m, d, caixes, punter, registre, programes, fitxer);
    ASSERT_TRUE(obridors.registrat("MDLL_CALIB"));
    std::string nom;
    en_modal<QDialog>([&](QDialog* w) {
        nom = w->objectName().toStdString();
        w->findChild<QPushButton*>(QStringLiteral("Command3"))->click();
    });
    obridors.obrir("MDLL_CALIB", nullptr, true);
    EXPECT_EQ(nom, "MDLL_CALIB");
    EXPECT_EQ(obridors.substitut("MDLL_CALIB"), nullptr);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(fitxer)));
}

namespace {

// The window's movement test on the real tracking library, loaded from the test's program folder, with a camera
// made of a lossless picture sequence: a yellow block moving right in the top-left quarter of the camera's view.
// The four zones are the screen's quarters (1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right).
class FinestraCalibReal : public FinestraCalib {
protected:
    void SetUp() override
    {
        FinestraCalib::SetUp();
        qputenv("QUIBOLET_CARPETA", dir.path().toLocal8Bit());
        ASSERT_TRUE(QFile::copy(QString::fromLocal8Bit(qgetenv("QUIBOLET_BIN")) + QStringLiteral("/libZEB.so"),
                                dir.filePath(QStringLiteral("libZEB.so"))));
        for (int i = 0; i < 6; ++i) {
            QImage f(640, 480, QImage::Format_RGB888);
            f.fill(QColor(90, 120, 160));
            QPainter p(&f);
            p.fillRect(QRect(40 + 30 * i, 40, 160, 120), QColor(250, 210, 40));
            p.setPen(Qt::black);
            p.setFont(QFont(QStringLiteral("DejaVu Sans"), 28));
            p.drawText(QRect(40 + 30 * i, 40, 160, 120), Qt::AlignCenter, QStringLiteral("dalt"));
            p.end();
            ASSERT_TRUE(f.save(dir.filePath(QStringLiteral("f%1.png").arg(i, 3, 10, QLatin1Char('0')))));
        }
        qputenv("ZEB_CAMERA", dir.filePath(QStringLiteral("f%03d.png")).toLocal8Bit());
        d.instal_lar(std::make_unique<SeguidorZEB>());
        m.zones = {Zona{}};
        for (int i = 0; i < 4; ++i) {
            Zona z;
            z.esquerra = (i % 2) * 320;
            z.dalt = (i / 2) * 240;
            z.dreta = z.esquerra + 320;
            z.baix = z.dalt + 240;
            m.zones.push_back(z);
        }
        d.webcam().motor_webcam = "zeb";
    }
    void TearDown() override
    {
        qunsetenv("ZEB_CAMERA");
        qunsetenv("QUIBOLET_CARPETA");
    }

    // Starts the movement test, ticked by hand (one frame a tick).
    void engegar(MDLL_CALIB& w)
    {
        w.Check0()->setChecked(true);
        w.Check0_Click();
        w.Timer1()->stop();
    }
};

} // namespace

TEST_F(FinestraCalibReal, TheZonesFollowTheCameraThroughTheTracker)
{
    for (const int16_t inv_v : {0, 1}) {
        d.webcam().web_inv_v = inv_v;
        auto w = obrir();
        engegar(*w);
        w->M_color_gris(2)->setChecked(true);
        w->M_color_gris_Click(2);
        w->Timer1_Timer();
        w->Timer1_Timer();
        // The top-left of the camera's view is the top-left zone, or the bottom-left one mirrored.
        const int mes = inv_v == 0 ? 1 : 3;
        EXPECT_EQ(d.webcam().zona_mes_moviment, mes);
        for (int i = 1; i <= 4; ++i) {
            const QColor esperat = i == mes ? QColor(255, 0, 0) : QColor(255, 255, 255);
            EXPECT_EQ(w->web_z(i)->palette().color(QPalette::Window), esperat) << "zone " << i << " inv " << inv_v;
        }
        EXPECT_GT(w->web_z(mes)->text().toInt(), 0);
        w->Command3_Click();
    }
}

// With QUIBOLET_CAPTURA naming a folder, saves pictures of the window running its movement test through the
// real tracking library: the camera picture, then the zones.
TEST_F(FinestraCalibReal, Captura)
{
    const QByteArray desti = qgetenv("QUIBOLET_CAPTURA");
    if (desti.isEmpty())
        GTEST_SKIP() << "QUIBOLET_CAPTURA not set";
    auto w = obrir();
    w->show();
    engegar(*w);
    w->Timer1_Timer();
    w->Timer1_Timer();
    (void)QTest::qWaitForWindowExposed(w.get(), prova::espera_ms(5000));
    prova::despatxar_la_cua();
    w->grab().save(QString::fromLocal8Bit(desti) + QStringLiteral("/calibratge-imatge.png"));
    w->M_color_gris(2)->setChecked(true);
    w->M_color_gris_Click(2);
    w->Timer1_Timer();
    prova::despatxar_la_cua();
    w->grab().save(QString::fromLocal8Bit(desti) + QStringLiteral("/calibratge-zones.png"));
    w->Command3_Click();
}

// This computer's cameras through Qt Multimedia: with none, no capture window is left and the settings window
// offers only closing; the tracker, without a camera, measures nothing and the window still closes cleanly.
TEST(CapturaWebcam, WithoutACameraTheRealLayersKeepWorking)
{
    if (!QMediaDevices::videoInputs().isEmpty())
        GTEST_SKIP() << "a camera is connected";
    QTemporaryDir dir;
    qputenv("QUIBOLET_CARPETA", dir.path().toLocal8Bit());
    qputenv("ZEB_CAMERA", dir.filePath(QStringLiteral("cap%03d.png")).toLocal8Bit());
    QFile::copy(QString::fromLocal8Bit(qgetenv("QUIBOLET_BIN")) + QStringLiteral("/libZEB.so"),
                dir.filePath(QStringLiteral("libZEB.so")));
    Model m;
    ServeisDispositius d;
    nou_exercici(m, prova::cap_finestra(), d);
    d.webcam().motor_webcam = "zeb";
    const std::string fitxer = dir.filePath(QStringLiteral("quibolet.ini")).toStdString();
    d.instal_lar(std::make_unique<MarcadorColorMorix>(d.webcam(), fitxer));
    d.instal_lar(std::make_unique<SeguidorZEB>());
    QWidget pare;
    EXPECT_EQ(d.marcador_color().obrir_captura(&pare), 0);
    EXPECT_TRUE(pare.findChildren<QWidget*>().isEmpty());
    d.marcador_color().tancar_captura();
    EXPECT_FALSE(d.marcador_color().desar_captura(dir.filePath(QStringLiteral("tmp.bmp")).toStdString()));

    const TrackerHandle h = d.seguidor().ZEBCreate();
    EXPECT_GE(h, 1);
    EXPECT_EQ(d.seguidor().ZEBInitializeWebcam(h, 0, 0, 0), -1);
    d.seguidor().ZEBDestroy(h);

    CaixesEnregistrades caixes;
    Punter punter;
    prova::EntornCalibFals entorn;
    {
        MDLL_CALIB w(m, d, caixes, punter, entorn, fitxer, camins::carpeta_programa());
        EXPECT_EQ(caixes.textos(), std::vector<std::string>{missatge(83)});
        EXPECT_TRUE(w.Command3()->isEnabled());
        w.Command3_Click();
    }
    EXPECT_NE(llegir(QString::fromStdString(fitxer)).find("wc_tipus=zeb"), std::string::npos);
    qunsetenv("ZEB_CAMERA");
    qunsetenv("QUIBOLET_CARPETA");
}

TEST(FinestraCalibDecisions, CornersMoveOutwardByQuarter)
{
    struct Cas {
        int16_t x, y;
        PuntsCalibratge esperat;
    };
    const PuntsCalibratge mig{320, 240, 320, 240, 320, 240, 320, 240};
    const std::vector<Cas> casos = {
        {100, 50, {100, 50, 320, 240, 320, 240, 320, 240}},
        {320, 50, {320, 50, 320, 240, 320, 240, 320, 240}},   // x 320 above the middle: top-left
        {600, 40, {320, 240, 600, 40, 320, 240, 320, 240}},
        {320, 470, {320, 240, 320, 240, 320, 470, 320, 240}}, // x 320 below the middle: bottom-right
        {20, 460, {320, 240, 320, 240, 320, 240, 20, 460}},
        {300, 240, mig},                                      // row 240 moves none
        {0, 100, mig},
        {330, 300, {320, 240, 320, 240, 330, 300, 320, 240}},
    };
    for (const Cas& c : casos) {
        PuntsCalibratge p = mig;
        moure_cantonada(p, c.x, c.y);
        const auto t = [](const PuntsCalibratge& q) {
            return std::vector<int16_t>{q.x1, q.y1, q.x2, q.y2, q.x3, q.y3, q.x4, q.y4};
        };
        EXPECT_EQ(t(p), t(c.esperat)) << c.x << "," << c.y;
    }
    // A corner only moves outward.
    PuntsCalibratge p = mig;
    moure_cantonada(p, 100, 50);
    moure_cantonada(p, 200, 100);
    EXPECT_EQ(p.x1, 100);
    EXPECT_EQ(p.y1, 50);
}

TEST_F(FinestraCalib, TheHiddenCalibrationStoresTheCornersWhenConfirmed)
{
    d.webcam().motor_webcam = "mrx";
    d.marcador_fals().resultat_mrx = 1;
    d.marcador_fals().fotograma = QImage(640, 480, QImage::Format_RGB888);
    d.marcador_fals().fotograma.fill(Qt::gray);
    auto w = obrir();
    w->calibrar()->setChecked(true);
    w->calibrar_Click();
    EXPECT_EQ(w->mode_calib(), "calibrar");
    EXPECT_FALSE(w->chkToggleAlarm()->isEnabled());
    EXPECT_FALSE(w->captura_oberta());
    EXPECT_FALSE(w->Image1()->isHidden());
    for (const QPoint p : {QPoint(100, 50), QPoint(600, 40), QPoint(610, 470), QPoint(20, 460), QPoint(300, 240)})
        w->Picture1_MouseDown(static_cast<int16_t>(p.x()), static_cast<int16_t>(p.y()));
    EXPECT_EQ(w->ppunt(0)->pos(), QPoint(100, 50));
    EXPECT_EQ(w->ppunt(2)->pos(), QPoint(610, 470));
    EXPECT_FALSE(w->ppunt(3)->isHidden());

    w->calibrar_Click();
    EXPECT_EQ(caixes.textos(), std::vector<std::string>{missatge(74)});
    EXPECT_EQ(w->mode_calib(), "");
    EXPECT_TRUE(w->chkToggleAlarm()->isEnabled());
    const std::string fitxer = fitxer_ajustos;
    EXPECT_EQ(ini::llegir(fitxer, "WEBCAM", "x1"), "100");
    EXPECT_EQ(ini::llegir(fitxer, "WEBCAM", "y2"), "40");
    EXPECT_EQ(ini::llegir(fitxer, "WEBCAM", "x3"), "610");
    EXPECT_EQ(ini::llegir(fitxer, "WEBCAM", "y4"), "460");
    EXPECT_FALSE(ini::llegir(fitxer, "WEBCAM", "data").empty());

    // No camera: message 72 and the button released.
    caixes.mostrades.clear();
    d.marcador_fals().resultat_captura = 0;
    w->calibrar()->setChecked(true);
    w->calibrar_Click();
    EXPECT_EQ(caixes.textos(), std::vector<std::string>{missatge(72)});
    EXPECT_FALSE(w->calibrar()->isChecked());
    EXPECT_EQ(w->mode_calib(), "");
}

// The window's 24 keyed captions exist in the three languages, and the Catalan one is the window's own caption.
TEST_F(FinestraCalib, TwentyFourKeyedCaptions)
{
    const std::string abans = idioma();
    idioma() = idioma_catala;
    auto w = obrir();
    idioma() = abans;
    const std::vector<std::pair<const char*, int>> claus = {
        {"amaga_fons", -1}, {"calibrar", -1},      {"Check0", -1},       {"chkToggleAlarm", -1},
        {"Command3", -1},   {"F_Color", -1},       {"f_moviment", -1},   {"Label1", 0},
        {"Label2", -1},     {"Label3", -1},        {"Label4", -1},       {"Label5", -1},
        {"M_color_gris", 0}, {"M_color_gris", 1},  {"M_color_gris", 2},  {"M_webc", 0},
        {"M_webc", 1},      {"mides_defecte", -1}, {"morix_engega", -1}, {"T_webcam", 0},
        {"T_webcam", 1},    {"webcam", -1},        {"WEBCAM_INV_H", -1}, {"WEBCAM_INV_V", -1}};
    ASSERT_EQ(claus.size(), 24u);
    for (const auto& [control, index] : claus) {
        const std::string clau = clau_control("MDLL_CALIB", control, index);
        EXPECT_FALSE(textos_catala(clau).empty()) << clau;
        EXPECT_FALSE(textos_espanyol(clau).empty()) << clau;
        EXPECT_FALSE(textos_galego(clau).empty()) << clau;
        const QString nom = index < 0 ? QString::fromLatin1(control)
                                      : QStringLiteral("%1_%2").arg(QString::fromLatin1(control)).arg(index);
        QObject* o = w->findChild<QObject*>(nom);
        ASSERT_NE(o, nullptr) << clau;
        EXPECT_EQ(formularis::caption(o).value_or(QString()), cp1252::a_qstring(textos_catala(clau))) << clau;
    }
}
