// The cards of an item and the card library of the expected-action dialog: real card files written and read
// back, and cards read from the simulated reader on a pseudo-terminal through the dialog's own link.
#include "core/ajustos.h"
#include "core/codis.h"
#include "core/fitxer_rfid.h"
#include "core/model.h"
#include "core/textos/textos.h"
#include "devices/trames_rfid.h"
#include "dialogs/accions.h"
#include "dialogs/accions_teclat.h"
#include "dialogs/accions_rfid.h"
#include "platform/punter.h"
#include "support/banc_lector.h"
#include "support/caixes_enregistrades.h"
#include "support/dialegs_guionats.h"
#include "support/dispositius_fals.h"
#include "support/entrades_llista.h"
#include "support/finestra_exercici_gravada.h"
#include "support/mci_gravador.h"
#include "text/cp1252.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Widgets give QString while the model keeps cp1252 bytes, so texts read from the dialog pass
// through here before they are compared with model strings.
std::string b(const QString& s) { return cp1252::de_qstring(s); }

TEST(AccionsRfidDecisions, CardFileNames)
{
    // An ".rfi" ending in whatever case is kept as typed. Otherwise what follows the last dot is
    // replaced, so "a.b.txt" gives "a.b.RFI", and a dot in a folder name does not count as an
    // extension. An empty name stays empty, which keeps a cancelled choice from naming a file
    // ".RFI".
    const std::pair<const char*, const char*> casos[] = {
        {"cards", "cards.RFI"},        {"cards.", "cards.RFI"},       {"cards.txt", "cards.RFI"},
        {"cards.rfi", "cards.rfi"},    {"cards.Rfi", "cards.Rfi"},    {"", ""},
        {"dir.x/cards", "dir.x/cards.RFI"}, {"a.b.txt", "a.b.RFI"},
    };
    for (const auto& [nom, esperat] : casos)
        EXPECT_EQ(nom_fitxer_rfi(nom), esperat) << nom;
}

TEST(AccionsRfidDecisions, ValueCheckTableAndCardNumbers)
{
    // The value box accepts 0 to 256 with both ends included, and empty as well. A number followed
    // by other text, such as "0x", is refused rather than read up to the first bad character.
    const std::pair<const char*, bool> valors[] = {{"", true},    {"0", true},    {"5", true},   {"256", true},
                                                   {"-1", false}, {"257", false}, {"abc", false}, {"0x", false}};
    for (const auto& [text, valid] : valors)
        EXPECT_EQ(valor_rfid_valid(text), valid) << text;
    // The number is what follows "=", with blanks around it tolerated, and 0 stands for "no usable
    // card". The limit here is 255, one less than the value box accepts: "A=256" gives 0, and that
    // is why such a card can sit in the library and still be missing from the item's chooser.
    const std::pair<const char*, int> numeros[] = {{"A=5", 5},  {"A= 26 ", 26}, {"A=255", 255}, {"A=256", 0},
                                                   {"A=0", 0},  {"A=abc", 0},   {"A", 0},       {"A=1.5", 0}};
    for (const auto& [e, n] : numeros)
        EXPECT_EQ(numero_targeta(e), n) << e;
    // Empty entries and repeats are dropped while the first appearance keeps its place, and n
    // counts what is left: four entries go in and two cards come out. An empty list still gives
    // the single "#" that opens a table.
    EXPECT_EQ(taula_rfid({"A=1", "", "B=2", "A=1"}).text, "#A=1#B=2#");
    EXPECT_EQ(taula_rfid({"A=1", "", "B=2", "A=1"}).n, 2);
    EXPECT_EQ(taula_rfid({}).text, "#");
}

// Runs the dialog inside the bench's temporary folder with its reader port in the settings. Reader
// settings, language and current folder are shared by the whole process, so they are saved on the
// way in and put back on the way out; otherwise one test would change the next.
class AccionsRfid : public BancLector {
protected:
    void SetUp() override
    {
        BancLector::SetUp();
        cwd_ = QDir::currentPath();
        QDir::setCurrent(carpeta.path());
        anterior_ = ajustos_rfid();
        // The settings are written in place before the dialog is built. A test that wants another
        // port, reader or card type must likewise change them before it calls obrir.
        ajustos_rfid().rfid_port = port_lector;
        ajustos_rfid().rfid_lector = "COMM";
        ajustos_rfid().rfid_tipus.clear();
        idioma_ = idioma();
        idioma() = idioma_catala;
        serveis.caixes = &caixes;
        serveis.dialegs = dialegs;
        // The folder ends in a slash because names are simply appended to it. The exercise name
        // matters too: closing the library without a chosen card file derives "exercici.rfi" from
        // it.
        m.carpeta_actual = b(carpeta.path()) + "/";
        m.fitxer_actual = m.carpeta_actual + "exercici.qbl";
    }
    void TearDown() override
    {
        // The dialog goes first, while the model, services and settings it was given are still in
        // place. Deleting is harmless when it is already gone, since the QPointer then holds null.
        delete w.data();
        ajustos_rfid() = anterior_;
        idioma() = idioma_;
        QDir::setCurrent(cwd_);
        punter.forma(Punter::Forma::defecte);
        BancLector::TearDown();
    }

