// The expected-action dialog on real offscreen widgets: loading the edited item, storing through the controls,
// restoring it on "Cancel·lar", Esc and the window close, the brace checks of "Acceptar", the kind buttons' layout,
// and the keyboard frame's key list in the three languages.
#include "core/codis.h"
#include "core/llistes.h"
#include "core/model.h"
#include "core/textos/textos.h"
#include "devices/serveis_dispositius.h"
#include "dialogs/accions.h"
#include "platform/caixes.h"
#include "platform/finestres.h"
#include "platform/mesura_pantalla.h"
#include "platform/obridors.h"
#include "platform/teclat.h"
#include "support/caixes_enregistrades.h"
#include "support/modal.h"
#include "text/cp1252.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

namespace {

const std::string espanyol = "espa\xF1ol";

std::string u(const char* utf8) { return cp1252::de_utf8(utf8); }
std::string b(const QString& s) { return cp1252::de_qstring(s); }

std::vector<std::string> entrades(const QListWidget* l)
{
    std::vector<std::string> v;
    for (int i = 0; i < l->count(); ++i)
        v.push_back(b(l->item(i)->text()));
    return v;
}

// An exercise with a few zones (zone 2 an empty slot) and an item with something of every kind.
class Accions : public ::testing::Test {
protected:
    void SetUp() override
    {
        anterior_ = idioma();
        idioma() = idioma_catala;
        m.zones.resize(6);
        zona(1, 10, 10, 100, 100);
        zona(3, 200, 50, 400, 300);
        zona(4, 0, 400, 300, 700);
        zona(5, 500, 500, 900, 700);
    }
    void TearDown() override
    {
        if (w)
            delete w.data();
        idioma() = anterior_;
    }
    void zona(int k, int32_t e, int32_t d, int32_t r, int32_t b)
    {
        Zona& z = m.zones[static_cast<size_t>(k)];
        z.esquerra = e;
        z.dalt = d;
        z.dreta = r;
        z.baix = b;
    }
    ACCIONS* obrir()
    {
        w = new ACCIONS(m, d, caixes);
        w->show();
        return w;
    }
    // The dialog went: closed and destroyed.
    bool tancat()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w.isNull();
    }
    ItemExercici& it() { return m.items_edicio[0]; }

    Model m;
    ServeisDispositius d;
    CaixesEnregistrades caixes;
    QPointer<ACCIONS> w;

private:
    std::string anterior_;
};

} // namespace

TEST(AccionsDecisions, ZoneGroupsAndEntries)
{
    struct Cas {
        char lletra;
        int n;
        const char* grup;
    } casos[] = {{'H', 5, "H05"}, {'W', 12, "W0C"}, {'N', 255, "NFF"}, {'H', 256, "H00"}, {'W', 266, "W0A"}};
    for (const auto& c : casos)
        EXPECT_EQ(grup_zona(c.lletra, c.n), c.grup) << c.n;
    EXPECT_EQ(entrada_numerada("Zona ", 5), "Zona 005");
    EXPECT_EQ(numero_entrada("Web Zona 012", "Web Zona "), 12);
    EXPECT_EQ(numero_entrada("Zona_Escaneig 007", "Zona "), 0);
    EXPECT_EQ(numeros_grups("H05W0CNFF"), (std::vector<int>{5, 12, 255}));
    EXPECT_EQ(treure_grup("H01H05H0A", "H05"), "H01H0A");
    EXPECT_EQ(treure_grup("H01", "H05"), "H01");
}

TEST(AccionsDecisions, TokenInsertionAtTheCursor)
{
    struct Cas {
        const char* text;
        int cursor, seleccio;
        const char* esperat;
        int cursor_esperat;
    } casos[] = {
        {"{A}{B}", 0, 0, "{A}{B}{T}", 9},   // a cursor at 0 goes to the end first
        {"{A}{B}", 3, 0, "{A}{T}{B}", 6},   // at the cursor
        {"{A}{B}", 3, 3, "{A}{T}", 6},      // the selection is replaced
        {"", 0, 0, "{T}", 3},
        {"{A}", 99, 5, "{A}{T}", 6},        // out-of-range positions stay inside the text
    };
    for (const auto& c : casos) {
        const InsercioSerie r = inserir_token(c.text, c.cursor, c.seleccio, "{T}");
        EXPECT_EQ(r.text, c.esperat) << c.text << " " << c.cursor;
        EXPECT_EQ(r.cursor, c.cursor_esperat) << c.text << " " << c.cursor;
    }
}

