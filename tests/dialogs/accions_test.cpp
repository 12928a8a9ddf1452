// The expected-action dialog on real offscreen widgets: loading the edited item, storing through the controls,
// restoring it on "Cancel·lar", Esc and the window close, the brace checks of "Acceptar", the kind buttons' layout,
// and the keyboard frame's key list in the three languages.
#include "core/codis.h"
#include "core/llistes.h"
#include "core/model.h"
#include "core/textos/textos.h"
#include "devices/serveis_dispositius.h"
#include "dialogs/accions.h"
#include "dialogs/accions_sons.h"
#include "dialogs/accions_joystick.h"
#include "dialogs/accions_zones.h"
#include "dialogs/accions_serie.h"
#include "dialogs/accions_teclat.h"
#include "platform/caixes.h"
#include "platform/finestres.h"
#include "platform/mesura_pantalla.h"
#include "platform/obridors.h"
#include "platform/teclat.h"
#include "platform/punter.h"
#include "support/caixes_enregistrades.h"
#include "support/cap_servei.h"
#include "support/dispositius_fals.h"
#include "support/finestra_exercici_gravada.h"
#include "support/entrades_llista.h"
#include "support/mci_gravador.h"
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

// Expected texts with accents are written in UTF-8 in the source and turned into cp1252 here, the
// form in which the item and the messages hold them.
std::string u(const char* utf8) { return cp1252::de_utf8(utf8); }
std::string b(const QString& s) { return cp1252::de_qstring(s); }

// An exercise with a few zones (zone 2 an empty slot) and an item with something of every kind.
class Accions : public ::testing::Test {
protected:
    void SetUp() override
    {
        anterior_ = idioma();
        idioma() = idioma_catala;
        // Zone numbers are used directly as indexes, so six slots give zones 1 to 5. Slot 2 is
        // never filled in, and the tests count on it being left out of choosers and viewers.
        m.zones.resize(6);
        zona(1, 10, 10, 100, 100);
        zona(3, 200, 50, 400, 300);
        zona(4, 0, 400, 300, 700);
        zona(5, 500, 500, 900, 700);
    }
    void TearDown() override
    {
        // Several tests close the dialog, which destroys itself; the QPointer is null by then and
        // there is nothing to delete.
        if (w)
            delete w.data();
        idioma() = anterior_;
    }
    // The four numbers are the edges left, top, right and bottom, not a position and a size. Zone
    // 5, from 500 to 900, is therefore 400 wide.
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
        // The dialog edits the fixture's own item and sound use, so a test can check them while it
        // is still open. In a loop the previous dialog must be deleted or closed first, because
        // the pointer is overwritten here.
        w = new ACCIONS(m, editat, us, principal, d, prova::cap_servei(), caixes, punter, gravador_mci);
        w->show();
        return w;
    }
    // The dialog went: closed and destroyed.
    bool tancat()
    {
        // A closed dialog is deleted through a deferred event, and no event loop runs here to
        // deliver it. Sending that kind of event explicitly lets the QPointer go null before it is
        // tested.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w.isNull();
    }
    ItemExercici& it() { return editat; }

    Model m;
    // The main window: the desktop the zones are drawn on.
    prova::FinestraExerciciGravada principal;

    ItemExercici editat;
    UsSonsItem us;
    DispositiusFals d;
    CaixesEnregistrades caixes;
    Punter punter;
    mci::MciGravador gravador_mci;
    QPointer<ACCIONS> w;

private:
    std::string anterior_;
};

} // namespace

TEST(AccionsDecisions, ZoneGroupsAndEntries)
{
    // A group is the kind's letter and the zone number in two hexadecimal digits: 12 gives "0C".
    // Just the low byte fits, so 266 becomes "0A", the same as zone 10. Because of this the
    // choosers must not offer zones above 255.
    struct Cas {
        char lletra;
        int n;
        const char* grup;
    } casos[] = {{'H', 5, "H05"}, {'W', 12, "W0C"}, {'N', 255, "NFF"}, {'H', 256, "H00"}, {'W', 266, "W0A"}};
    for (const auto& c : casos)
        EXPECT_EQ(grup_zona(c.lletra, c.n), c.grup) << c.n;
    EXPECT_EQ(entrada_numerada("Zona ", 5), "Zona 005");
    EXPECT_EQ(numero_entrada("Web Zona 012", "Web Zona "), 12);
    // The prefix has to match in full. "Zona_Escaneig" has an underscore where "Zona " has its
    // blank, so a scan entry is not taken for a mouse zone and gives 0.
    EXPECT_EQ(numero_entrada("Zona_Escaneig 007", "Zona "), 0);
    EXPECT_EQ(numeros_grups("H05W0CNFF"), (std::vector<int>{5, 12, 255}));
    // Removal works on whole three-character groups and leaves the rest in order. A group that is
    // not there changes nothing.
    EXPECT_EQ(treure_grup("H01H05H0A", "H05"), "H01H0A");
    EXPECT_EQ(treure_grup("H01", "H05"), "H01");
}

TEST(AccionsDecisions, TokenInsertionAtTheCursor)
{
    // The cursor ends just after the inserted token. For "{A}{B}" with three characters selected
    // from 3, "{B}" goes, "{T}" takes its place and the cursor stands at 6. With the cursor at 0
    // the token goes after the six characters, giving 9.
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
        // The text is first put into its internal form with convertir_claus, then split into
        // elements and written out again. Drops and deletions in the series rebuild the text in
        // this way, so a change of spelling here would alter the user's series with every edit.
        const std::string interna = convertir_claus(serie, 0);
        EXPECT_EQ(escriure_serie(elements_serie(interna)), serie) << serie;
    }
    // Each number is the position just after an element: "{F1}" ends at 4, the typed run "ab" at 6
    // as one element, and the ten characters of "{Zona 005}" at 16. These are the places where a
    // token can go in without splitting a name.
    EXPECT_EQ(finals_elements("{F1}ab{Zona 005}"), (std::vector<int>{4, 6, 16}));
    EXPECT_EQ(finals_elements(""), std::vector<int>{});
}

