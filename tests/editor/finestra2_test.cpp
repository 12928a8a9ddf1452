// The order-cell window over a real planning window (offscreen): every kind of order written into a cell and
// read back from the item's lines, the submenus by the exercise's counts, and the re-edit of a filled cell.
#include "core/model.h"
#include "devices/serveis_dispositius.h"
#include "core/textos/textos.h"
#include "editor/finestra2.h"
#include "dialogs/paraules.h"
#include "dialogs/rec_graf.h"
#include "editor/planificar.h"
#include "platform/obridors.h"
#include "platform/punter.h"
#include "support/dialegs_guionats.h"
#include "support/emergents_guionats.h"
#include "support/finestra_exercici_gravada.h"
#include "support/mci_gravador.h"
#include "support/modal.h"
#include "text/cp1252.h"
#include "../core/idioma_prova.h"
#include "planificar_prova.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace cp1252;

namespace {

// The byte that separates entries in a stored line. An item's list starts with its number of
// lines, so "1" + S + "A.bmp" + S + "B.bmp" is one line holding two entries.
const std::string S = "\xBB";

// Keeps one planning window w and, on top of it, the order-cell window f. Popups (e) and dialogs
// (dialegs) take their answers from what a test scripts before the click that needs them. Edits of
// an item's lists land in the lines held by w, so resetting w and calling obrir starts again from
// the model.
class Finestra2Prova : public IdiomaRestaurat {
protected:
    void SetUp() override
    {
        IdiomaRestaurat::SetUp();
        idioma() = idioma_catala;
        dialegs = std::make_shared<DialegsGuionats>();
        serveis.dialegs = dialegs;
        // Index 0 is a spare slot: items count from 1, so a size of 4 gives items 1 to 3.
        m.items.resize(4); // three items
        m.items[1].estimuls = "1" + S + "A.bmp" + S + "B.bmp";
    }

    // The window opened on cell (fila, columna) of a list, as the grid handlers prepare it.
    Finestra2& obrir(int llista = llista_estimuls, int fila = 1, int columna = 3, const std::string& text = {})
    {
        // The planning window is built once and then reused, so several calls in a row add to the
        // same lines. A test that wants fresh lines from m resets f and then w first.
        if (!w) {
            w = std::make_unique<planificar>(m, prova::cap_finestra(), dispositius, serveis, obridors, punter,
                                             gravador_mci, nullptr, &e);
            mostrar_llistes(*w, m, 1);
        }
        w->ordres().llista_objectiu = llista;
        // Destroys the old window before the new one is built; the assignment alone would
        // construct the new one while the old still existed. References returned by earlier calls
        // dangle from here on.
        f.reset();
        f = std::make_unique<Finestra2>(m, serveis, *w, e, gravador_mci);
        f->setWindowTitle(a_qstring(missatge(1)));
        // Row and column travel as text, both counted from 1. With A.bmp and B.bmp in the row,
        // column 3 is the place after the last entry, so the default call appends.
        f->dada(0)->setText(QString::number(fila));
        f->dada(1)->setText(QString::number(columna));
        f->posar_text(text);
        return *f;
    }

    std::string linia(int n = 1) { return linies().estimuls.at(static_cast<size_t>(n)); }