    ACCIONS& obrir()
    {
        // The dialog is given no parent here, so the fixture has to delete it. A second call
        // overwrites the pointer; a test that opens the dialog twice must delete the first one
        // itself.
        w = new ACCIONS(m, editat, us, prova::cap_finestra(), d, serveis, caixes, punter, gravador_mci);
        w->show();
        return *w;
    }
    ACCIONS& obrir_biblioteca()
    {
        ACCIONS& a = obrir();
        // Button 8 brings up the item's card frame, Frame1(8), and Command3 then replaces it with
        // the library, Frame1(9).
        a.Canc_Click(8);
        a.pagina_rfid().Command3_Click();
        return a;
    }
    std::string cami(const char* nom) const { return b(carpeta.path()) + "/" + nom; }
    void fitxer_targetes(const std::string& cami, const std::string& taula, int16_t n)
    {
        // The file is written from a separate model, so the table under test is untouched. A
        // failed ASSERT leaves just this helper, and the test that called it goes on.
        Model altre;
        altre.targetes_rfid = taula;
        altre.n_targetes = n;
        ASSERT_TRUE(desar_rfid(altre, serveis, cami));
    }
    // "Buscar Codi  RFID" pressed, and `mentre` run every 20 ms inside its wait until it answers true.
    void buscar(std::function<bool()> mentre)
    {
        // The search button returns only when the search has ended, so a card or a press of "stop"
        // has to arrive from inside the call. The timer manages that because the wait keeps Qt's
        // events running. `mentre` may use the caller's locals by reference, as it is not called
        // after this function returns.
        QTimer t;
        t.setInterval(20);
        QObject::connect(&t, &QTimer::timeout, [&] {
            if (mentre())
                t.stop();
        });
        t.start();
        w->pagina_rfid().RFID_acceptar_Click(3);
        t.stop();
    }

    Model m;

    ItemExercici editat;
    UsSonsItem us;
    DispositiusFals d;
    CaixesEnregistrades caixes;
    Punter punter;
    mci::MciGravador gravador_mci;
    std::shared_ptr<DialegsGuionats> dialegs = std::make_shared<DialegsGuionats>();
    Serveis serveis;
    QPointer<ACCIONS> w;

private:
    QString cwd_;
    AjustosRfid anterior_;
    std::string idioma_;
};

TEST_F(AccionsRfid, ACardSplitOverTwoWritesIsReadWhole)
{
    ACCIONS& a = obrir_biblioteca();
    EXPECT_TRUE(a.Frame1(9)->isVisible());
    EXPECT_FALSE(a.Frame1(8)->isVisible());
    sim.tros = 5; // the frame comes in two pieces
    bool ocupat = false;
    int pas = 0;
    // `pas++ == 2` holds on the third tick, about 60 ms into the wait, by which time the link is
    // open. The pointer's shape has to be sampled here, because it is back to the default once the
    // button's handler returns.
    buscar([&] {
        if (pas++ == 2) {
            ocupat = punter.forma() == Punter::Forma::ocupat;
            sim.posar_targeta();
            // Bytes right after the card come in later receive events, which empty the card code again.
            sim.soroll("xyz");
            return true;
        }
        return false;
    });
    EXPECT_TRUE(ocupat);
    // The box must hold the complete frame in hex: neither the first five-byte piece alone nor an
    // empty text caused by the bytes that follow the card.
    EXPECT_EQ(b(a.pagina_rfid().rfid_1()->text()), rfid::TextoAHex(sim.trama_targeta()));
    EXPECT_EQ(d.estat().estat_lector_rfid, 0);
    EXPECT_EQ(punter.forma(), Punter::Forma::defecte);
    // The port is free again: another link opens it.
    auto enllac = serie::enllac_real();
    EXPECT_EQ(protocol->obrir_lector_rfid(*enllac, port_lector, "9600,n,8,1"), 0);
    protocol->tancar_lector_rfid(*enllac);
}