TEST(AccionsDecisions, UtteranceLengthAndLevelBoxes)
{
    // Halves go to the nearest even number, so 7.5 gives 8 but 6.5 gives 6. Text that is not a
    // number counts as 0, and values beyond a 16-bit integer stop at its ends instead of wrapping
    // round.
    const struct {
        const char* text;
        int16_t decimes;
    } decimes[] = {{"7.5", 8}, {"6.5", 6}, {"abc", 0}, {"", 0}, {" 12", 12}, {"99999", 32767}, {"-99999", -32768}};
    for (const auto& c : decimes)
        EXPECT_EQ(decimes_de_text(c.text), c.decimes) << c.text;
    // The result is always text, ready to go back into the box, and its range is 0 to 128. An
    // empty or unreadable box gives "0", as does "0.5".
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
    // The copy is taken before the dialog exists. Comparing it with the dialog's own copy shows
    // that filling the controls did not write altered values into the item before that copy was
    // made.
    const ItemExercici abans = it();
    obrir();
    for (int i = 0; i <= 9; ++i)
        EXPECT_EQ(w->Frame1(i)->isVisible(), i == 5) << i;
    EXPECT_EQ(w->copia_item(), abans);
    // Flags and key list come together in one list: ENTER from flag 1, then the tokens of the key
    // list, then the arrow from flag 6. The typed run "ab" is a single entry.
    EXPECT_EQ(entrades(w->pagina_teclat().tecles()), (std::vector<std::string>{"{ENTER}", "{F1}", "ab", "{Cur.Amunt}"}));
    EXPECT_TRUE(w->teclat(0)->isChecked());
    EXPECT_TRUE(w->pagina_joystick().jostick(2)->isChecked());
    EXPECT_TRUE(w->pagina_zones(6).opcio(1)->isChecked());
    EXPECT_TRUE(w->pagina_zones(0).opcio(1)->isChecked());
    // The item keeps its zones in the order they were chosen, "H03H01", but the list shows them
    // sorted. A row number in the list is therefore not a position in the string.
    EXPECT_EQ(entrades(w->pagina_zones(0).Llista_zones()), (std::vector<std::string>{"Zona 001", "Zona 003"}));
    EXPECT_EQ(entrades(w->pagina_zones(6).Llista_zones()), (std::vector<std::string>{"Web Zona 005"}));
    EXPECT_EQ(entrades(w->pagina_zones(7).Llista_zones()), (std::vector<std::string>{"Zona_Escaneig 004"}));
    // Sound slots 1..15 are listed, slot 15 included.
    EXPECT_EQ(entrades(w->pagina_sons().llista_veu()), (std::vector<std::string>{"Veu 03", "Veu 15"}));
    EXPECT_TRUE(w->pagina_sons().niv_so()->isChecked());
    // The two level boxes show a number with a blank in front, while the utterance length next to
    // them has none.
    EXPECT_EQ(b(w->pagina_sons().nivell_so(0)->text()), " 10");
    EXPECT_EQ(b(w->pagina_sons().nivell_so(1)->text()), " 60");
    EXPECT_EQ(b(w->pagina_sons().decimes()->text()), "7");
    EXPECT_EQ(b(w->pagina_sons().sons()->text()), "A,I");
    // Choosers: "Tria ..." then the non-empty zones; the sounds 1..15.
    EXPECT_EQ(w->pagina_zones(0).tria_zones()->count(), 5);
    EXPECT_EQ(b(w->pagina_zones(0).tria_zones()->itemText(2)), "Zona 003");
    EXPECT_EQ(b(w->pagina_zones(6).tria_zones()->itemText(1)), "Web Zona 001");
    EXPECT_EQ(b(w->pagina_sons().veu1()->itemText(0)), "Tria ...");
    EXPECT_EQ(b(w->pagina_sons().veu1()->itemText(15)), "Veu 15");
    std::array<int16_t, 10> punters{};
    for (int k = 0; k < 10; ++k)
        punters[static_cast<size_t>(k)] = w->punter_nansa(k);
    EXPECT_EQ(punters, (std::array<int16_t, 10>{8, 7, 6, 9, 8, 7, 6, 9, 5, 1}));
    EXPECT_EQ(w->marc_zona(), (Marc{64, 64, 217, 145}));
    EXPECT_EQ(w->ultima_zona_usada(), 5); // the webcam list's zone 5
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
    // The same edits are undone in three ways: the cancel button, Esc and the closing of the
    // window. The item is reset before each round so that leftovers of one way cannot hide a
    // failure of the next.
    for (int manera = 0; manera < 3; ++manera) {
        it() = abans;
        obrir();
        w->Canc_Click(1 + 1); // the keyboard
        w->teclat(4)->setChecked(true);
        w->pagina_teclat().Command1_Click(30);
        w->pagina_zones(0).opcio(0)->setChecked(true);
        w->pagina_joystick().joy_Click(0);
        w->pagina_zones(0).tria_zones()->setCurrentIndex(3);
        w->pagina_zones(0).tria_zones_Click();
        w->Paraula()->setText(QStringLiteral("{C}"));
        w->pagina_sons().decimes()->setText(QStringLiteral("7.5"));
        // Makes sure the edits reached the item; without it, a dialog that stored nothing would
        // pass the check that everything was restored.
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
    // "}{" has as many opening as closing braces but in the wrong order, and must be refused. In
    // the third case both texts are wrong and one message appears, 49, since the key list is
    // checked before the series.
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
            // A refused text leaves the dialog open so that it can be corrected. The test then has
            // to delete it itself before the next case opens another.
            EXPECT_FALSE(tancat()) << c.serie;
            ASSERT_EQ(caixes.mostrades.size(), 1u);
            EXPECT_EQ(caixes.mostrades[0].text, missatge(c.missatge));
            EXPECT_EQ(caixes.mostrades[0].botons, Caixes::Botons::ok);
            delete w.data();
        }
    }
    // Looks at the wording as well as the numbers: had the two messages been exchanged in the
    // table, the checks by number above would still pass.
    EXPECT_NE(missatge(49).find("LLISTA"), std::string::npos);
    EXPECT_NE(missatge(50).find("SERIE"), std::string::npos);
}