    Model m;
    ObridorsFinestres obridors;
    Punter punter;
    EmergentsGuionats e;
    mci::MciGravador gravador_mci;
    // The device service, with nothing connected.
    ServeisDispositius dispositius;
    std::shared_ptr<DialegsGuionats> dialegs;
    Serveis serveis;
    // Declared after the objects it refers to and before f: members are destroyed in reverse, so f
    // goes first, then w, then what they use.
    std::unique_ptr<planificar> w;
    // The lines the window edits.
    LiniesItem& linies() { return w->ordres().linies_item(); }
    std::unique_ptr<Finestra2> f;
};

// Answers the text dialog: position and text, then Acceptar (or Cancel·lar).
void respondre_paraules(const QString& posicio, const QString& text, bool acceptar = true,
                        QString* posicio_vista = nullptr, QString* text_vist = nullptr)
{
    // The handler runs later, while the dialog is modal, so it copies its arguments. Call this
    // before the action that opens the dialog, and keep the two out pointers valid until then.
    en_modal<paraules>([=](paraules* d) {
        if (posicio_vista)
            *posicio_vista = d->Combo1()->currentText();
        if (text_vist)
            *text_vist = d->Text1()->toPlainText();
        // A null string leaves the field alone, which is how a test keeps the seeded value; an
        // empty but non-null one would clear it.
        if (!posicio.isNull())
            d->Combo1()->setEditText(posicio);
        if (!text.isNull())
            d->Text1()->setPlainText(text);
        d->Command1_Click(acceptar ? 1 : 0);
    });
}

} // namespace

TEST(Finestra2Valors, WaitOrderByTable)
{
    // The order stores ten times the number typed, with comma or point accepted: 1,5 gives 15 and
    // 0.25 gives 2.5. Text that is no number counts as 0, while an empty answer gives no order at
    // all.
    const struct {
        const char* resposta;
        const char* ordre;
    } casos[] = {{"1,5", "ESPERA_15"}, {"0.25", "ESPERA_2.5"}, {"0,3", "ESPERA_3"}, {"2", "ESPERA_20"},
                 {"abc", "ESPERA_0"},  {"", ""}};
    // The order word depends on the language and this test has no fixture to put it back, so it is
    // saved and restored by hand.
    const std::string abans = idioma();
    idioma() = idioma_catala;
    for (const auto& c : casos)
        EXPECT_EQ(ordre_espera(c.resposta), c.ordre) << c.resposta;
    idioma() = abans;
    // The way back divides by ten and writes the locale's decimal sign, so 15 becomes 1,5 or 1.5
    // according to the machine.
    const QString coma = QLocale().decimalPoint();
    EXPECT_EQ(defecte_espera("10"), QStringLiteral("1"));
    EXPECT_EQ(defecte_espera("15"), QStringLiteral("1") + coma + QStringLiteral("5"));
    EXPECT_EQ(defecte_espera(""), QStringLiteral("0"));
    // Pads to three digits and keeps only the last three, so 1234 comes out as 234.
    EXPECT_EQ(tres_xifres(1), "001");
    EXPECT_EQ(tres_xifres(12), "012");
    EXPECT_EQ(tres_xifres(1234), "234");
}

TEST(Finestra2Valors, MediaEntriesByExtension)
{
    // The extension decides, in upper or lower case, once outer blanks and a suffix such as :P050
    // or :T023 are set aside. A png does not count as media here.
    const struct {
        const char* text;
        bool media;
    } casos[] = {{"a.bmp", true},          {"C:\\fotos\\a.gif:P050", true}, {"so.WAV:T023", true},
                 {"peli.avi", true},       {"a.png", false},                {"CENTRAT_foto_1.png", false},
                 {"ESPERA_15", false},     {"\xB1", false},                 {"  b.jpg  ", true}};
    for (const auto& c : casos)
        EXPECT_EQ(es_entrada_media(c.text), c.media) << c.text;
}

TEST_F(Finestra2Prova, WaitThroughTheInputBox)
{
    const struct {
        std::optional<QString> resposta;
        std::string linia;
        bool inserit;
    } casos[] = {{QStringLiteral("1,5"), "A.bmp" + S + "B.bmp" + S + "ESPERA_15", true},
                 {QStringLiteral("0.25"), "A.bmp" + S + "B.bmp" + S + "ESPERA_2.5", true},
                 {QString(), "A.bmp" + S + "B.bmp", false},
                 {std::nullopt, "A.bmp" + S + "B.bmp", false}};
    for (const auto& c : casos) {
        // f refers to *w, so it goes first. Rebuilding w reloads the line from m; otherwise the
        // second case would find ESPERA_15 already there.
        f.reset();
        w.reset();
        Finestra2& f = obrir();
        e.respostes_entrada = {c.resposta};
        f.mn_ord_Click(4);
        EXPECT_EQ(linia(), c.linia);
        EXPECT_EQ(f.acceptat(), c.inserit);
        EXPECT_EQ(e.entrades.back().defecte, QStringLiteral("1"));
        EXPECT_EQ(e.entrades.back().titol.toStdString(), "Temps d'espera");
    }
}