TEST(AccionsDecisions, SeriesElementsAreWrittenBackAsTheyWereTyped)
{
    // Runs of typed characters come back unbraced, names in braces: a rebuild reads back as it was written.
    for (const char* serie : {"{F1}ab{Zona 005}", "xy", "{A}{B}{C}", "a{ENTER}b", "{Soroll entre 10 60 }"}) {
        const std::string interna = convertir_claus(serie, 0);
        EXPECT_EQ(escriure_serie(elements_serie(interna)), serie) << serie;
    }
    EXPECT_EQ(finals_elements("{F1}ab{Zona 005}"), (std::vector<int>{4, 6, 16}));
    EXPECT_EQ(finals_elements(""), std::vector<int>{});
}

TEST(AccionsDecisions, UtteranceLengthAndLevelBoxes)
{
    const struct {
        const char* text;
        int16_t decimes;
    } decimes[] = {{"7.5", 8}, {"6.5", 6}, {"abc", 0}, {"", 0}, {" 12", 12}, {"99999", 32767}, {"-99999", -32768}};
    for (const auto& c : decimes)
        EXPECT_EQ(decimes_de_text(c.text), c.decimes) << c.text;
    const struct {
        const char* text;
        const char* limitat;
    } nivells[] = {{"300", "128"}, {"0.5", "0"}, {"60", "60"}, {"", "0"}, {"x", "0"}, {"128", "128"}, {"1", "1"}};
    for (const auto& c : nivells)
        EXPECT_EQ(limitar_nivell(c.text), c.limitat) << c.text;
}

TEST_F(Accions, LoadsTheItemAndShowsOnlyTheKindChooser)
{
    it().opcions_teclat[0] = 1;
    it().opcions_teclat[1] = 1;
    it().opcions_teclat[3] = 1;
    it().opcions_teclat[6] = 1;
    it().llista_codis = "{F1}ab";
    it().opcions_joystick[2] = 1;
    it().opcions_webcam[1] = 1;
    it().opcions_ratoli[1] = 1;
    it().zones_ratoli = "H03H01";
    it().zones_webcam = "W05";
    it().zones_escaneig = "N04";
    it().veus[3] = 1;
    it().veus[15] = 1;
    it().nivell_so = {1, 10, 60};
    m.decimes_reconeixement = 7;
    m.llista_sons = "A,I";
    const ItemExercici abans = it();
    obrir();
    for (int i = 0; i <= 9; ++i)
        EXPECT_EQ(w->Frame1(i)->isVisible(), i == 5) << i;
    EXPECT_EQ(w->copia_item(), abans);
    EXPECT_EQ(entrades(w->tecles()), (std::vector<std::string>{"{ENTER}", "{F1}", "ab", "{Cur.Amunt}"}));
    EXPECT_TRUE(w->teclat(0)->isChecked());
    EXPECT_TRUE(w->jostick(2)->isChecked());
    EXPECT_TRUE(w->web(1)->isChecked());
    EXPECT_TRUE(w->ratoli(1)->isChecked());
    EXPECT_EQ(entrades(w->Llista_zones(0)), (std::vector<std::string>{"Zona 001", "Zona 003"}));
    EXPECT_EQ(entrades(w->Llista_zones(6)), (std::vector<std::string>{"Web Zona 005"}));
    EXPECT_EQ(entrades(w->Llista_zones(7)), (std::vector<std::string>{"Zona_Escaneig 004"}));
    // Sound slots 1..15 are listed, slot 15 included.
    EXPECT_EQ(entrades(w->llista_veu()), (std::vector<std::string>{"Veu 03", "Veu 15"}));
    EXPECT_TRUE(w->niv_so()->isChecked());
    EXPECT_EQ(b(w->nivell_so(0)->text()), " 10");
    EXPECT_EQ(b(w->nivell_so(1)->text()), " 60");
    EXPECT_EQ(b(w->decimes()->text()), "7");
    EXPECT_EQ(b(w->sons()->text()), "A,I");
    // Choosers: "Tria ..." then the non-empty zones; the sounds 1..15.
    EXPECT_EQ(w->tria_zones(0)->count(), 5);
    EXPECT_EQ(b(w->tria_zones(0)->itemText(2)), "Zona 003");
    EXPECT_EQ(b(w->tria_zones(6)->itemText(1)), "Web Zona 001");
    EXPECT_EQ(b(w->veu1()->itemText(0)), "Tria ...");
    EXPECT_EQ(b(w->veu1()->itemText(15)), "Veu 15");
    EXPECT_EQ(w->punters_nansa, (std::array<int16_t, 10>{8, 7, 6, 9, 8, 7, 6, 9, 5, 1}));
    EXPECT_EQ(w->marc_zona, (std::array<int32_t, 4>{64, 64, 217, 145}));
    EXPECT_EQ(w->ultima_zona_usada, -1); // until the zone editor computes it
    EXPECT_EQ(RegistreFinestres::actual().esta_carregada(w), true);
}