TEST_F(Accions, KindButtonsSwitchTheFrameAndLayTheWindowOut)
{
    obrir();
    // Button numbers and frame numbers differ: button 2 shows frame 1 here, and the table further
    // down gives the other pairs, such as button 3 for frame 0.
    w->Canc_Click(2);
    EXPECT_EQ(b(w->windowTitle()), u("Accions de  Teclat"));
    for (int i = 0; i <= 8; ++i)
        EXPECT_EQ(w->Frame1(i)->isVisible(), i == 1) << i;
    const double tw = twips_per_pixel(*w);
    // At least the design's width; wider where the key captions need it.
    EXPECT_GE(w->width(), static_cast<int>(std::lround(6885 / tw)));
    EXPECT_EQ(w->width(), w->Frame1(1)->width());
    // From here the rows are stacked from top to bottom, each placed from the bottom of the one
    // before: frame, series box, icons, series text and closing buttons, with gaps of 5 or 10
    // pixels. A change in the height of one row moves all those below it.
    EXPECT_EQ(w->teclat(10)->y(), w->Frame1(1)->height() + 5);
    EXPECT_EQ(w->ICO_SER(1)->y(), w->teclat(10)->y() + w->teclat(10)->height() + 5);
    EXPECT_EQ(w->Paraula()->y(), w->ICO_SER(1)->y() + w->ICO_SER(1)->height() + 10);
    EXPECT_EQ(w->Canc(1)->y(), w->Paraula()->y() + w->Paraula()->height() + 10);
    EXPECT_EQ(w->Canc(0)->y(), w->Canc(1)->y());
    // The closing buttons are centred on one third and two thirds of the window's width, so they
    // move when a wider frame is shown.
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

// The series row (its cells, scroll arrows and text box) shows whole under every frame, the kind chooser's too,
// and the frame and the closing buttons lie inside the window.
TEST_F(Accions, TheSeriesRowShowsWholeUnderEveryFrame)
{
    obrir();
    // The frames are shown one after another in the same window, starting with the kind chooser
    // (5). A layout that merely keeps the size of the frame before it would show up here.
    for (int tipus : {5, 0, 1, 2, 3, 6, 7, 8}) {
        w->mostrar_tipus(tipus, {}, nullptr);
        const QRect finestra(QPoint(0, 0), w->size());
        std::vector<QWidget*> fila = {w->Paraula(), w->teclat(10), w->Canc(0), w->Canc(1), w->Frame1(tipus)};
        for (int k = 1; k <= 9; ++k)
            fila.push_back(w->ICO_SER(k));
        for (QWidget* c : fila)
            EXPECT_TRUE(finestra.contains(c->geometry()))
                << tipus << " " << c->objectName().toStdString() << " " << c->x() << "," << c->y() << " "
                << c->width() << "x" << c->height() << " in " << w->width() << "x" << w->height();
        EXPECT_EQ(w->width(), w->Frame1(tipus)->width()) << tipus;
    }
}

TEST_F(Accions, KeyButtonsAndTypedKeys)
{
    obrir();
    w->Canc_Click(2);
    // {F1} twice: one entry, one token.
    w->pagina_teclat().Command1_Click(30);
    w->pagina_teclat().Command1_Click(30);
    EXPECT_EQ(entrades(w->pagina_teclat().tecles()), std::vector<std::string>{"{F1}"});
    EXPECT_EQ(it().llista_codis, "{F1}");
    EXPECT_EQ(it().opcions_teclat[3], 1);
    // The up arrow is a flag: its hidden box, its entry, and nothing in the key list.
    w->pagina_teclat().Command1_Click(18);
    EXPECT_EQ(it().opcions_teclat[6], 1);
    EXPECT_TRUE(w->teclat(6)->isChecked());
    // isVisibleTo asks whether the box itself would show with the dialog, whatever its parents do,
    // so the answer does not depend on which frame is in front.
    EXPECT_FALSE(w->teclat(6)->isVisibleTo(w)); // never seen
    EXPECT_EQ(it().llista_codis, "{F1}");
    // ENTER outside the series: flag 1.
    w->pagina_teclat().Command1_Click(23);
    EXPECT_EQ(it().opcions_teclat[1], 1);
    // Typed letters and Enter in the box.
    QTest::keyClicks(w->llista_tecles(), QStringLiteral("ab"));
    EXPECT_TRUE(w->pagina_teclat().ok_text()->isEnabled());
    QTest::keyClick(w->llista_tecles(), Qt::Key_Return);
    EXPECT_EQ(it().llista_codis, "{F1}ab");
    EXPECT_TRUE(w->llista_tecles()->text().isEmpty());
    EXPECT_FALSE(w->pagina_teclat().ok_text()->isEnabled());
    // Enter in the empty box does nothing.
    QTest::keyClick(w->llista_tecles(), Qt::Key_Return);
    // While the dialog is open, entries stand in the order they were added. That order is not
    // stored: on reopening, the list is built again from the flags and the key list.
    EXPECT_EQ(entrades(w->pagina_teclat().tecles()), (std::vector<std::string>{"{F1}", "{Cur.Amunt}", "{ENTER}", "ab"}));
    w->Canc_Click(1);
    ASSERT_TRUE(tancat());

    // Opened again: ENTER, the key list's tokens, then the arrows.
    obrir();
    EXPECT_EQ(entrades(w->pagina_teclat().tecles()), (std::vector<std::string>{"{ENTER}", "{F1}", "ab", "{Cur.Amunt}"}));
    delete w.data();
}

TEST_F(Accions, DeletingKeyListEntries)
{
    // Flag 3 follows what is left in the list. Deleting the one "{F1}" empties the key list and
    // clears the flag. With the up arrow still there, the key list is rebuilt as "{Cur.Amunt}" and
    // flag 3 stays at 1.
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
            w->pagina_teclat().Command1_Click(k);
        // Both the current row and the selection are cleared, so that the "no selection" case
        // really starts with nothing chosen after the buttons have added entries.
        w->pagina_teclat().tecles()->setCurrentRow(-1);
        w->pagina_teclat().tecles()->clearSelection();
        if (c.seleccio >= 0)
            w->pagina_teclat().tecles()->setCurrentRow(c.seleccio);
        QTest::keyClick(w->pagina_teclat().tecles(), Qt::Key_Delete);
        EXPECT_EQ(entrades(w->pagina_teclat().tecles()), c.queden) << c.nom;
        EXPECT_EQ(it().llista_codis, c.llista_codis) << c.nom;
        EXPECT_EQ(it().opcions_teclat[3], c.flag3) << c.nom;
        // After a deletion the row above becomes current. Deleting row 1 leaves row 0, and
        // deleting row 0 leaves none, which is -1.
        EXPECT_EQ(w->pagina_teclat().tecles()->currentRow(), c.seleccio_despres) << c.nom;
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
        // Buttons 36, 18 and 2 are the space, the up arrow and the home key. The first two are
        // stored as flags 2 and 6, and home is the one that goes into the key list.
        w->pagina_teclat().Command1_Click(36);
        w->pagina_teclat().Command1_Click(18);
        w->pagina_teclat().Command1_Click(2);
        EXPECT_EQ(it().opcions_teclat[2], 1) << *c.llengua;
        EXPECT_EQ(it().opcions_teclat[6], 1) << *c.llengua;
        EXPECT_EQ(entrades(w->pagina_teclat().tecles()), (std::vector<std::string>{c.espai, c.amunt, c.inici})) << *c.llengua;
        EXPECT_EQ(it().llista_codis, c.inici);
        // The key list converts to codes and back to the same codes.
        const auto codis = convertir_accions(it().llista_codis, 0);
        ASSERT_TRUE(codis);
        EXPECT_EQ(codis->size(), 3u);
        EXPECT_NE(*codis, "H00");
        // The comparison is between codes, not texts, because mode 1 may spell a name differently
        // from the button and still mean the same key.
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
        // All 37 key buttons are tried in each language, since a token is a translated name and
        // the converter has to know every one of them.
        for (int k = 0; k <= 36; ++k) {
            w->Paraula()->setText(QString());
            // Emptying the series box on the line above also unticks "Sèrie". Unless it is ticked
            // again the button would write to the key list, and the token read below would be
            // empty.
            w->teclat(10)->setChecked(true);
            w->pagina_teclat().Command1_Click(k);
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
        EXPECT_EQ(w->pagina_teclat().tecles()->count(), 0);
        EXPECT_EQ(it().llista_codis, "");
        for (int i = 0; i <= 9; ++i)
            EXPECT_EQ(it().opcions_teclat[static_cast<size_t>(i)], 0) << i;
        delete w.data();
    }
}

TEST(RegistrarAccions, OpensTheDialogByItsDesignNameOnTheOwnersKind)
{
    Model m;
    ItemExercici editat;
    ServeisDispositius d;
    CaixesEnregistrades caixes;
    mci::MciGravador gravador_mci;
    ObridorsFinestres obridors;
    Punter punter;
    registrar_accions(obridors, m, prova::cap_finestra(), d, prova::cap_servei(), caixes, punter, gravador_mci);
    EXPECT_TRUE(obridors.registrat("ACCIONS"));
    QWidget editor;
    editor.setGeometry(100, 100, 600, 500);
    // The opener takes the kind, the title and the item from these properties of the owner. The
    // item travels as an untyped pointer, so it must point to an ItemExercici that lives until the
    // modal call returns.
    editor.setProperty("tipus_accio", 2);
    editor.setProperty("titol_accions", QStringLiteral("Accions de  Joystick"));
    editor.setProperty("item_accions", QVariant::fromValue(static_cast<void*>(&editat)));
    editat.opcions_joystick[0] = 0;
    QString titol;
    bool marc2 = false;
    // The modal opening blocks until the dialog closes, so what has to be done in the dialog is
    // set up beforehand and runs inside that call. It must end by closing the dialog, here with
    // button 1.
    en_modal<ACCIONS>([&](ACCIONS* w) {
        titol = w->windowTitle();
        marc2 = w->Frame1(2)->isVisible() && !w->Frame1(5)->isVisible();
        w->pagina_joystick().joy_Click(0);
        w->Canc_Click(1);
    });
    obridors.obrir("ACCIONS", &editor, true);
    EXPECT_EQ(titol, QStringLiteral("Accions de  Joystick"));
    EXPECT_TRUE(marc2);
    // The press made inside the dialog shows in the owner's item: the dialog worked on the object
    // behind the pointer and not on a copy.
    EXPECT_EQ(editat.opcions_joystick[0], 1);
    EXPECT_EQ(obridors.substitut("ACCIONS"), nullptr);
}

// The owner hands the edited item's number and sound use with the item: the sound page weighs the flags it is
// given and keeps them up to date, and a sound taken off the item leaves the used-sounds list only when no item but
// the one of that number uses it.
TEST(RegistrarAccions, TheSoundPageWorksOnTheOwnersNumberAndSoundUse)
{
    // Sound 3 is used by item 1 and sound 5 by items 1 and 2. When the owner says it is editing
    // item 1, that item is not counted: 3 goes and 5 stays. When it says 2, the model's item 1
    // still counts for both and neither is dropped.
    const struct {
        int numero;
        const char* sons_esperats;
    } casos[] = {{1, "5,"}, {2, "3,5,"}};
    for (const auto& c : casos) {
        Model m;
        m.items.resize(3);
        m.items[1].veus[3] = m.items[1].veus[5] = 1;
        m.items[2].veus[5] = 1;
        m.llista_sons = "3,5,";
        // The dialog edits a copy, so the model's item 1 keeps its sounds until the owner stores
        // the result. Hence the need for the number: without it, the old version of the item would
        // keep its own sounds in use.
        ItemExercici editat = m.items[1];
        UsSonsItem us{c.numero, -1, -1, 0};
        DispositiusFals d;
        CaixesEnregistrades caixes;
        mci::MciGravador gravador_mci;
        ObridorsFinestres obridors;
        Punter punter;
        registrar_accions(obridors, m, prova::cap_finestra(), d, prova::cap_servei(), caixes, punter, gravador_mci);
        QWidget editor;
        bool nivell_actiu = true, nivell_actiu_despres = true;
        en_modal<ACCIONS>([&](ACCIONS* w) {
            PaginaSons& sons = w->pagina_sons();
            nivell_actiu = sons.niv_so()->isEnabled();
            sons.llista_veu()->setCurrentRow(0); // "Veu 03"
            QTest::keyClick(sons.llista_veu(), Qt::Key_Delete);
            // Deleting "Veu 03" moves "Veu 05" up to row 0, so the same row is selected again.
            sons.llista_veu()->setCurrentRow(0); // "Veu 05"
            QTest::keyClick(sons.llista_veu(), Qt::Key_Delete);
            // No sound left on the item, but another item uses sounds: the level stays off.
            nivell_actiu_despres = sons.niv_so()->isEnabled();
            w->Canc_Click(1);
        });
        obrir_accions(obridors, &editor, {0, 3, {}, &editat, &us});
        SCOPED_TRACE(c.numero);
        EXPECT_FALSE(nivell_actiu);
        EXPECT_FALSE(nivell_actiu_despres);
        EXPECT_EQ(us.veu_item, 0);
        EXPECT_EQ(us.veu_altres_items, -1);
        EXPECT_EQ(editat.veus[3] + editat.veus[5], 0);
        EXPECT_EQ(m.llista_sons, c.sons_esperats);
    }
}

// ---- Series ----

namespace {

// The hover text of icon k: the element it shows.
std::string sobre(ACCIONS* w, int k)
{
    // A move with no button pressed is a hover. It fills the label for an icon that shows an
    // element and hides it for an empty one, so an empty result here means that the icon shows
    // nothing.
    w->pagina_serie().ICO_SER_MouseMove(k, Qt::NoButton);
    return w->INFORMACIO()->isHidden() ? std::string() : cp1252::de_qstring(w->INFORMACIO()->text());
}

void clic(QWidget* w, Qt::MouseButton boto = Qt::LeftButton) { QTest::mouseClick(w, boto, {}, w->rect().center()); }

// Drags icon `origen` onto icon `desti` with the mouse: pressed and moved on the first, released over the second.
void arrossegar(ACCIONS* w, int origen, int desti)
{
    QTest::mousePress(w->ICO_SER(origen), Qt::LeftButton, {}, w->ICO_SER(origen)->rect().center());
    w->pagina_serie().ICO_SER_MouseMove(origen, Qt::LeftButton);
    // Qt sends the release to the widget where the button was pressed, with a position relative to
    // that widget. The centre of the target is therefore converted from the window's coordinates
    // into those of the first icon.
    const QPoint on = w->ICO_SER(desti)->geometry().center() - w->ICO_SER(origen)->pos();
    QTest::mouseRelease(w->ICO_SER(origen), Qt::LeftButton, {}, on);
}

} // namespace

TEST_F(Accions, ASeriesOfNineScrolls)
{
    // The series text alone is set, not flag 10. Loading has to tick "Sèrie" and store the flag by
    // itself, as checked further down.
    it().serie = "{A}{B}{C}{D}{E}{F}{G}{H}{I}";
    obrir();
    EXPECT_EQ(w->pagina_serie().n_serie, 9);
    // Seven of the nine elements fit, so the row opens scrolled by 9 - 7 = 2, and icon 1 shows the
    // third element. The end of the series is in view, so the left arrow (8) is there and the
    // right one (9) is not.
    EXPECT_EQ(w->pagina_serie().desplacament_serie, 2);
    EXPECT_EQ(sobre(w, 1), "{C}");
    EXPECT_EQ(sobre(w, 7), "{I}");
    EXPECT_TRUE(w->ICO_SER(8)->isVisible());
    EXPECT_FALSE(w->ICO_SER(9)->isVisible());
    EXPECT_TRUE(w->teclat(10)->isChecked());
    EXPECT_EQ(it().opcions_teclat[10], 1);
    clic(w->ICO_SER(8));
    EXPECT_EQ(w->pagina_serie().desplacament_serie, 1);
    EXPECT_EQ(sobre(w, 1), "{B}");
    EXPECT_EQ(sobre(w, 7), "{H}");
    EXPECT_TRUE(w->ICO_SER(8)->isVisible());
    EXPECT_TRUE(w->ICO_SER(9)->isVisible());
    // "Esborrar" on icon 2 of the scrolled row takes element 3.
    clic(w->ICO_SER(2), Qt::RightButton);
    EXPECT_TRUE(w->ICO_SER(2)->seleccionada());
    w->pagina_serie().menu2_Click(0);
    EXPECT_EQ(it().serie, "{A}{B}{D}{E}{F}{G}{H}{I}");
    // An empty hover hides the label.
    it() = {};
}

TEST_F(Accions, SeriesInsertionDropsAndDeletion)
{
    // A dropped element goes in front of the one it is dropped on: 3 on 1 gives "{C}{A}{B}".
    // Dropped on itself, it moves to the end. Each result is the complete text, because the series
    // is rebuilt from its elements after every change.
    const struct {
        const char* nom;
        const char* serie;
        std::function<void(ACCIONS*)> accio;
        const char* esperat;
    } casos[] = {
        {"ENTER at the end", "{A}{B}{C}", [](ACCIONS* w) { w->pagina_teclat().Command1_Click(23); }, "{A}{B}{C}{ENTER}"},
        {"ENTER before the raised icon", "{A}{B}{C}",
         [](ACCIONS* w) {
             // A left click raises the icon, and a key pressed afterwards goes in front of that
             // element.
             clic(w->ICO_SER(2));
             w->pagina_teclat().Command1_Click(23);
         },
         "{A}{ENTER}{B}{C}"},
        {"drop 3 on 1", "{A}{B}{C}", [](ACCIONS* w) { arrossegar(w, 3, 1); }, "{C}{A}{B}"},
        {"drop 1 on itself", "{A}{B}{C}", [](ACCIONS* w) { arrossegar(w, 1, 1); }, "{B}{C}{A}"},
        {"delete icon 2", "{A}{B}{C}",
         [](ACCIONS* w) {
             clic(w->ICO_SER(2), Qt::RightButton);
             w->pagina_serie().menu2_Click(0);
         },
         "{A}{C}"},
        {"cancel the popup", "{A}{B}{C}",
         [](ACCIONS* w) {
             // A right click selects the icon and brings up its menu, in which entry 0 deletes and
             // entry 1 cancels. The selection is not checked after a cancel, so this case is left
             // out of the loop over the icons below.
             clic(w->ICO_SER(2), Qt::RightButton);
             w->pagina_serie().menu2_Click(1);
         },
         "{A}{B}{C}"},
        {"a typed run survives a drop", "ab{F1}", [](ACCIONS* w) { arrossegar(w, 2, 1); }, "{F1}ab"},
        {"a typed run survives an insertion", "ab{F1}",
         [](ACCIONS* w) {
             clic(w->ICO_SER(2));
             w->pagina_serie().afegir("{F2}");
         },
         "ab{F2}{F1}"},
        // An icon click puts the cursor after its whole element: the next token never splits a name.
        {"icon click then a zone", "{Zona 001}{F1}",
         [](ACCIONS* w) {
             // A zone token goes in at the text cursor, so it lands after the clicked element,
             // unlike a key token, which goes in front of it.
             clic(w->ICO_SER(1));
             w->pagina_zones(0).tria_zones()->setCurrentIndex(2);
             w->pagina_zones(0).tria_zones_Click();
         },
         "{Zona 001}{Zona 003}{F1}"},
        {"typed keys in series mode", "{A}",
         [](ACCIONS* w) {
             w->llista_tecles()->setText(QStringLiteral("xy"));
             w->pagina_teclat().ok_text_Click();
         },
         "{A}xy"},
    };
    for (const auto& c : casos) {
        it() = {};
        it().serie = c.serie;
        obrir();
        c.accio(w);
        EXPECT_EQ(it().serie, c.esperat) << c.nom;
        // After a change to the series no icon may stay raised, or the next token would go in
        // front of an element that the user did not pick.
        for (int k = 1; k <= 7; ++k)
            if (std::string(c.nom) != "cancel the popup") {
                EXPECT_FALSE(w->ICO_SER(k)->seleccionada()) << c.nom << " " << k;
            }
        // Whatever the series holds converts to codes and reads back.
        EXPECT_TRUE(convertir_accions(it().serie, 0)) << c.nom;
        EXPECT_TRUE(w->pagina_teclat().tecles()->count() == 0 && it().llista_codis.empty()) << c.nom;
        delete w.data();
    }
}

TEST_F(Accions, EmptyingTheSeriesUnticksItAndASoundInItIsNoted)
{
    obrir();
    // Changing the text is enough: the box is ticked and the sound noted in the same step, with no
    // button involved. Here -1 means yes.
    w->Paraula()->setText(QStringLiteral("{Veu 003}"));
    EXPECT_EQ(us.veu_item, -1);
    EXPECT_TRUE(w->teclat(10)->isChecked());
    w->Paraula()->setText(QString());
    EXPECT_FALSE(w->teclat(10)->isChecked());
    EXPECT_EQ(it().opcions_teclat[10], 0);
    EXPECT_EQ(us.veu_item, -1); // the series never clears it
    // A level element is told by its word, not by any capital S.
    us.nivell_so_item = 0;
    // These names contain capital S's but are plain keys. Taking them for a level element would
    // set the flag, and with it the pattern buttons would be disabled.
    w->Paraula()->setText(QStringLiteral("{Supr}{SHIFT}{ESPAI}"));
    EXPECT_EQ(us.nivell_so_item, 0);
    w->Paraula()->setText(QStringLiteral("{Soroll entre 10 60 }"));
    EXPECT_EQ(us.nivell_so_item, -1);
}

TEST_F(Accions, ASeriesOfEveryKindReordersAndDeletesAndConverts)
{
    // Zone 12 is added because its number differs between decimal and hexadecimal: the token reads
    // "012" and the code "W0C".
    m.zones.resize(13);
    zona(12, 1, 1, 50, 50);
    obrir();
    w->teclat(10)->setChecked(true);
    w->pagina_teclat().Command1_Click(30);                       // {F1}
    w->pagina_joystick().joy_Click(4);                             // {Joystick Botó 1}
    w->pagina_zones(0).tria_zones()->setCurrentIndex(3);        // {Zona 004}
    w->pagina_zones(0).tria_zones_Click();
    w->pagina_zones(6).tria_zones()->setCurrentIndex(w->pagina_zones(6).tria_zones()->count() - 1); // {Web Zona 012}
    w->pagina_zones(6).tria_zones_Click();
    w->pagina_zones(7).tria_zones()->setCurrentIndex(1);        // {Zona_Escaneig 001}
    w->pagina_zones(7).tria_zones_Click();
    w->pagina_zones(0).opcio_Click(2);                           // {Clic dret}
    EXPECT_EQ(it().serie, u("{F1}{Joystick Botó 1}{Zona 004}{Web Zona 012}{Zona_Escaneig 001}{Clic dret}"));
    // Six elements make six groups of three characters, in the order in which they were added.
    // Each kind has its own letter, so zone tokens of mouse, webcam and scan cannot be confused.
    EXPECT_EQ(*convertir_accions(it().serie, 0), "H3BJ01Z04W0CN01M01");
    arrossegar(w, 6, 1);
    // After the drop the right click stands first and "{F1}" second, so icon 3 is the joystick
    // button. That is why "J01" is missing from the codes below.
    clic(w->ICO_SER(3), Qt::RightButton);
    w->pagina_serie().menu2_Click(0);
    EXPECT_EQ(*convertir_accions(it().serie, 0), "M01H3BZ04W0CN01");
    // Nothing of the item's own lists changed in series mode.
    EXPECT_TRUE(it().zones_ratoli.empty() && it().zones_webcam.empty() && it().zones_escaneig.empty());
    EXPECT_EQ(it().opcions_joystick[4], 0);
    EXPECT_EQ(it().opcions_ratoli[2], 0);
    // Mode 1 gives "Boto" back: it converts to the same codes when the item is loaded again.
    it().serie = *convertir_accions("J01Z04", 1);
    EXPECT_NE(it().serie.find("Boto"), std::string::npos);
    w->Paraula()->setText(cp1252::a_qstring(it().serie));
    EXPECT_EQ(*convertir_accions(it().serie, 0), "J01Z04");
}

// ---- Zones ----

TEST_F(Accions, ChoosingZones)
{
    // 267 slots make 266 the highest zone number, the first use here of one that does not fit in
    // two hexadecimal digits.
    m.zones.resize(267);
    zona(12, 600, 10, 700, 60);
    zona(266, 1, 1, 20, 20);
    obrir();
    // Zone 266 would alias zone 10 in a two-digit code: it is not offered.
    for (int z : {0, 6, 7}) {
        const QComboBox* tria = w->pagina_zones(z).tria_zones();
        EXPECT_EQ(tria->count(), 6) << z; // "Tria ...", 1, 3, 4, 5, 12
        EXPECT_EQ(tria->findText(QStringLiteral("Zona 266"), Qt::MatchEndsWith), -1);
    }
    // Entries are looked up by their text, because the empty slots make index and zone number
    // differ.
    auto triar = [this](int marc, const char* text) {
        QComboBox* tria = w->pagina_zones(marc).tria_zones();
        tria->setCurrentIndex(tria->findText(QString::fromLatin1(text)));
        w->pagina_zones(marc).tria_zones_Click();
    };
    triar(0, "Tria ...");
    EXPECT_TRUE(it().zones_ratoli.empty());
    triar(0, "Zona 005");
    triar(6, "Web Zona 012");
    triar(0, "Zona 005"); // twice: nothing more
    triar(0, "Zona 001");
    triar(7, "Zona_Escaneig 004");
    EXPECT_EQ(it().zones_ratoli, "H05H01");
    EXPECT_EQ(it().zones_webcam, "W0C");
    EXPECT_EQ(it().zones_escaneig, "N04");
    // Flag 3 of the mouse and flag 11 of the webcam say that zones have been chosen. They are set
    // along with the first zone, so no test of the strings is needed to know it.
    EXPECT_EQ(it().opcions_ratoli[3], 1);
    EXPECT_EQ(it().opcions_webcam[11], 1);
    EXPECT_EQ(entrades(w->pagina_zones(0).Llista_zones()), (std::vector<std::string>{"Zona 001", "Zona 005"}));
    // The value is the highest zone number in use, not the latest choice: zone 12 was followed by
    // 5, 1 and 4.
    EXPECT_EQ(w->ultima_zona_usada(), 12);
    EXPECT_EQ(*convertir_accions("{Zona 005}{Web Zona 012}{Zona_Escaneig 004}", 0), "Z05W0CN04");

    // Series mode: the cursor at 0 appends; a selection is replaced.
    w->teclat(10)->setChecked(true);
    w->Paraula()->setText(QStringLiteral("{A}{B}"));
    w->Paraula()->setCursorPosition(0);
    triar(7, "Zona_Escaneig 005");
    EXPECT_EQ(it().serie, "{A}{B}{Zona_Escaneig 005}");
    // Three characters from position 3 select exactly "{B}", so the new token takes its place and
    // the neighbours stay whole.
    w->Paraula()->setSelection(3, 3);
    triar(0, "Zona 003");
    EXPECT_EQ(it().serie, "{A}{Zona 003}{Zona_Escaneig 005}");
    EXPECT_EQ(it().zones_ratoli, "H05H01");
}

TEST_F(Accions, RemovingZones)
{
    // Taking away the last zone clears the kind's flag, and with no zone left the last one used is
    // -1. In the case with two zones the list is sorted, so row 1 is zone 5 although it comes
    // first in "H05H01". Scan zones have no flag to check, so the -1 in that column is not used.
    const struct {
        const char* nom;
        int marc;
        const char* zones;
        int fila; // -1 none selected
        Qt::Key tecla;
        const char* queden;
        int16_t opcio;
        int16_t ultima; // the last zone in use afterwards
    } casos[] = {
        {"the last mouse zone", 0, "H05", 0, Qt::Key_Delete, "", 0, -1},
        {"a mouse zone of two", 0, "H05H01", 1, Qt::Key_Backspace, "H01", 1, 1},
        {"the last webcam zone", 6, "W03", 0, Qt::Key_Delete, "", 0, -1},
        {"the last scan zone", 7, "N03", 0, Qt::Key_Delete, "", -1, -1},
        {"nothing selected", 0, "H05", -1, Qt::Key_Delete, "H05", 1, 5},
        {"a letter key", 0, "H05", 0, Qt::Key_A, "H05", 1, 5},
    };
    for (const auto& c : casos) {
        it() = {};
        // This is a reference into the edited item, chosen by frame. What is read from it after
        // the key press is what the dialog has stored.
        std::string& z = c.marc == 0 ? it().zones_ratoli : c.marc == 6 ? it().zones_webcam : it().zones_escaneig;
        z = c.zones;
        it().opcions_ratoli[3] = c.marc == 0 ? 1 : 0;
        it().opcions_webcam[11] = c.marc == 6 ? 1 : 0;
        obrir();
        QListWidget* llista = w->pagina_zones(c.marc).Llista_zones();
        llista->setCurrentRow(-1);
        llista->clearSelection();
        if (c.fila >= 0)
            llista->setCurrentRow(c.fila);
        QTest::keyClick(llista, c.tecla);
        EXPECT_EQ(z, c.queden) << c.nom;
        if (c.marc == 0) {
            EXPECT_EQ(it().opcions_ratoli[3], c.opcio) << c.nom;
        }
        if (c.marc == 6) {
            EXPECT_EQ(it().opcions_webcam[11], c.opcio) << c.nom;
        }
        // Each zone takes three characters, so the length of the string divided by 3 is the number
        // of rows the list must show.
        EXPECT_EQ(llista->count(), static_cast<int>(std::string(c.queden).size() / 3)) << c.nom;
        EXPECT_EQ(w->ultima_zona_usada(), c.ultima) << c.nom;
        delete w.data();
    }
}

TEST_F(Accions, ZoneViewersShowALabelPerZoneAndAClickChoosesIt)
{
    // With a main window of 1000 by 750 the expected label can be worked out: zone 5 starts at
    // 500, half the width, so its label starts at half the viewer's width. One pixel of tolerance
    // allows for rounding.
    principal.rectangle = Rectangle{0, 0, 1000, 750};
    obrir();
    w->Canc_Click(3);
    for (int marc : {0, 6, 7}) {
        EXPECT_EQ(w->pagina_zones(marc).etiqueta_zona(2), nullptr) << marc; // an empty slot
        QLabel* l = w->pagina_zones(marc).etiqueta_zona(5);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->text(), QStringLiteral("5"));
        const QFrame* v = w->pagina_zones(marc).visor_zones();
        EXPECT_NEAR(l->x(), 500.0 * v->width() / 1000, 1);
        EXPECT_NEAR(l->y(), 500.0 * v->height() / 750, 1);
        EXPECT_NEAR(l->width(), 400.0 * v->width() / 1000, 1);
    }
    clic(w->pagina_zones(0).etiqueta_zona(5));
    EXPECT_EQ(it().zones_ratoli, "H05");
    EXPECT_EQ(entrades(w->pagina_zones(0).Llista_zones()), std::vector<std::string>{"Zona 005"});
    // No background picture: the mouse viewer shows only the labels.
    EXPECT_TRUE(w->pagina_zones(0).i_fons()->isHidden());
}