TEST_F(Finestra2Prova, OrdersInEachLanguage)
{
    // The words change with the language, the numbers after them do not. Galician differs from
    // Catalan in all four, Spanish only in the close order.
    const struct {
        const std::string* llengua;
        const char* espera;
        const char* color;
        const char* tancar;
        const char* cfont;
    } casos[] = {{&idioma_catala, "ESPERA_15", "COLOR_255", "TANCAR_", "CFONT_65280"},
                 {&idioma_espanyol, "ESPERA_15", "COLOR_255", "CERRAR_", "CFONT_65280"},
                 {&idioma_galego, "ESPERAR_15", "COR_255", "PECHAR_", "CFUENTE_65280"}};
    for (const auto& c : casos) {
        idioma() = *c.llengua;
        m.items[1].estimuls.clear();
        f.reset();
        w.reset();
        // Into the first cell of an empty list, each order in front of the one before.
        e.respostes_entrada = {QStringLiteral("1,5")};
        // w stays alive through the four calls, so the entries pile up. Each goes in at column 1,
        // which is why the line checked below reads in reverse: the wait, made first, ends up
        // last.
        obrir(llista_estimuls, 1, 1).mn_ord_Click(4);
        dialegs->respostes_color = {255};
        obrir(llista_estimuls, 1, 1).Canc_Click(5);
        Finestra2& t = obrir(llista_estimuls, 1, 1);
        // The close order only fills the text and enables Acceptar; nothing is accepted until
        // Canc_Click(1).
        t.mn_ord_Click(5);
        EXPECT_FALSE(t.acceptat());
        EXPECT_TRUE(t.Canc(1)->isEnabled());
        t.Canc_Click(1);
        dialegs->respostes_color = {65280};
        obrir(llista_estimuls, 1, 1).mn_ord_Click(2);
        EXPECT_EQ(linia(), std::string(c.cfont) + S + c.tancar + S + c.color + S + c.espera) << *c.llengua;
        // The window's captions follow the language.
        EXPECT_EQ(de_qstring(f->Canc(1)->text()), traduir("Finestra2|Canc | 1|c|"));
    }
    idioma() = idioma_espanyol;
    Finestra2& es = obrir();
    EXPECT_EQ(es.Canc(0)->text().toStdString(), "Cancelar");
    EXPECT_EQ(es.mn_ord(4)->text().toStdString(), "Esperar un tiempo");
}