TEST_F(Accions, CancelEscAndTheWindowCloseRestoreTheItem)
{
    it().opcions_teclat[0] = 1;
    it().llista_codis = "{F2}";
    it().opcions_teclat[3] = 1;
    it().serie = "{A}{B}";
    it().opcions_teclat[10] = 1;
    it().zones_ratoli = "H01";
    it().opcions_ratoli[3] = 1;
    it().estimuls = "1\xBB" "a.wav";
    it().temps_be = 2.5f;
    const ItemExercici abans = it();
    for (int manera = 0; manera < 3; ++manera) {
        it() = abans;
        obrir();
        w->Canc_Click(1 + 1); // the keyboard
        w->teclat(4)->setChecked(true);
        w->Command1_Click(30);
        w->ratoli(0)->setChecked(true);
        w->joy_Click(0);
        w->tria_zones(0)->setCurrentIndex(3);
        w->tria_zones_Click(0);
        w->Paraula()->setText(QStringLiteral("{C}"));
        w->decimes()->setText(QStringLiteral("7.5"));
        ASSERT_NE(it(), abans);
        if (manera == 0)
            w->Canc_Click(0);
        else if (manera == 1)
            QTest::keyClick(w, Qt::Key_Escape);
        else
            w->close();
        EXPECT_TRUE(tancat()) << manera;
        EXPECT_EQ(it(), abans) << manera;
        // The utterance length is exercise-wide and stored at every closing.
        EXPECT_EQ(m.decimes_reconeixement, 8) << manera;
    }
}

TEST_F(Accions, AcceptChecksTheKeyListFirstThenTheSeries)
{
    const struct {
        const char* llista;
        const char* serie;
        int missatge; // 0: closes
    } casos[] = {{"", "", 0}, {"", "}{", 50}, {"{a", "}", 49}, {"", "{F1}ab", 0}};
    for (const auto& c : casos) {
        it() = {};
        caixes.mostrades.clear();
        obrir();
        w->llista_tecles()->setText(QString::fromLatin1(c.llista));
        w->Paraula()->setText(QString::fromLatin1(c.serie));
        w->Canc_Click(1);
        if (c.missatge == 0) {
            EXPECT_TRUE(tancat()) << c.serie;
            EXPECT_TRUE(caixes.mostrades.empty());
            EXPECT_EQ(it().serie, c.serie);
        } else {
            EXPECT_FALSE(tancat()) << c.serie;
            ASSERT_EQ(caixes.mostrades.size(), 1u);
            EXPECT_EQ(caixes.mostrades[0].text, missatge(c.missatge));
            EXPECT_EQ(caixes.mostrades[0].botons, Caixes::Botons::ok);
            delete w.data();
        }
    }
    EXPECT_NE(missatge(49).find("LLISTA"), std::string::npos);
    EXPECT_NE(missatge(50).find("SERIE"), std::string::npos);
}

TEST_F(Accions, KindButtonsSwitchTheFrameAndLayTheWindowOut)
{
    obrir();
    w->Canc_Click(2);
    EXPECT_EQ(b(w->windowTitle()), u("Accions de  Teclat"));
    for (int i = 0; i <= 8; ++i)
        EXPECT_EQ(w->Frame1(i)->isVisible(), i == 1) << i;
    const double tw = twips_per_pixel(*w);
    EXPECT_EQ(w->width(), static_cast<int>(std::lround(6885 / tw)));
    EXPECT_EQ(w->teclat(10)->y(), w->Frame1(1)->height() + 5);
    EXPECT_EQ(w->ICO_SER(1)->y(), w->teclat(10)->y() + w->teclat(10)->height() + 5);
    EXPECT_EQ(w->Paraula()->y(), w->ICO_SER(1)->y() + w->ICO_SER(1)->height() + 10);
    EXPECT_EQ(w->Canc(1)->y(), w->Paraula()->y() + w->Paraula()->height() + 10);
    EXPECT_EQ(w->Canc(0)->y(), w->Canc(1)->y());
    EXPECT_EQ(w->Canc(0)->x(), w->width() / 3 - w->Canc(0)->width() / 2);
    EXPECT_EQ(w->Canc(1)->x(), w->width() * 2 / 3 - w->Canc(1)->width() / 2);
    EXPECT_EQ(w->height(), w->Canc(1)->y() + w->Canc(0)->height() + 10);
    EXPECT_EQ(w->focusWidget(), w->llista_tecles());

    const struct {
        int boto;
        int marc;
        const char* titol;
    } casos[] = {{3, 0, "Accions de  Ratolí"}, {4, 2, "Accions de  Joystick"}, {5, 3, "Accions de  Veu"},
                 {6, 6, "Accions de  WEB"},    {7, 7, "Accions de  Escaneig"}, {8, 8, "Accions de  RFID "}};
    for (const auto& c : casos) {
        w->Canc_Click(c.boto);
        EXPECT_EQ(b(w->windowTitle()), u(c.titol));
        for (int i = 0; i <= 8; ++i)
            EXPECT_EQ(w->Frame1(i)->isVisible(), i == c.marc) << c.boto << " " << i;
        EXPECT_EQ(w->width(), w->Frame1(c.marc)->width());
    }
    EXPECT_FALSE(w->Canc(9)->isEnabled());
}