TEST_F(Accions, AClickInAZoneWithoutZonesIsClearedBeforeTheCopy)
{
    // One slot is left, index 0, which is not a zone, so the exercise has no zones at all and a
    // stored "click in a zone" cannot be met.
    m.zones.resize(1);
    it().opcions_ratoli[3] = 1;
    obrir();
    EXPECT_EQ(it().opcions_ratoli[3], 0);
    w->Canc_Click(0);
    ASSERT_TRUE(tancat());
    // Cancelling puts back the copy taken at opening. The flag stays at 0 only if it was cleared
    // before that copy was made; otherwise the cancel would bring the 1 back.
    EXPECT_EQ(it().opcions_ratoli[3], 0);
}

TEST_F(Accions, OptionButtonsOfMouseWebcamAndJoystick)
{
    const struct {
        const std::string* llengua;
        const char* clic_esquerre;
        const char* fora;
        const char* amunt;
        const char* boto1;
    } llengues[] = {{&idioma_catala, "{Clic esquerre}", "{WEB Fora web cam}", "{Joystick Amunt}", "{Joystick Botó 1}"},
                    {&espanyol, "{Clic izquierdo}", "{WEB Fuera web cam}", "{Joystick Arriba}", "{Joystick Botón 1}"},
                    {&idioma_galego, "{Clic esquerdo}", "{WEB Fóra web cam}", "{JOYSTICK Arriba}", "{JOYSTICK Botón 1}"}};
    for (const auto& l : llengues) {
        idioma() = *l.llengua;
        it() = {};
        obrir();
        // Neither "Llista" nor "Sèrie": the button turns its box over, and the box stores it.
        clic(w->pagina_zones(0).boto_opcio(1));
        EXPECT_TRUE(w->pagina_zones(0).opcio(1)->isChecked());
        EXPECT_EQ(it().opcions_ratoli[1], 1);
        clic(w->pagina_zones(0).boto_opcio(1));
        EXPECT_EQ(it().opcions_ratoli[1], 0);
        clic(w->pagina_joystick().joy(0));
        EXPECT_EQ(it().opcions_joystick[0], 1);
        clic(w->pagina_joystick().joy(0));
        EXPECT_EQ(it().opcions_joystick[0], 0);
        clic(w->pagina_zones(6).boto_opcio(2));
        EXPECT_EQ(it().opcions_webcam[2], 1);
        // "Llista" alone: nothing.
        w->teclat(3)->setChecked(true);
        clic(w->pagina_joystick().joy(4));
        clic(w->pagina_zones(0).boto_opcio(2));
        EXPECT_EQ(it().opcions_joystick[4], 0);
        EXPECT_EQ(it().opcions_ratoli[2], 0);
        EXPECT_TRUE(it().serie.empty());
        // "Sèrie": the tokens, and the boxes left alone.
        w->teclat(10)->setChecked(true);
        clic(w->pagina_zones(0).boto_opcio(1));
        clic(w->pagina_zones(6).boto_opcio(2));
        clic(w->pagina_joystick().joy(0));
        clic(w->pagina_joystick().joy(4));
        EXPECT_EQ(it().serie, cp1252::de_utf8(std::string(l.clic_esquerre) + l.fora + l.amunt + l.boto1)) << *l.llengua;
        EXPECT_EQ(it().opcions_joystick[4], 0);
        // The three languages differ in wording and even in capitals, but they must give the same
        // codes, in the order of the clicks. The number in a mouse code is not the button's index:
        // button 1, the left click, gives "M02".
        EXPECT_EQ(*convertir_accions(it().serie, 0), "M02WC2J0AJ01") << *l.llengua;
        delete w.data();
    }
}