TEST_F(Finestra2Prova, EveryOrderKind)
{
    const std::string sep(1, '\xB1');
    struct Cas {
        const char* nom;
        std::function<void(Finestra2&)> accio;
        std::string ordre; // "" nothing inserted
    };
    // Orders that ask for a colour, file or text are accepted as soon as the answer arrives, and
    // so is the series separator. An item or an output only fills the text and needs
    // Canc_Click(1). Menu indexes count from 0 and orders from 1, so mn_item_Click(2) writes
    // ITEM_003. For a zone picture, a number already in the answer wins (p.bmp004); without one,
    // the clicked zone is added (p.bmp002).
    const Cas casos[] = {
        {"text colour", [this](Finestra2& f) { dialegs->respostes_color = {65280}; f.mn_ord_Click(2); },
         "CFONT_65280"},
        {"text background colour", [this](Finestra2& f) { dialegs->respostes_color = {16711680}; f.mn_ord_Click(3); },
         "CTFONS_16711680"},
        {"window colour cancelled", [this](Finestra2& f) { dialegs->respostes_color = {std::nullopt}; f.Canc_Click(5); },
         ""},
        {"background picture", [this](Finestra2& f) { e.respostes_fitxer = {"f.bmp:P050"}; f.mn_ord_Click(0); },
         "GFONS_f.bmp:P050___"},
        {"background picture cancelled", [](Finestra2& f) { f.mn_ord_Click(0); }, ""},
        {"series separator", [](Finestra2& f) { f.mn_ord_Click(9); }, sep},
        {"picture", [this](Finestra2& f) { e.respostes_fitxer = {"a.gif"}; f.Canc_Click(3); }, "a.gif"},
        {"sound", [this](Finestra2& f) { e.respostes_fitxer = {"s.wav"}; f.Canc_Click(7); }, "s.wav"},
        {"any file", [this](Finestra2& f) { e.respostes_fitxer = {"x.qbl"}; f.Canc_Click(8); }, "x.qbl"},
        {"item then accept", [](Finestra2& f) { f.mn_item_Click(2); f.Canc_Click(1); }, "ITEM_003"},
        {"zone picture", [this](Finestra2& f) { e.respostes_fitxer = {"p.bmp004"}; f.mn_zona_Click(1); },
         "ZFONS_p.bmp004"},
        {"zone picture without its zone", [this](Finestra2& f) { e.respostes_fitxer = {"p.bmp"}; f.mn_zona_Click(1); },
         "ZFONS_p.bmp002"},
        {"zone text", [](Finestra2& f) { respondre_paraules(QStringLiteral("Peu"), QStringLiteral("Adeu")); f.mn_zona_text_Click(1); },
         "ZTEXT_PEU_Adeu002"},
        {"positioned text", [](Finestra2& f) { respondre_paraules(QStringLiteral("Centrat"), QStringLiteral("Hola")); f.Canc_Click(4); },
         "CENTRAT_Hola"},
        {"positioned text cancelled", [](Finestra2& f) { respondre_paraules(QStringLiteral("Centrat"), QStringLiteral("Hola"), false); f.Canc_Click(4); },
         ""},
        {"output on", [](Finestra2& f) { f.mn_control_on_Click(0); f.Canc_Click(1); }, "Control ON_001"},
        {"output off", [](Finestra2& f) { f.mn_control_off_Click(1); f.Canc_Click(1); }, "Control OFF_002"},
        {"cancel", [](Finestra2& f) { f.mn_item_Click(0); f.Canc_Click(0); }, ""},
    };
    dispositius.dispositius().placa_num_p = 2;
    for (const auto& c : casos) {
        // Good reactions, row 1 after its last entry.
        m.items[1].reaccions_be = "1" + S + "G.wav";
        f.reset();
        w.reset();
        Finestra2& f = obrir(llista_be, 1, 2);
        c.accio(f);
        EXPECT_EQ(linies().be.at(1), c.ordre.empty() ? "G.wav" : "G.wav" + S + c.ordre) << c.nom;
        EXPECT_EQ(f.acceptat(), !c.ordre.empty()) << c.nom;
    }
    // The choosers were seeded by kind and told the window's caption.
    ASSERT_GE(e.fitxers.size(), 6u);
    // Requests pile up over all the cases in table order, cancelled ones included: 0 and 1 are the
    // background pictures, 2 the picture, 3 the sound, 4 any file, 5 and 6 the zone pictures. A
    // new case that opens a chooser in between shifts these indexes.
    EXPECT_EQ(e.fitxers[0].caption, missatge(34));
    EXPECT_EQ(e.fitxers[2].entrada, ":*.GIF");
    EXPECT_EQ(e.fitxers[2].caption, missatge(1));
    EXPECT_EQ(e.fitxers[3].entrada, ":*.WAV");
    EXPECT_EQ(e.fitxers[4].entrada, ":*.*");
    EXPECT_EQ(e.fitxers[5].entrada, "002");
    EXPECT_EQ(e.fitxers[5].caption, missatge(77));
}