TEST_F(AccionsRfid, TextFramesGiveTheirTenCharacters)
{
    ajustos_rfid().rfid_tipus = "14";
    ACCIONS& a = obrir_biblioteca();
    int pas = 0;
    buscar([&] {
        if (pas++ == 1) {
            // The frame is the byte 2, ten characters, CR, LF and the byte 3. The literal is split
            // after "\x02" because a hex escape takes as many hex digits as follow it and would
            // swallow the card number.
            sim.soroll(std::string("\x02" "0012345678" "\r\n\x03"));
            return true;
        }
        return false;
    });
    EXPECT_EQ(b(a.pagina_rfid().rfid_1()->text()), "0012345678");
}

TEST_F(AccionsRfid, StopEndsTheWaitEmptyAndAnOpenLinkDoesNothing)
{
    ACCIONS& a = obrir_biblioteca();
    a.pagina_rfid().rfid_1()->setText(QStringLiteral("vell"));
    int pas = 0;
    // "Stop" is pressed as a real button click from inside the wait. The box held "vell" before,
    // so finding it empty shows that a stopped search clears the old code and does not keep it.
    buscar([&] {
        if (pas++ == 2) {
            a.pagina_rfid().RFID_acceptar(2)->click();
            return true;
        }
        return false;
    });
    EXPECT_EQ(a.pagina_rfid().rfid_1()->text(), QString());
    EXPECT_EQ(d.estat().estat_lector_rfid, 0);
    EXPECT_EQ(punter.forma(), Punter::Forma::defecte);
    // The stop request must be back to 0 when the search ends, or the next search would start with
    // a stop already pending.
    EXPECT_EQ(a.pagina_rfid().aturar_lectura, 0);

    // Another window holds the link: the button returns at once and leaves the box.
    a.pagina_rfid().rfid_1()->setText(QStringLiteral("vell"));
    // The link state in the device record is shared between windows, and a nonzero value means
    // that somebody is reading. The click is made without the timer helper: if it did start a
    // wait, nothing would end it. The test set the mark, so the test also clears it.
    d.estat().estat_lector_rfid = 1;
    a.pagina_rfid().RFID_acceptar_Click(3);
    EXPECT_EQ(a.pagina_rfid().rfid_1()->text(), QStringLiteral("vell"));
    EXPECT_EQ(d.estat().estat_lector_rfid, 1);
    d.estat().estat_lector_rfid = 0;
}

TEST_F(AccionsRfid, WithoutAReaderTheSearchDoesNothing)
{
    ajustos_rfid().rfid_port = 9; // no such port
    ACCIONS& a = obrir_biblioteca();
    a.pagina_rfid().rfid_1()->setText(QStringLiteral("vell"));
    // A port that cannot be opened is passed over in silence: no message, the old text left in the
    // box and the link state still 0.
    a.pagina_rfid().RFID_acceptar_Click(3);
    EXPECT_EQ(a.pagina_rfid().rfid_1()->text(), QStringLiteral("vell"));
    EXPECT_EQ(d.estat().estat_lector_rfid, 0);
    EXPECT_TRUE(caixes.mostrades.empty());
}

TEST_F(AccionsRfid, ATypingReaderDisablesTheReadButtons)
{
    // With a reader that types its code like a keyboard there is no link to wait on, so "stop" (2)
    // and "search" (3) are disabled. Associating a code with a number (0) still works, since the
    // code can arrive in the box as typed text.
    ajustos_rfid().rfid_lector = "keyboardUSB";
    ACCIONS& a = obrir_biblioteca();
    EXPECT_FALSE(a.pagina_rfid().RFID_acceptar(2)->isEnabled());
    EXPECT_FALSE(a.pagina_rfid().RFID_acceptar(3)->isEnabled());
    EXPECT_TRUE(a.pagina_rfid().RFID_acceptar(0)->isEnabled());
}