TEST_F(Accions, EveryJoystickAndWebcamTokenConverts)
{
    // Buttons 0 to 3 are directions, each with a letter in its code, and buttons 4 to 7 are the
    // stick's buttons, numbered from 1.
    const char* codis[8] = {"J0A", "J0R", "J0D", "J0E", "J01", "J02", "J03", "J04"};
    for (const std::string* llengua : {&idioma_catala, &espanyol, &idioma_galego}) {
        idioma() = *llengua;
        it() = {};
        obrir();
        w->teclat(10)->setChecked(true);
        for (int k = 0; k < 8; ++k) {
            w->Paraula()->setText(QString());
            w->teclat(10)->setChecked(true);
            w->pagina_joystick().joy_Click(k);
            EXPECT_EQ(*convertir_accions(it().serie, 0), codis[k]) << *llengua << " " << it().serie;
        }
        // Index 0 is a filler so that k can be used directly; the loop starts at 1.
        const char* web[3] = {"", "WC1", "WC2"};
        for (int k = 1; k <= 2; ++k) {
            w->Paraula()->setText(QString());
            w->teclat(10)->setChecked(true);
            w->pagina_zones(6).opcio_Click(k);
            EXPECT_EQ(*convertir_accions(it().serie, 0), web[k]) << *llengua << " " << it().serie;
        }
        delete w.data();
    }
}