TEST_F(Finestra2Prova, InstructionAndNewLines)
{
    // The instruction row; a new line of the bad reactions.
    m.consigna = "i.bmp";
    e.respostes_fitxer = {"c.wav", "m.wav"};
    obrir(llista_consigna, 1, 1).Canc_Click(7);
    // The instruction is written straight to the model, with no line count in front, and column 1
    // puts the sound ahead of i.bmp.
    EXPECT_EQ(m.consigna, "c.wav" + S + "i.bmp");
    obrir(llista_mal, 1, 1).Canc_Click(7);
    EXPECT_EQ(linies().mal.at(1), "m.wav");
    EXPECT_EQ(linies().n_mal, 1);
    // The action list is never written here, nor a list without a target.
    e.respostes_fitxer = {"x.wav", "y.wav"};
    // An answer is waiting for the chooser, so a cancelled choice cannot be what leaves the window
    // unaccepted: the target list is.
    Finestra2& a = obrir(llista_accio, 1, 1);
    a.Canc_Click(7);
    EXPECT_FALSE(a.acceptat());
    Finestra2& z = obrir(0, 1, 1);
    z.Canc_Click(7);
    EXPECT_FALSE(z.acceptat());
}

TEST_F(Finestra2Prova, SubmenusFollowTheCounts)
{
    Finestra2& f = obrir();
    auto textos = [&f](const char* nom) {
        std::vector<std::string> v;
        for (QAction* a : f.submenu(nom)->actions())
            v.push_back(de_qstring(a->text()) + (a->isEnabled() ? "" : " (off)"));
        return v;
    };
    EXPECT_EQ(textos("mn_item"), (std::vector<std::string>{"Item 1", "Item 2", "Item 3"}));
    // With no zones and no outputs these submenus are not empty: each keeps one disabled entry as
    // a placeholder.
    EXPECT_EQ(textos("mn_zona"), (std::vector<std::string>{"Sense zones (off)"}));
    EXPECT_EQ(textos("mn_zona_text"), (std::vector<std::string>{"Sense zones (off)"}));
    EXPECT_EQ(textos("mn_control_on"), (std::vector<std::string>{"Engegar (off)"}));
    EXPECT_FALSE(f.mn_ord(1)->isVisible());

    m.zones.resize(3);
    dispositius.dispositius().placa_num_p = 2;
    Finestra2& g = obrir();
    // A second helper is needed because obrir has destroyed the window behind f, to which the
    // first lambda still refers.
    auto textos_g = [&g](const char* nom) {
        std::vector<std::string> v;
        for (QAction* a : g.submenu(nom)->actions())
            v.push_back(de_qstring(a->text()));
        return v;
    };
    EXPECT_EQ(textos_g("mn_zona"), (std::vector<std::string>{"Zona 1", "Zona 2"}));
    EXPECT_EQ(textos_g("mn_control_off"), (std::vector<std::string>{"Aturar 1", "Aturar 2"}));

    // The order menu pops up from "Ordres"; an item chosen there waits for Acceptar.
    e.respostes_menu = {"mn_item_2"};
    g.Canc_Click(2);
    EXPECT_EQ(e.menus.back(), "mn_op");
    EXPECT_EQ(g.text(), "ITEM_003");
    EXPECT_TRUE(g.Canc(1)->isEnabled());
    EXPECT_FALSE(g.acceptat());
    // Acceptar follows Text1 without its blanks.
    g.posar_text("   ");
    EXPECT_FALSE(g.Canc(1)->isEnabled());
}