TEST_F(Accions, KeyButtonsAndTypedKeys)
{
    obrir();
    w->Canc_Click(2);
    // {F1} twice: one entry, one token.
    w->Command1_Click(30);
    w->Command1_Click(30);
    EXPECT_EQ(entrades(w->tecles()), std::vector<std::string>{"{F1}"});
    EXPECT_EQ(it().llista_codis, "{F1}");
    EXPECT_EQ(it().opcions_teclat[3], 1);
    // The up arrow is a flag: its hidden box, its entry, and nothing in the key list.
    w->Command1_Click(18);
    EXPECT_EQ(it().opcions_teclat[6], 1);
    EXPECT_TRUE(w->teclat(6)->isChecked());
    EXPECT_GE(w->teclat(6)->x(), w->Frame1(1)->width()); // beyond the frame's edge: never seen
    EXPECT_EQ(it().llista_codis, "{F1}");
    // ENTER outside the series: flag 1.
    w->Command1_Click(23);
    EXPECT_EQ(it().opcions_teclat[1], 1);
    // Typed letters and Enter in the box.
    QTest::keyClicks(w->llista_tecles(), QStringLiteral("ab"));
    EXPECT_TRUE(w->ok_text()->isEnabled());
    QTest::keyClick(w->llista_tecles(), Qt::Key_Return);
    EXPECT_EQ(it().llista_codis, "{F1}ab");
    EXPECT_TRUE(w->llista_tecles()->text().isEmpty());
    EXPECT_FALSE(w->ok_text()->isEnabled());
    // Enter in the empty box does nothing.
    QTest::keyClick(w->llista_tecles(), Qt::Key_Return);
    EXPECT_EQ(entrades(w->tecles()), (std::vector<std::string>{"{F1}", "{Cur.Amunt}", "{ENTER}", "ab"}));
    w->Canc_Click(1);
    ASSERT_TRUE(tancat());

    // Opened again: ENTER, the key list's tokens, then the arrows.
    obrir();
    EXPECT_EQ(entrades(w->tecles()), (std::vector<std::string>{"{ENTER}", "{F1}", "ab", "{Cur.Amunt}"}));
    delete w.data();
}

TEST_F(Accions, DeletingKeyListEntries)
{
    struct Cas {
        const char* nom;
        std::vector<int> botons; // key buttons pressed
        int seleccio;            // entry selected before Delete (-1: none)
        std::vector<std::string> queden;
        const char* llista_codis;
        int16_t flag3;
        int seleccio_despres;
    } casos[] = {
        {"no selection", {30, 4}, -1, {"{F1}", "{F2}"}, "{F1}{F2}", 1, -1},
        {"entry 0", {30, 4}, 0, {"{F2}"}, "{F2}", 1, -1},
        {"the only plain token", {30}, 0, {}, "", 0, -1},
        {"a plain token with an arrow kept", {18, 30}, 1, {"{Cur.Amunt}"}, "{Cur.Amunt}", 1, 0},
    };
    for (const auto& c : casos) {
        it() = {};
        obrir();
        for (int k : c.botons)
            w->Command1_Click(k);
        w->tecles()->setCurrentRow(-1);
        w->tecles()->clearSelection();
        if (c.seleccio >= 0)
            w->tecles()->setCurrentRow(c.seleccio);
        QTest::keyClick(w->tecles(), Qt::Key_Delete);
        EXPECT_EQ(entrades(w->tecles()), c.queden) << c.nom;
        EXPECT_EQ(it().llista_codis, c.llista_codis) << c.nom;
        EXPECT_EQ(it().opcions_teclat[3], c.flag3) << c.nom;
        EXPECT_EQ(w->tecles()->currentRow(), c.seleccio_despres) << c.nom;
        if (c.seleccio == 1) { // the arrow's flag is kept
            EXPECT_EQ(it().opcions_teclat[6], 1);
        }
        delete w.data();
    }
}