TEST_F(AccionsRfid, ChoosingACardFileReplacesTheLibrary)
{
    fitxer_targetes(cami("primeres.rfi"), "#AA=1#BB=2#", 2);
    fitxer_targetes(cami("segones.rfi"), "#CC=3#DD=256#", 2);
    m.targetes_rfid = "#OLD=7#";
    m.n_targetes = 1;
    ACCIONS& a = obrir_biblioteca();
    EXPECT_EQ(entrades(a.pagina_rfid().biblio_rfid()), std::vector<std::string>{"OLD=7"});
    // The answers are handed out in order, one for each file dialog, so the two presses of
    // Command4 pick "primeres" and then "segones". The list must be replaced both times, not added
    // to.
    dialegs->respostes_fitxer = {cami("primeres.rfi"), cami("segones.rfi")};
    a.pagina_rfid().Command4_Click();
    EXPECT_EQ(dialegs->fitxers.at(0).titol, "si");
    // The filter has a zero byte between its description and its pattern. The length of 10 is
    // given because a plain literal would be cut at that byte, leaving "RFID".
    EXPECT_EQ(dialegs->fitxers.at(0).filtre, std::string("RFID\0*.RFI", 10));
    EXPECT_EQ(dialegs->fitxers.at(0).carpeta, m.carpeta_actual);
    EXPECT_EQ(entrades(a.pagina_rfid().biblio_rfid()), (std::vector<std::string>{"AA=1", "BB=2"}));
    EXPECT_EQ(b(a.pagina_rfid().fitxer_rfid()->text()), "primeres.rfi");
    EXPECT_EQ(m.fitxer_targetes, cami("primeres.rfi"));
    a.pagina_rfid().Command4_Click();
    EXPECT_EQ(entrades(a.pagina_rfid().biblio_rfid()), (std::vector<std::string>{"CC=3", "DD=256"}));
    // Card 256 cannot be expected by an item: the chooser leaves it out.
    EXPECT_EQ(entrades(a.pagina_rfid().Escollir_RFID()), (std::vector<std::string>{"RFID ", "RFID 003"}));
    // Closing the library writes the list back to the model. Card 256 is still in the table and in
    // the count of 2, although the chooser does not offer it.
    a.pagina_rfid().RFID_acceptar_Click(4);
    EXPECT_EQ(m.targetes_rfid, "#CC=3#DD=256#");
    EXPECT_EQ(m.n_targetes, 2);
}

TEST_F(AccionsRfid, ACancelledChoiceCreatesNoFile)
{
    ACCIONS& a = obrir_biblioteca();
    // No answer has been queued for the file dialog, and that makes it a cancelled one.
    a.pagina_rfid().Command4_Click(); // cancelled
    EXPECT_EQ(m.fitxer_targetes, "");
    a.pagina_rfid().rfid_1()->setText(QStringLiteral("AB"));
    a.pagina_rfid().rfid_0()->setText(QStringLiteral("1"));
    a.pagina_rfid().RFID_acceptar_Click(0);
    m.us_rfid = -1;
    a.pagina_rfid().RFID_acceptar_Click(4);
    // "Tancar" names the card file after the exercise; no ".RFI" was made.
    EXPECT_EQ(m.fitxer_targetes, cami("exercici.rfi"));
    EXPECT_FALSE(QFile::exists(carpeta.path() + QStringLiteral("/.RFI")));
}