// ---- Sound level and recognised sounds ----

TEST_F(Accions, TheSoundLevelBoxes)
{
    obrir();
    w->Canc_Click(5);
    w->pagina_sons().nivell_so(0)->setText(QStringLiteral("10"));
    w->pagina_sons().nivell_so(1)->setText(QStringLiteral("60"));
    // The limits are already in the boxes when the level is ticked, so ticking stores all three
    // values at once: the switch, the lower and the upper limit.
    w->pagina_sons().niv_so()->setChecked(true);
    EXPECT_EQ(it().nivell_so, (std::array<int16_t, 3>{1, 10, 60}));
    EXPECT_EQ(us.nivell_so_item, -1);
    // Level and pattern recognition exclude each other: once the item uses a level, training and
    // opening patterns are disabled. They come back when the level is switched off at the end.
    EXPECT_FALSE(w->pagina_sons().boto("CommandEntrenament")->isEnabled());
    EXPECT_FALSE(w->pagina_sons().boto("CommandObrir")->isEnabled());
    // Out-of-range texts are corrected as they are typed.
    w->pagina_sons().nivell_so(1)->clear();
    QTest::keyClicks(w->pagina_sons().nivell_so(1), QStringLiteral("300"));
    EXPECT_EQ(w->pagina_sons().nivell_so(1)->text(), QStringLiteral("128"));
    EXPECT_EQ(it().nivell_so[2], 128);
    w->pagina_sons().nivell_so(0)->setText(QStringLiteral("0.5"));
    EXPECT_EQ(w->pagina_sons().nivell_so(0)->text(), QStringLiteral("0"));
    // Limits left the wrong way round are exchanged when a box loses the focus.
    w->pagina_sons().nivell_so(0)->setText(QStringLiteral("70"));
    // While typing, the lower limit may pass the upper one for a moment, so the two are not
    // exchanged until a box loses the focus. 70 and 20 then become 20 and 70, in the boxes and in
    // the item.
    w->pagina_sons().nivell_so(1)->setText(QStringLiteral("20"));
    w->pagina_sons().nivell_so_LostFocus(1);
    EXPECT_EQ(w->pagina_sons().nivell_so(0)->text(), QStringLiteral("20"));
    EXPECT_EQ(w->pagina_sons().nivell_so(1)->text(), QStringLiteral("70"));
    EXPECT_EQ(it().nivell_so, (std::array<int16_t, 3>{1, 20, 70}));
    // The level button turns the box over outside the series.
    w->pagina_sons().Command2_Click();
    EXPECT_FALSE(w->pagina_sons().niv_so()->isChecked());
    // Switching the level off clears the stored limits too, not just the first value.
    EXPECT_EQ(it().nivell_so, (std::array<int16_t, 3>{0, 0, 0}));
    EXPECT_EQ(us.nivell_so_item, 0);
    EXPECT_TRUE(w->pagina_sons().boto("CommandEntrenament")->isEnabled());
}