TEST_F(Accions, KeysInEachLanguage)
{
    const struct {
        const std::string* llengua;
        const char* espai;
        const char* amunt;
        const char* inici;
    } casos[] = {{&idioma_catala, "{ESPAI}", "{Cur.Amunt}", "{INICI}"},
                 {&espanyol, "{ESPACIO}", "{Cur.Arriba}", "{INICIO}"},
                 {&idioma_galego, "{ESPAZO}", "{Cur.Arriba}", "{INICIO}"}};
    for (const auto& c : casos) {
        idioma() = *c.llengua;
        it() = {};
        obrir();
        w->Command1_Click(36);
        w->Command1_Click(18);
        w->Command1_Click(2);
        EXPECT_EQ(it().opcions_teclat[2], 1) << *c.llengua;
        EXPECT_EQ(it().opcions_teclat[6], 1) << *c.llengua;
        EXPECT_EQ(entrades(w->tecles()), (std::vector<std::string>{c.espai, c.amunt, c.inici})) << *c.llengua;
        EXPECT_EQ(it().llista_codis, c.inici);
        // The key list converts to codes and back to the same codes.
        const auto codis = convertir_accions(it().llista_codis, 0);
        ASSERT_TRUE(codis);
        EXPECT_EQ(codis->size(), 3u);
        EXPECT_NE(*codis, "H00");
        EXPECT_EQ(convertir_accions(*convertir_accions(*codis, 1), 0), codis);
        // The captions are translated too.
        EXPECT_EQ(b(w->Canc(0)->text()), traduir(clau_control("ACCIONS", "Canc", 0)));
        delete w.data();
    }
}

TEST_F(Accions, EveryKeyButtonTokenConvertsInEachLanguage)
{
    for (const std::string* llengua : {&idioma_catala, &espanyol, &idioma_galego}) {
        idioma() = *llengua;
        it() = {};
        obrir();
        w->teclat(10)->setChecked(true);
        for (int k = 0; k <= 36; ++k) {
            w->Paraula()->setText(QString());
            w->teclat(10)->setChecked(true);
            w->Command1_Click(k);
            const std::string token = it().serie;
            const auto codi = convertir_accions(token, 0);
            ASSERT_TRUE(codi) << token;
            EXPECT_EQ(codi->size(), 3u) << token;
            EXPECT_NE(*codi, "H00") << *llengua << " " << k << " " << token;
            const auto text = convertir_accions(*codi, 1);
            ASSERT_TRUE(text);
            EXPECT_EQ(convertir_accions(*text, 0), codi) << token << " -> " << *text;
        }
        // In series mode the keys leave the key list and its flags alone.
        EXPECT_EQ(w->tecles()->count(), 0);
        EXPECT_EQ(it().llista_codis, "");
        for (int i = 0; i <= 9; ++i)
            EXPECT_EQ(it().opcions_teclat[static_cast<size_t>(i)], 0) << i;
        delete w.data();
    }
}

TEST(RegistrarAccions, OpensTheDialogByItsDesignNameOnTheOwnersKind)
{
    Model m;
    ServeisDispositius d;
    CaixesEnregistrades caixes;
    ObridorsFinestres obridors;
    registrar_accions(obridors, m, d, caixes);
    EXPECT_TRUE(obridors.registrat("ACCIONS"));
    QWidget editor;
    editor.setGeometry(100, 100, 600, 500);
    editor.setProperty("tipus_accio", 2);
    editor.setProperty("titol_accions", QStringLiteral("Accions de  Joystick"));
    m.items_edicio[0].opcions_joystick[0] = 0;
    QString titol;
    bool marc2 = false;
    en_modal<ACCIONS>([&](ACCIONS* w) {
        titol = w->windowTitle();
        marc2 = w->Frame1(2)->isVisible() && !w->Frame1(5)->isVisible();
        w->joy_Click(0);
        w->Canc_Click(1);
    });
    obridors.obrir("ACCIONS", &editor, true);
    EXPECT_EQ(titol, QStringLiteral("Accions de  Joystick"));
    EXPECT_TRUE(marc2);
    EXPECT_EQ(m.items_edicio[0].opcions_joystick[0], 1);
    EXPECT_EQ(obridors.substitut("ACCIONS"), nullptr);
}