TEST_F(AccionsRfid, ABadCardFileKeepsTheTable)
{
    QFile f(cp1252::a_qstring(cami("dolent.rfi")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file is written by hand because one made with desar_rfid would read back. It must be
    // closed before the dialog opens it, or the bytes could still be in QFile's buffer.
    f.write("\"QUIBOLET8.2\"\r\n1\r\n\"X=1\"\r\n");
    f.close();
    m.targetes_rfid = "#OLD=7#";
    m.n_targetes = 1;
    ACCIONS& a = obrir_biblioteca();
    dialegs->respostes_fitxer = {cami("dolent.rfi")};
    a.pagina_rfid().Command4_Click();
    ASSERT_EQ(caixes.textos().size(), 1u);
    EXPECT_NE(caixes.textos()[0].find(missatge(45)), std::string::npos);
    EXPECT_EQ(m.targetes_rfid, "#OLD=7#");
    EXPECT_EQ(entrades(a.pagina_rfid().biblio_rfid()), std::vector<std::string>{"OLD=7"});
}

TEST_F(AccionsRfid, LibraryEditsAndTheTableOnClose)
{
    ACCIONS& a = obrir_biblioteca();
    // Box 1 takes the code and box 0 the number; button 0 then adds the pair to the list. The pair
    // is not checked for repeats at this point, so "A=1" may stand there twice until the table is
    // built.
    auto associar = [&](const char* codi, const char* n) {
        a.pagina_rfid().rfid_1()->setText(QString::fromLatin1(codi));
        a.pagina_rfid().rfid_0()->setText(QString::fromLatin1(n));
        a.pagina_rfid().RFID_acceptar_Click(0);
    };
    associar("A", "1");
    associar("B", "2");
    associar("A", "1");
    associar("C", ""); // no number: nothing added, both boxes emptied
    EXPECT_TRUE(a.pagina_rfid().rfid_1()->text().isEmpty());
    associar("X#Y", "3"); // the table cannot keep it: refused, left in the boxes
    EXPECT_EQ(caixes.mostrades.size(), 1u);
    EXPECT_EQ(a.pagina_rfid().rfid_1()->text(), QStringLiteral("X#Y"));
    a.pagina_rfid().RFID_acceptar_Click(1);
    EXPECT_EQ(entrades(a.pagina_rfid().biblio_rfid()), (std::vector<std::string>{"A=1", "B=2", "A=1"}));
    // Back into the boxes, and deleted.
    a.pagina_rfid().biblio_rfid()->setCurrentRow(1);
    a.pagina_rfid().biblio_rfid_DblClick();
    EXPECT_EQ(a.pagina_rfid().rfid_1()->text(), QStringLiteral("B"));
    EXPECT_EQ(a.pagina_rfid().rfid_0()->text(), QStringLiteral("2"));
    associar("D", "4");
    a.pagina_rfid().biblio_rfid()->setCurrentRow(3);
    a.pagina_rfid().biblio_rfid_KeyDown(0x2E);
    EXPECT_EQ(m.targetes_modificades, -1);
    EXPECT_EQ(m.targetes_rfid, ""); // the table changes on closing only
    // "Acceptar" on the library associates what the boxes hold and closes it; the repeat is dropped.
    a.pagina_rfid().rfid_1()->setText(QStringLiteral("C"));
    a.pagina_rfid().rfid_0()->setText(QStringLiteral("3"));
    a.Canc_Click(1);
    // The list is A, B, A, C when the dialog accepts. The second "A=1" is dropped as the table is
    // built, which leaves three cards.
    EXPECT_EQ(m.targetes_rfid, "#A=1#B=2#C=3#");
    EXPECT_EQ(m.n_targetes, 3);
    EXPECT_EQ(m.modificat, -1);
}

TEST_F(AccionsRfid, TheValueBoxInformsOnly)
{
    ACCIONS& a = obrir_biblioteca();
    const std::pair<const char*, bool> casos[] = {{"", false}, {"0", false}, {"-1", true}, {"257", true}, {"abc", true}};
    for (const auto& [text, missatge_93] : casos) {
        caixes.mostrades.clear();
        a.pagina_rfid().rfid_0()->setText(QString::fromLatin1(text));
        a.pagina_rfid().rfid_0_LostFocus();
        // The whole list of messages is compared, so a valid value must show none and a bad one
        // exactly one. The text is left as typed in both cases.
        EXPECT_EQ(caixes.textos(), missatge_93 ? std::vector<std::string>{missatge(93)} : std::vector<std::string>{})
            << text;
        EXPECT_EQ(a.pagina_rfid().rfid_0()->text(), QString::fromLatin1(text));
    }
}

TEST_F(AccionsRfid, TheItemsCards)
{
    m.targetes_rfid = "#AA=1#BB=5#CC=7#DD=26#";
    m.n_targetes = 4;
    // Each card is a group of "I" and two hexadecimal digits, so card 26 will be appended as
    // "I1A".
    editat.targetes = "I01I05I07";
    ACCIONS& a = obrir();
    a.Canc_Click(8);
    EXPECT_EQ(entrades(a.pagina_rfid().Llista_RFID()), (std::vector<std::string>{"RFID 001", "RFID 005", "RFID 007"}));
    // The header entry does nothing; a card already there is not added twice.
    a.pagina_rfid().Escollir_RFID()->setCurrentIndex(0);
    a.pagina_rfid().Escollir_RFID_Click();
    // The chooser holds its header and then cards 1, 5, 7 and 26. Index 2 is therefore RFID 005,
    // already on the item, and index 4 is RFID 026.
    a.pagina_rfid().Escollir_RFID()->setCurrentIndex(2);
    a.pagina_rfid().Escollir_RFID_Click();
    EXPECT_EQ(editat.targetes, "I01I05I07");
    a.pagina_rfid().Escollir_RFID()->setCurrentIndex(4);
    a.pagina_rfid().Escollir_RFID_Click();
    EXPECT_EQ(editat.targetes, "I01I05I07I1A");
    // Removing RFID 005.
    a.pagina_rfid().Llista_RFID()->setCurrentRow(1);
    a.pagina_rfid().Llista_RFID_KeyDown(0x2E);
    EXPECT_EQ(editat.targetes, "I01I07I1A");
    EXPECT_EQ(m.modificat, -1);
    // In series mode the token goes to the end when the caret is at 0, the card string stays.
    a.teclat(10)->setChecked(true);
    a.Paraula()->setText(QStringLiteral("{Zona 001}"));
    a.Paraula()->setCursorPosition(0);
    a.pagina_rfid().Escollir_RFID()->setCurrentIndex(4);
    a.pagina_rfid().Escollir_RFID_Click();
    EXPECT_EQ(b(a.Paraula()->text()), "{Zona 001}{RFID 026}");
    EXPECT_EQ(editat.targetes, "I01I07I1A");
    // "Cancel·lar" puts the item back.
    a.Canc_Click(0);
    EXPECT_EQ(editat.targetes, "I01I05I07");
}

// Cards laid on the reader are numbered, kept in a card file, read back, and expected by an item; the code the
// player then takes from the reader is the item's answer.
TEST_F(AccionsRfid, CardsFromTheReaderToAnItemsAnswer)
{
    ACCIONS& a = obrir_biblioteca();
    const std::string uids[2] = {std::string("\x04\xC1\x5E\x22", 4), std::string("\x04\x10\x20\x30", 4)};
    std::vector<std::string> codis;
    // The reader keeps the identity set last, so after the loop it still shows the second card.
    // The check at the end relies on that.
    for (int k = 0; k < 2; ++k) {
        sim.uid = uids[k];
        int pas = 0;
        buscar([&] {
            if (pas++ == 1) {
                sim.posar_targeta();
                return true;
            }
            return false;
        });
        codis.push_back(b(a.pagina_rfid().rfid_1()->text()));
        a.pagina_rfid().rfid_0()->setText(QString::number(k + 1));
        a.pagina_rfid().RFID_acceptar_Click(0);
    }
    // Setting the text is enough to name the card file: the exercise's folder and ".RFI" are added
    // and the full path goes into the model.
    a.pagina_rfid().fitxer_rfid()->setText(QStringLiteral("targetes"));
    EXPECT_EQ(m.fitxer_targetes, cami("targetes.RFI"));
    a.pagina_rfid().RFID_acceptar_Click(4);
    ASSERT_TRUE(desar_rfid(m, serveis, m.fitxer_targetes));

    Model llegit;
    ASSERT_TRUE(llegir_rfid(llegit, serveis, cami("targetes.RFI")));
    EXPECT_EQ(llegit.targetes_rfid, "#" + codis[0] + "=1#" + codis[1] + "=2#");
    // An item that expects card 2.
    m.targetes_rfid = llegit.targetes_rfid;
    m.n_targetes = llegit.n_targetes;
    delete w.data();
    ACCIONS& item = obrir();
    item.Canc_Click(8);
    item.pagina_rfid().Escollir_RFID()->setCurrentIndex(2);
    item.pagina_rfid().Escollir_RFID_Click();
    item.Canc_Click(1);
    EXPECT_EQ(editat.targetes, "I02");
    // The frame is still that of the second card. Its hex text is found in the table read from
    // disk with "=2" after it, and this gives the same "I02" that the item stores.
    EXPECT_EQ(codi_rfid(llegit, rfid::TextoAHex(sim.trama_targeta())), "I02");
}

} // namespace

namespace {

TEST_F(AccionsRfid, CaptionsInSpanish)
{
    // The language has to be set before the dialog is opened, as its captions are checked straight
    // after opening. The name is kept in cp1252, with "ñ" as the single byte F1.
    idioma() = "espa\xF1ol";
    ACCIONS& a = obrir();
    EXPECT_EQ(a.pagina_rfid().Command3()->text(), QStringLiteral("Crear Fichas RFID"));
    EXPECT_EQ(a.pagina_rfid().RFID_acceptar(3)->text(), QStringLiteral("Buscar Código  RFID"));
    EXPECT_EQ(a.pagina_rfid().RFID_acceptar(4)->text(), QStringLiteral("Cerrar"));
}

} // namespace
