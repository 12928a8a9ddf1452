// Pictures stretched far beyond the screen, as a file's zone or size option may ask: the real program on a real X
// server, its first item read from the X server, and its peak memory as the kernel keeps it (what the program's
// own measure reports), watched all along: a run over the bound is ended at once, before it takes the machine's
// memory.
#include "core/llistes.h"
#include "core/model.h"
#include "support/apilament_x.h"
#include "support/espera_carrega.h"
#include "support/exercici_targeta.h"
#include "support/memoria_proces.h"
#include "support/pantalla_x.h"
#include "support/processos.h"
#include "support/xvfb.h"
#include "text/cp1252.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace {

const QColor vermell(220, 40, 40), negre(0, 0, 0);
// The picture's quarters, top left, top right, bottom left and bottom right.
const QColor verd(40, 200, 40), blau(40, 40, 220), groc(220, 220, 40), magenta(200, 40, 200);

// The bound on the program's peak memory, in kB: whatever zone or size option a file holds.
constexpr qint64 kLimitMemoria_kb = 1024 * 1024;

class ImatgesGransProces : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            << "Xvfb is installed by scripts/install-deps.sh";
        ASSERT_TRUE(arrel.isValid());
        // No sound server can be reached; the program's boxes are written down.
        ASSERT_TRUE(prova::preparar_carpetes_programa(arrel.path(), entorn));
        ASSERT_TRUE(x.engegar(entorn));
        apilament.emplace(x.display());
        ASSERT_TRUE(apilament->connectat());
        // A picture of four quarters, each of its own colour.
        QImage quadres(200, 200, QImage::Format_RGB32);
        QPainter p(&quadres);
        p.fillRect(0, 0, 100, 100, verd);
        p.fillRect(100, 0, 100, 100, blau);
        p.fillRect(0, 100, 100, 100, groc);
        p.fillRect(100, 100, 100, 100, magenta);
        p.end();
        ASSERT_TRUE(quadres.save(cami("ex/quadres.bmp")));
    }
    void TearDown() override { prova::acabar_programa(q, arrel.path()); }
    QString cami(const char* nom) const { return QDir(arrel.path()).filePath(QString::fromUtf8(nom)); }

    QTemporaryDir arrel;
    QProcessEnvironment entorn;
    XvfbProva x;
    std::optional<prova::ApilamentX> apilament;
    QProcess q;
};

struct Punt {
    int x, y;
    QColor color;
};

// The exercise's one item (its red card in the middle of the black screen, on the 1024 x 768 design screen the X
// screen matches) with a picture of four quarters stretched far beyond the screen, by a zone or by the card's size
// option: the item comes up showing the part of the picture the screen holds where it belongs, and the program's
// peak memory stays under 1 GB all along.
TEST_F(ImatgesGransProces, PrimerItemAmbLaPartQueEsVeuIMemoriaFitada)
{
    constexpr int32_t maxim = std::numeric_limits<int32_t>::max();
    const std::string quadres = cp1252::de_qstring(cami("ex/quadres.bmp"));
    const auto zona = [&](int32_t esquerra, int32_t dalt, int32_t dreta, int32_t baix) {
        return [=](Model& m) {
            m.zones.resize(2);
            m.zones[1].esquerra = esquerra;
            m.zones[1].dalt = dalt;
            m.zones[1].dreta = dreta;
            m.zones[1].baix = baix;
            m.zones[1].imatge = quadres;
        };
    };
    const struct {
        const char* cas;
        std::function<void(Model&)> ajustar;
        std::vector<Punt> punts;
    } casos[] = {
        // Its top left quarter over the whole screen, under the card.
        {"a zone 65536 pixels square at the screen's corner",
         zona(0, 0, 65536, 65536),
         {{512, 384, vermell}, {100, 100, verd}, {1000, 740, verd}, {100, 740, verd}}},
        // Its bottom right quarter, up to the zone's corner at (600, 500).
        {"a zone 65536 pixels square ending on the screen",
         zona(600 - 65536, 500 - 65536, 600, 500),
         {{512, 384, vermell}, {300, 250, magenta}, {590, 490, magenta}, {650, 250, negre}, {300, 560, negre}}},
        // As wide and high as the coordinates a screen can take, from (300, 200): its top left quarter.
        {"a zone at the largest size a screen takes",
         zona(300, 200, maxim, maxim),
         {{512, 384, vermell}, {320, 220, verd}, {1000, 740, verd}, {250, 400, negre}, {700, 150, negre}}},
        // The card itself fifty times the screen's height, its centre on the screen's: the quarters meet there.
        {"a stimulus picture sized :P5000",
         [&](Model& m) { m.items[1].estimuls = "1" + std::string(1, separador_element) + quadres + ":P5000"; },
         {{312, 184, verd}, {712, 184, blau}, {312, 584, groc}, {712, 584, magenta}}},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cas);
        const QString fitxer = cami("ex/gran") + QString::number(++n) + QStringLiteral(".qbl");
        ASSERT_NO_FATAL_FAILURE(prova::escriure_exercici(fitxer, "CENTRAT_Be", c.ajustar));
        ASSERT_TRUE(prova::engegar_programa(q, entorn, {fitxer}, cami("ex"))) << q.errorString().toStdString();
        const qint64 pid = q.processId();
        qint64 maxima_kb = 0;
        std::vector<QColor> vistos;
        const auto es_veu = [&] {
            vistos.clear();
            for (const Punt& p : c.punts)
                vistos.push_back(apilament->color(p.x, p.y));
            for (size_t i = 0; i < vistos.size(); ++i)
                if (!prop(vistos[i], c.punts[i].color))
                    return false;
            return true;
        };
        bool vist = false;
        (void)QTest::qWaitFor(
            [&] {
                maxima_kb = std::max(maxima_kb, prova::memoria_maxima_kb(pid));
                if (q.state() != QProcess::Running || maxima_kb >= kLimitMemoria_kb)
                    return true;
                vist = es_veu();
                return vist;
            },
            prova::espera_ms(30000));
        maxima_kb = std::max(maxima_kb, prova::memoria_maxima_kb(pid));
        const bool viu = q.state() == QProcess::Running;
        prova::acabar_programa(q, arrel.path(), *apilament);
        EXPECT_TRUE(viu) << "the program ended: exit code " << q.exitCode();
        qInfo("%s: the program's peak memory %lld kB", c.cas, maxima_kb);
        EXPECT_LT(maxima_kb, kLimitMemoria_kb) << "the program's peak memory, in kB";
        EXPECT_GT(maxima_kb, 0) << "the program's peak memory could not be read";
        EXPECT_TRUE(vist) << "the first item never showed as it should";
        for (size_t i = 0; !vist && i < vistos.size(); ++i)
            ADD_FAILURE() << "at (" << c.punts[i].x << ", " << c.punts[i].y << "): " << vistos[i].name().toStdString()
                          << ", expected " << c.punts[i].color.name().toStdString();
    }
}

} // namespace
