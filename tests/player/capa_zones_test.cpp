// The zones' texts and pictures of a run as the screen shows them: the run's layout on the real main window
// (offscreen), grabbed, against the same zones drawn the plain way, by a label per zone text and per zone picture
// placed and styled by the same steps; at the run's start, painted again, and after the screen is prepared again
// with and without a change. Pixel for pixel, for texts at every place, wrapped, overlapping, in the exercise's
// font and in the default one, and for pictures fitted, stretched, reduced, over texts and partly off the screen.
#include "player/form1_prova.h"

#include "core/llistes.h"
#include "dialogs/text_zona.h"
#include "platform/imatges.h"
#include "player/capa_zones.h"
#include "player/escenari.h"

#include <QLabel>
#include <QPainter>

#include <memory>

namespace {

struct ZonaCas {
    QRect rect; // design pixels (the design screen is the window's size)
    std::string text;
    QColor imatge{};       // invalid: no picture
    std::string opcions{}; // the picture entry's options
    QSize mida_imatge{40, 20};
};

struct Cas {
    const char* nom;
    std::string lletra;
    int16_t mida = 0, negreta = 0, cursiva = 0;
    int32_t color_text = 0, color_fons = 0; // Windows colours (0x00BBGGRR)
    std::vector<ZonaCas> zones;
};

void PrintTo(const Cas& c, std::ostream* os) { *os << c.nom; }

class EtiquetesPla : public EtiquetesZona {
public:
    QLabel* e_zona(int16_t n) override { return n >= 1 && n < static_cast<int>(e.size()) ? e[n] : nullptr; }
    std::vector<QLabel*> e{nullptr};
};

class CapaZonesPantalla : public Form1Prova, public ::testing::WithParamInterface<Cas> {};

TEST_P(CapaZonesPantalla, ComLesEtiquetesDUnaZonaCadascuna)
{
    const Cas& cas = GetParam();
    Form1& w = jugador();
    m.color_fons = cas.color_fons;
    m.lletra_exercici.nom = cas.lletra;
    m.lletra_exercici.mida = cas.mida;
    m.lletra_exercici.negreta = cas.negreta;
    m.lletra_exercici.cursiva = cas.cursiva;
    m.lletra_exercici.color = cas.color_text;
    const QSize mida = w.controls().llenc->size();
    m.zones.assign(cas.zones.size() + 1, Zona{});
    m.zones[0].dreta = mida.width();
    m.zones[0].baix = mida.height();
    for (size_t i = 0; i < cas.zones.size(); ++i) {
        const ZonaCas& z = cas.zones[i];
        Zona& d = m.zones[i + 1];
        d.esquerra = z.rect.left();
        d.dalt = z.rect.top();
        d.dreta = z.rect.left() + z.rect.width();
        d.baix = z.rect.top() + z.rect.height();
        d.text = z.text;
        if (z.imatge.isValid()) {
            QImage im(z.mida_imatge, QImage::Format_RGB32);
            im.fill(z.imatge);
            // A mark in a corner shows how the picture was stretched.
            QPainter(&im).fillRect(0, 0, z.mida_imatge.width() / 3, z.mida_imatge.height() / 3, Qt::white);
            const QString fitxer = cami(("z" + std::to_string(i + 1) + ".png").c_str());
            ASSERT_TRUE(im.save(fitxer));
            d.imatge = cp1252::de_qstring(fitxer) + z.opcions;
        }
    }
    amb_estimul();
    w.execucio().engegar_exercici();
    QCoreApplication::processEvents();
    const ControlsForm1& c = w.controls();
    ASSERT_TRUE(c.textos_zona && c.imatges_zona);
    ASSERT_EQ(c.textos_zona->nombre(), static_cast<int>(cas.zones.size()));

    // The plain way: a label per zone text, made from the text template, sized to its text, placed and styled
    // by the zone-text step; a label per zone picture stretching it over the place the run gave it.
    auto esperat = [&] {
        QWidget pla;
        pla.setFixedSize(c.llenc->size());
        pla.setAutoFillBackground(true);
        QPalette p = pla.palette();
        p.setColor(QPalette::Window, c.llenc->palette().color(QPalette::Window));
        pla.setPalette(p);
        auto* textos = new QWidget(&pla);
        textos->setGeometry(pla.rect());
        auto* imatges = new QWidget(&pla);
        imatges->setGeometry(pla.rect());
        EtiquetesPla etiquetes;
        const auto& zp = estat_execucio().zones_pantalla;
        for (size_t i = 1; i <= cas.zones.size(); ++i) {
            auto* e = new QLabel(textos);
            e->setFont(c.e_zona0->font());
            e->setPalette(c.e_zona0->palette());
            e->setAlignment(c.e_zona0->alignment());
            e->setWordWrap(c.e_zona0->wordWrap());
            e->adjustSize();
            etiquetes.e.push_back(e);
            situar_text_zona(m, etiquetes, static_cast<int16_t>(i), zp[i], w);
            if (!m.zones[i].imatge.empty()) {
                auto* l = new QLabel(imatges);
                l->setScaledContents(true);
                l->setPixmap(QPixmap::fromImage(imatges::carregar(part_fitxer(m.zones[i].imatge, 0))));
                l->setGeometry(zp[i].esquerra, zp[i].dalt, zp[i].dreta - zp[i].esquerra, zp[i].baix - zp[i].dalt);
            }
        }
        return pla.grab().toImage().convertToFormat(QImage::Format_RGB32);
    };

    // Only the zones are compared: the canvas's other controls are put away.
    for (QWidget* fill : c.llenc->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (fill != c.textos_zona && fill != c.imatges_zona)
            fill->hide();
    auto comparar = [&](const char* quan) {
        const QImage vist = c.llenc->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage esperada = esperat();
        ASSERT_EQ(vist.size(), esperada.size());
        int diferents = 0;
        for (int y = 0; y < vist.height(); ++y)
            for (int x = 0; x < vist.width(); ++x)
                diferents += vist.pixel(x, y) != esperada.pixel(x, y);
        // Something was drawn at all: the zones are not the bare background.
        int dibuixats = 0;
        const QRgb fons = c.llenc->palette().color(QPalette::Window).rgb();
        for (int y = 0; y < vist.height(); ++y)
            for (int x = 0; x < vist.width(); ++x)
                dibuixats += vist.pixel(x, y) != fons;
        if (diferents != 0) {
            vist.save(cami("vist.png"));
            esperada.save(cami("esperat.png"));
        }
        EXPECT_EQ(diferents, 0) << quan << ": see " << cami("vist.png").toStdString();
        EXPECT_GT(dibuixats, 100) << quan;
    };
    comparar("at the run's start");
    // Painted again once the program was idle (the layer then paints from what it kept), and after the screen
    // is prepared again for a stimulus, with nothing changed.
    QCoreApplication::processEvents();
    comparar("painted again");
    ASSERT_TRUE(w.escenari().pantalla().pantalla_prepara());
    QCoreApplication::processEvents();
    comparar("prepared again");
    // A preparation after the exercise's font, colours and a zone's text changed shows them.
    m.lletra_exercici.mida = static_cast<int16_t>(cas.mida > 0 ? cas.mida + 4 : 20);
    m.lletra_exercici.color = 0x00FF00;
    m.color_fons = 0x404040;
    m.zones[1].text = "CENTRAT_Canviat";
    ASSERT_TRUE(w.escenari().pantalla().pantalla_prepara());
    QCoreApplication::processEvents();
    comparar("prepared after a change");
}

const std::string capcalera = "CAP\xC7" "ALERA_";

INSTANTIATE_TEST_SUITE_P(
    Zones, CapaZonesPantalla,
    ::testing::Values(
        Cas{"textos", "DejaVu Sans", 16, 1, 0, 0x0000FF, 0xFF0000,
            {{{20, 20, 200, 120}, "Dalt"},
             {{240, 20, 200, 120}, capcalera + "Cap"},
             {{460, 20, 200, 120}, "CENTRAT_Al mig"},
             {{680, 20, 200, 120}, "PEU_Al peu"},
             {{20, 200, 90, 300}, "Un text prou llarg, que no cap: es parteix en linies."},
             {{240, 200, 200, 120}, ""},
             {{460, 200, 200, 120}, "CENTRAT_Sota"},
             {{480, 230, 200, 120}, "CENTRAT_Damunt"}}},
        Cas{"lletra per defecte", "", 0, 0, 1, 0x00FFFF, 0x000000,
            {{{20, 20, 300, 100}, "Cursiva"},
             {{340, 20, 300, 100}, "XYZ_mot desconegut"},
             {{20, 150, 300, 100}, "PEU_Peu"},
             {{340, 150, 300, 100}, "Amb\ttabulador"}}},
        Cas{"imatges", "DejaVu Serif", 12, 0, 0, 0xFFFFFF, 0x008000,
            {{{20, 20, 200, 100}, "CENTRAT_Sota la imatge", QColor(Qt::red)},
             {{240, 20, 200, 100}, "Estirada", QColor(Qt::blue), ":P100"},
             {{460, 20, 200, 200}, "Reduida", QColor(Qt::magenta), ":P050", QSize(60, 90)},
             {{100, 60, 200, 120}, "PEU_Damunt", QColor(Qt::cyan), "", QSize(30, 30)},
             {{20, 300, 5, 3}, "Petita", QColor(Qt::yellow)},
             // Stretched over a rectangle partly off the screen, made whole as the label does.
             {{-60, 420, 260, 150}, "Vora", QColor(Qt::darkGreen), "", QSize(50, 30)}}}),
    [](const ::testing::TestParamInfo<Cas>& i) {
        std::string n = i.param.nom;
        for (char& ch : n)
            if (ch == ' ')
                ch = '_';
        return n;
    });

} // namespace