TEST_F(Accions, TheLevelTokenInEachLanguageCarriesRawBytes)
{
    const struct {
        const std::string* llengua;
        // The blanks differ between languages, with none after "entre" in Spanish and Galician.
        // The converter has to read each form as it is written.
        const char* token;
    } casos[] = {{&idioma_catala, "{Soroll entre 10 60 }"}, {&espanyol, "{Ruido entre10 60 }"},
                 {&idioma_galego, "{Ruído entre10 60 }"}};
    for (const auto& c : casos) {
        idioma() = *c.llengua;
        it() = {};
        obrir();
        w->pagina_sons().nivell_so(0)->setText(QStringLiteral("10"));
        w->pagina_sons().nivell_so(1)->setText(QStringLiteral("60"));
        // "Llista" alone: nothing.
        w->teclat(3)->setChecked(true);
        w->pagina_sons().Command2_Click();
        EXPECT_FALSE(w->pagina_sons().niv_so()->isChecked());
        EXPECT_TRUE(it().serie.empty());
        w->teclat(10)->setChecked(true);
        w->pagina_sons().Command2_Click();
        EXPECT_EQ(it().serie, cp1252::de_utf8(c.token));
        EXPECT_FALSE(w->pagina_sons().niv_so()->isChecked());
        EXPECT_EQ(us.nivell_so_item, -1);
        // The code is "S" and two raw bytes, each a level plus 126: 10 gives 136 and 60 gives 186.
        // They are not hexadecimal digits like those of the other kinds, so the code must be
        // handled as bytes and not as readable text.
        const std::string codi = std::string("S") + static_cast<char>(10 + 126) + static_cast<char>(60 + 126);
        EXPECT_EQ(*convertir_accions(it().serie, 0), codi) << *c.llengua;
        delete w.data();
    }
}