TEST_F(Finestra2Prova, ReEditByTable)
{
    struct Cas {
        std::string abans;
        std::function<void()> guio;
        std::string despres;
        std::function<void()> comprovar;
    };
    // Filled by the dialog handler and read by comprovar in the same case. They stand outside the
    // table because its lambdas hold references to them.
    QString posicio, text;
    const std::string sep(1, '\xB1');
    // The old entry is taken apart to seed its dialog and put together again with the answer.
    // GFONS_C:\f\a.bmp___ offers C:\f\a.bmp, and the answer b.gif gives GFONS_b.gif___;
    // ZTEXT_CENTRAT_Hola002 offers CENTRAT and Hola and keeps its zone 002. Cases with an empty
    // script, like the cancelled ones, give back the old text.
    const std::vector<Cas> casos = {
        {"ESPERA_15", [this] { e.respostes_entrada = {QStringLiteral("2")}; }, "ESPERA_20",
         [this] { EXPECT_EQ(e.entrades.back().defecte, QStringLiteral("1") + QLocale().decimalPoint() + QStringLiteral("5")); }},
        {"COLOR_255", [this] { dialegs->respostes_color = {std::nullopt}; }, "COLOR_255",
         [this] { EXPECT_EQ(dialegs->colors_inicials.back(), std::optional<uint32_t>(255)); }},
        {"COLOR_255", [this] { dialegs->respostes_color = {128}; }, "COLOR_128", {}},
        {"CFONT_12", [this] { dialegs->respostes_color = {7}; }, "CFONT_7", {}},
        {"CTFONS_12", [this] { dialegs->respostes_color = {std::nullopt}; }, "CTFONS_12", {}},
        {"GFONS_C:\\f\\a.bmp___", [this] { e.respostes_fitxer = {"b.gif"}; }, "GFONS_b.gif___",
         [this] { EXPECT_EQ(e.fitxers.back().entrada, "C:\\f\\a.bmp"); EXPECT_EQ(e.fitxers.back().caption, missatge(34)); }},
        {"C:\\f\\a.gif:P050", [] {}, "C:\\f\\a.gif:P050",
         [this] { EXPECT_EQ(e.fitxers.back().entrada, "C:\\f\\a.gif:P050"); EXPECT_EQ(e.fitxers.back().caption, missatge(1)); }},
        {"a.gif:P050", [this] { e.respostes_fitxer = {"b.bmp"}; }, "b.bmp", {}},
        {"ZFONS_C:\\p.bmp003", [this] { e.respostes_fitxer = {"q.bmp001"}; }, "ZFONS_q.bmp001",
         [this] { EXPECT_EQ(e.fitxers.back().entrada, "C:\\p.bmp003"); EXPECT_EQ(e.fitxers.back().caption, missatge(77)); }},
        {"ZTEXT_CENTRAT_Hola002", [&] { respondre_paraules(QStringLiteral("Peu"), QStringLiteral("Adeu"), true, &posicio, &text); },
         "ZTEXT_PEU_Adeu002", [&] { EXPECT_EQ(posicio, QStringLiteral("CENTRAT")); EXPECT_EQ(text, QStringLiteral("Hola")); }},
        {"ZTEXT_CENTRAT_Hola002", [&] { respondre_paraules({}, {}, false); }, "ZTEXT_CENTRAT_Hola002", {}},
        {"CAPÇALERA_Bon dia"_cp, [&] { respondre_paraules({}, QStringLiteral("Bona nit"), true, &posicio, &text); },
         "CAPÇALERA_Bona nit"_cp, [&] { EXPECT_EQ(posicio, QString::fromUtf8("CAPÇALERA")); EXPECT_EQ(text, QStringLiteral("Bon dia")); }},
        {"ITEM_001", [this] { e.respostes_menu = {"mn_item_2"}; }, "ITEM_003", [this] { EXPECT_EQ(e.menus.back(), "mn_item"); }},
        {"ITEM_001", [] {}, "ITEM_001", {}},
        {"TANCAR_", [] {}, "TANCAR_", {}},
        {"Control ON_001", [] {}, "Control ON_001", {}},
        {"Control OFF_002", [] {}, "Control OFF_002", {}},
        {"FONT_Arial 12", [] {}, "FONT_Arial 12", {}},
        {sep, [] {}, sep, {}},
    };
    for (const auto& c : casos) {
        f.reset();
        w.reset();
        // Text1 gets the old entry while the line still holds only A.bmp and B.bmp. Column 2 is
        // B.bmp's place, so the result lands just before it.
        Finestra2& f = obrir(llista_estimuls, 1, 2, c.abans);
        c.guio();
        // The answers must be scripted before this call, which opens the dialog. A cancelled
        // dialog still accepts, with the old text: the caller removes the old entry afterwards, so
        // without that the entry would be lost.
        f.Text1_DblClick();
        // Exactly one accept: the result goes in front of the old entry, which the caller then removes.
        EXPECT_TRUE(f.acceptat()) << c.abans;
        EXPECT_EQ(linia(), "A.bmp" + S + c.despres + S + "B.bmp") << c.abans;
        if (c.comprovar)
            c.comprovar();
    }
}

namespace {

// The three "Fitxers" buttons open the real chooser on the exercise's folder, listing the files of the kind the
// button stands for, with nothing chosen yet.
TEST_F(Finestra2Prova, FileButtonsOpenTheExerciseFolderWithTheirType)
{
    QTemporaryDir carpeta;
    const QString anterior = QDir::currentPath();
    for (const char* nom : {"a.gif", "b.JPG", "c.wav", "d.mp3", "e.txt", "f.qbl"}) {
        QFile fitxer(carpeta.filePath(QLatin1String(nom)));
        ASSERT_TRUE(fitxer.open(QIODevice::WriteOnly));
        fitxer.write("x");
    }
    QDir::setCurrent(carpeta.path());
    m.carpeta_actual = de_qstring(carpeta.path()) + "/";
    w = std::make_unique<planificar>(m, prova::cap_finestra(), dispositius, serveis, obridors, punter, gravador_mci,
                                     nullptr, &e);
    mostrar_llistes(*w, m, 1);
    w->ordres().llista_objectiu = llista_estimuls;

    struct Cas {
        int boto;
        int tipus; // the message that names the type shown
        QStringList fitxers;
    };
    const Cas casos[] = {
        {3, 39, {QStringLiteral("a.gif"), QStringLiteral("b.JPG")}},
        {7, 40, {QStringLiteral("c.wav"), QStringLiteral("d.mp3")}},
        {8, 44,
         {QStringLiteral("a.gif"), QStringLiteral("b.JPG"), QStringLiteral("c.wav"), QStringLiteral("d.mp3"),
          QStringLiteral("e.txt"), QStringLiteral("f.qbl")}},
    };
    for (const Cas& c : casos) {
        Finestra2 g(m, serveis, *w, EmergentsEditor::reals(), gravador_mci);
        g.setWindowTitle(a_qstring(missatge(1)));
        g.dada(0)->setText(QStringLiteral("1"));
        g.dada(1)->setText(QStringLiteral("3"));
        g.show();
        QString vista, tipus;
        QStringList llista;
        // A marker that differs from an empty selection: if the handler never ran, it would still
        // be here and the check below would fail.
        QString triat = QStringLiteral("?");
        // Set up before the click, because the click does not return until the chooser closes.
        // That is also why the handler can capture these locals by reference.
        const QPointer<QTimer> vigilant = en_modal<RecGraf>([&](RecGraf* r) {
            vista = r->carpeta_file1();
            tipus = r->Tipus_fitxer->currentText();
            for (int i = 0; i < r->File1->count(); ++i)
                llista.append(r->File1->item(i)->text());
            triat = r->seleccio_file1();
            QTest::mouseClick(r->Command1[1], Qt::LeftButton);
        });
        QTest::mouseClick(g.Canc(c.boto), Qt::LeftButton);
        acabar_modal(vigilant);
        EXPECT_EQ(vista, QDir(carpeta.path()).canonicalPath()) << c.boto;
        EXPECT_EQ(tipus, a_qstring(missatge(c.tipus))) << c.boto;
        EXPECT_EQ(llista, c.fitxers) << c.boto;
        EXPECT_EQ(triat, QString()) << c.boto;
        // Cancelled: the window stays open as it was.
        EXPECT_FALSE(g.acceptat()) << c.boto;
        EXPECT_TRUE(g.isVisible()) << c.boto;
    }
    // Put back before the temporary folder is deleted on leaving the scope, since the process
    // would otherwise be left in a folder that is gone.
    QDir::setCurrent(anterior);
}

} // namespace