TEST_F(Accions, ChoosingAndRemovingRecognisedSounds)
{
    // The same choice ends in three places: with no box ticked, on the item's own list; with
    // "Llista" alone, nowhere; in series mode, as a token. The token has three digits, "{Veu
    // 003}", and the list entry two, "Veu 03".
    const struct {
        const char* nom;
        bool llista, serie;
        const char* serie_esperada;
        std::vector<std::string> llista_veu;
        int16_t veus3;
    } casos[] = {{"neither", false, false, "", {"Veu 03"}, 1},
                 {"list alone", true, false, "", {}, 0},
                 {"series", false, true, "{Veu 003}", {}, 0}};
    for (const auto& c : casos) {
        it() = {};
        // The model and the sound use outlive each dialog, so both are reset here, or the sound
        // noted in one case would be found in the next.
        m.llista_sons.clear();
        us.veu_item = 0;
        obrir();
        w->Canc_Click(5);
        w->teclat(3)->setChecked(c.llista);
        w->teclat(10)->setChecked(c.serie);
        w->pagina_sons().veu1()->setCurrentIndex(3);
        w->pagina_sons().veu1_Click();
        EXPECT_EQ(it().serie, c.serie_esperada) << c.nom;
        EXPECT_EQ(entrades(w->pagina_sons().llista_veu()), c.llista_veu) << c.nom;
        EXPECT_EQ(it().veus[3], c.veus3) << c.nom;
        if (!c.llista) {
            // A sound counts as used by the exercise whether it went to the item's list or into
            // the series, so it must be in the used-sounds list either way.
            EXPECT_EQ(m.llista_sons, "3,") << c.nom;
            EXPECT_EQ(b(w->pagina_sons().sons()->text()), "3,") << c.nom;
        }
        if (!c.llista && !c.serie) {
            // Recognised sounds in use: the level controls are disabled.
            EXPECT_EQ(us.veu_item, -1) << c.nom;
            EXPECT_FALSE(w->pagina_sons().niv_so()->isEnabled()) << c.nom;
            EXPECT_FALSE(w->pagina_sons().Command2()->isEnabled()) << c.nom;
            EXPECT_EQ(w->pagina_sons().veu1()->currentIndex(), 0);
            // The chooser goes back to its header after each choice, so the sound has to be
            // selected again before trying the repeat.
            w->pagina_sons().veu1()->setCurrentIndex(3);
            w->pagina_sons().veu1_Click(); // already listed: nothing
            EXPECT_EQ(w->pagina_sons().llista_veu()->count(), 1);
            w->pagina_sons().llista_veu()->setCurrentRow(0);
            QTest::keyClick(w->pagina_sons().llista_veu(), Qt::Key_Delete);
            EXPECT_EQ(it().veus[3], 0);
            EXPECT_EQ(w->pagina_sons().llista_veu()->count(), 0);
            EXPECT_EQ(m.llista_sons, "");
            // Removing the last sound undoes everything that choosing it did: the slot, the
            // exercise's list, the item's flag and the lock on the level controls.
            EXPECT_EQ(us.veu_item, 0);
            EXPECT_TRUE(w->pagina_sons().niv_so()->isEnabled());
        }
        delete w.data();
    }
    // Slot 15 is chosen and cleared like the others; slot 0 never.
    it() = {};
    obrir();
    w->pagina_sons().veu1()->setCurrentIndex(15);
    w->pagina_sons().veu1_Click();
    EXPECT_EQ(it().veus[15], 1);
    EXPECT_EQ(it().veus[0], 0);
}

TEST_F(Accions, SoundControlsExcludeEachOther)
{
    // A sound used by this item or by another one blocks the level. A level used by this item, or
    // active in the exercise, blocks the patterns. The two are worked out separately, so with all
    // four set both groups are disabled.
    const struct {
        int16_t veu_item, veu_altres, nivell_item, estat_nivell;
        bool nivell, patrons;
    } casos[] = {{0, 0, 0, 0, true, true},     {-1, 0, 0, 0, false, true}, {0, -1, 0, 0, false, true},
                 {0, 0, -1, 0, true, false},   {0, 0, 0, -1, true, false}, {-1, -1, -1, -1, false, false}};
    obrir();
    for (const auto& c : casos) {
        us.veu_item = c.veu_item;
        us.veu_altres_items = c.veu_altres;
        us.nivell_so_item = c.nivell_item;
        m.estat_nivell_so = c.estat_nivell;
        // The dialog stays open while the flags change underneath it. It does not notice that by
        // itself, so the controls are refreshed by hand before they are checked.
        w->pagina_sons().controlveu_so();
        for (QWidget* x : {static_cast<QWidget*>(w->pagina_sons().niv_so()), static_cast<QWidget*>(w->pagina_sons().nivell_so(0)),
                           static_cast<QWidget*>(w->pagina_sons().nivell_so(1)), static_cast<QWidget*>(w->pagina_sons().Command2())})
            EXPECT_EQ(x->isEnabled(), c.nivell);
        EXPECT_EQ(w->pagina_sons().boto("CommandEntrenament")->isEnabled(), c.patrons);
        EXPECT_EQ(w->pagina_sons().boto("CommandObrir")->isEnabled(), c.patrons);
    }
}

TEST_F(Accions, TrainingAndThePatternButtonsThroughTheBinding)
{
    obrir();
    EXPECT_FALSE(w->pagina_sons().boto("CommandGuardar")->isEnabled());
    // With an empty sound label the default sounds are trained.
    w->pagina_sons().decimes()->setText(QStringLiteral("9"));
    // Training also stores the utterance length from its box, so 9 is in the model at once and not
    // just when the dialog closes.
    w->pagina_sons().CommandEntrenament_Click();
    EXPECT_EQ(m.llista_sons, u("A,AE,È,É,I,O,U"));
    EXPECT_EQ(m.decimes_reconeixement, 9);
    EXPECT_TRUE(d.ha_cridat("engegar_reconeixement_sons"));
    EXPECT_TRUE(d.ha_cridat("IniciarEntrenament"));
    EXPECT_EQ(d.estat().estat_reconeixement, -1);
    EXPECT_EQ(d.dispositius().patrons_preparats, 0);
    EXPECT_TRUE(w->pagina_sons().boto("CommandControlDelVolum")->isEnabled());
    w->pagina_sons().CommandGuardar_Click();
    w->pagina_sons().CommandVeureLesFuncions_Click();
    w->pagina_sons().CommandControlDelVolum_Click();
    EXPECT_TRUE(d.ha_cridat("GuardarFitxerReconeixementDeParaules"));
    EXPECT_TRUE(d.ha_cridat("VeureFinestraGrafiques"));
    EXPECT_TRUE(d.ha_cridat("VeureNivellDeSo"));

    // A unit that does not start: nothing is trained.
    d.registre.clear();
    d.estat().estat_reconeixement = 0;
    d.reconeixement_fals().resultat_unitat = false;
    w->pagina_sons().CommandEntrenament_Click();
    // When the unit fails to start, the recognition state must stay at 0, so that nothing later
    // takes the recogniser to be running.
    EXPECT_EQ(d.estat().estat_reconeixement, 0);
    EXPECT_FALSE(d.ha_cridat("IniciarEntrenament"));
}

TEST_F(Accions, AcceptTakesTheTypedKeysStillInTheBoxAndTheHoverLabelFollowsTheIcons)
{
    it().serie = "{Zona 005}";
    obrir();
    sobre(w, 1);
    EXPECT_TRUE(w->INFORMACIO()->isVisible());
    EXPECT_EQ(w->INFORMACIO()->text(), QStringLiteral("{Zona 005}"));
    EXPECT_EQ(sobre(w, 2), ""); // an empty icon hides it
    EXPECT_FALSE(w->INFORMACIO()->isVisible());
    // "Sèrie" is unticked and the series emptied first, so that the keys typed next belong to the
    // key list.
    w->teclat(10)->setChecked(false);
    w->Paraula()->setText(QString());
    w->Canc_Click(2);
    w->llista_tecles()->setText(QStringLiteral("xy"));
    // The keys were never confirmed with Enter or the button. Accepting must take them as if they
    // had been, flag 3 included, or what the user sees in the box would be lost.
    w->Canc_Click(1);
    EXPECT_TRUE(tancat());
    EXPECT_EQ(it().llista_codis, "xy");
    EXPECT_EQ(it().opcions_teclat[3], 1);
}
