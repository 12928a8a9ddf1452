// The general menu: page building and every edit on a real menu exercise and a real settings file.
#include "core/ajustos.h"
#include "core/fitxer_qbl.h"
#include "core/llistes.h"
#include "core/menu_general.h"
#include "core/textos/textos.h"
#include "platform/imatges.h"
#include "platform/ini.h"
#include "support/caixes_enregistrades.h"
#include "support/cap_servei.h"
#include "support/dispositius_exercici_gravats.h"
#include "support/finestra_exercici_gravada.h"
#include "support/menu_gravat.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives each test a program folder of its own, a temporary one that is also the current folder,
// with a saved menu exercise in it. Tests fill the settings file through entrades, run the menu
// code on the shared state e_, and look at the result through clau, which reads the file and not
// the memory. engegador_ and triador_ record the page restarts and file choices instead of
// carrying them out.
class Menu : public ::testing::Test {
protected:
    void SetUp() override
    {
        idioma() = idioma_catala;
        anterior_ = QDir::currentPath();
        // Set before anything is written: fitxer_ajustos() follows this variable, so it is what
        // brings the settings file into the temporary folder.
        qputenv("QUIBOLET_CARPETA", dir_.path().toUtf8());
        carpeta_ = dir_.path().toStdString();
        QDir::setCurrent(dir_.path());
        // The menu exercise: 12 zones, 12 items, saved and read back as the program does.
        Model menu;
        nou_exercici(menu, prova::cap_finestra(), prova::cap_dispositiu());
        // Thirteen places for twelve zones and items: both are numbered from 1, and place 0 isn't
        // filled here.
        menu.zones.resize(13);
        menu.items.resize(13);
        for (int i = 1; i <= 12; ++i) {
            menu.zones[static_cast<size_t>(i)] = Zona{i * 10, 0, i * 10 + 9, 9, "", "", ""};
            menu.items[static_cast<size_t>(i)].reaccions_be = "";
        }
        ASSERT_TRUE(desar_qbl(menu, prova::cap_finestra(), prova::cap_servei(), carpeta_ + "/qbl.menu",
                              carpeta_treball()));
    }
    // Runs before dir_ is destroyed, so the process has left the temporary folder by the time it
    // is removed.
    void TearDown() override
    {
        qunsetenv("QUIBOLET_CARPETA");
        QDir::setCurrent(anterior_);
    }
    // Reads qbl.menu into a fresh model on every call, so no picture or reaction of one page
    // survives into the next, then has carregar_menu fill in the page that e_ asks for. The load
    // is checked with EXPECT_TRUE because gtest's fatal ASSERT macros need a function that returns
    // void.
    Model carregar(int n_menu, int pagina)
    {
        Model m;
        nou_exercici(m, prova::cap_finestra(), prova::cap_dispositiu());
        EXPECT_TRUE(
            llegir_qbl(m, prova::cap_finestra(), prova::cap_dispositiu(), prova::cap_servei(), carpeta_ + "/qbl.menu"));
        e_.n_menu = static_cast<int16_t>(n_menu);
        e_.pagina_menu = static_cast<int16_t>(pagina);
        carregar_menu(m, e_);
        return m;
    }
    // Entry k has three keys, for k = 2 "2aud", "2graf" and "2qbl", holding relative file names;
    // "num" holds how many entries there are.
    void entrades(int n)
    {
        for (int k = 1; k <= n; ++k) {
            const std::string s = std::to_string(k);
            ASSERT_TRUE(ini::escriure(fitxer_ajustos(), "menu", s + "aud", "s" + s + ".wav"));
            ASSERT_TRUE(ini::escriure(fitxer_ajustos(), "menu", s + "graf", "g" + s + ".gif"));
            ASSERT_TRUE(ini::escriure(fitxer_ajustos(), "menu", s + "qbl", "e" + s + ".qbl"));
        }
        ASSERT_TRUE(ini::escriure(fitxer_ajustos(), "menu", "num", std::to_string(n)));
    }
    std::string clau(const std::string& k) { return ini::llegir(fitxer_ajustos(), "menu", k); }

    QTemporaryDir dir_;
    QString anterior_;
    std::string carpeta_;
    EstatMenu e_;
    // The page restarts and the file choices the edits asked for.
    prova::EngegadorMenuGravat engegador_;
    prova::TriadorMenuGravat triador_;
};

} // namespace

// The first page shows entries 1 to 11 in the zones of the same number, and zone 12 leads on when
// there are more. A later page keeps zone 1 for going back: with `pagina` 11, zone z shows entry
// 11 + z - 1, so zone 2 has entry 12 and zone 11 has entry 21, and zone 12 leads on only if
// entries remain.
TEST_F(Menu, TaulaDePagines)
{
    entrades(30);
    const std::string c = carpeta_ + "/";
    struct Cas {
        // `n` is the count handed over in memory, separate from the 30 entries in the settings
        // file: with 10, zone 11 stays empty although an entry 11 is stored.
        int n, pagina;
        std::vector<std::string> imatges; // zones 1..12 ("" = as the menu exercise has it)
        std::vector<std::string> reaccions;
    };
    auto g = [&](int k) { return c + "g" + std::to_string(k) + ".gif"; };
    // A reaction is a list: the count 1, the separator byte, then the exercise to open or, on the
    // arrows, a page order such as MENU-SEG_.
    auto r = [&](int k) { return "1\xBB" + c + "e" + std::to_string(k) + ".qbl"; };
    const std::string ant = c + "menu_ant.wmf", seg = c + "menu_seg.wmf";
    const std::vector<Cas> casos = {
        {10, 0, {g(1), g(2), g(3), g(4), g(5), g(6), g(7), g(8), g(9), g(10), "", ""},
         {r(1), r(2), r(3), r(4), r(5), r(6), r(7), r(8), r(9), r(10), "", ""}},
        {11, 0, {g(1), g(2), g(3), g(4), g(5), g(6), g(7), g(8), g(9), g(10), g(11), ""},
         {r(1), r(2), r(3), r(4), r(5), r(6), r(7), r(8), r(9), r(10), r(11), ""}},
        {30, 0, {g(1), g(2), g(3), g(4), g(5), g(6), g(7), g(8), g(9), g(10), g(11), seg},
         {r(1), r(2), r(3), r(4), r(5), r(6), r(7), r(8), r(9), r(10), r(11), "1\xBBMENU-SEG_"}},
        {25, 11, {ant, g(12), g(13), g(14), g(15), g(16), g(17), g(18), g(19), g(20), g(21), seg},
         {"1\xBBMENU-ANT_", r(12), r(13), r(14), r(15), r(16), r(17), r(18), r(19), r(20), r(21), "1\xBBMENU-SEG_"}},
        {12, 11, {ant, g(12), "", "", "", "", "", "", "", "", "", ""},
         {"1\xBBMENU-ANT_", r(12), "", "", "", "", "", "", "", "", "", ""}},
        {21, 11, {ant, g(12), g(13), g(14), g(15), g(16), g(17), g(18), g(19), g(20), g(21), ""},
         {"1\xBBMENU-ANT_", r(12), r(13), r(14), r(15), r(16), r(17), r(18), r(19), r(20), r(21), ""}},
    };
    for (const auto& cas : casos) {
        const Model m = carregar(cas.n, cas.pagina);
        for (int i = 1; i <= 12; ++i) {
            EXPECT_EQ(m.zones[static_cast<size_t>(i)].imatge, cas.imatges[static_cast<size_t>(i - 1)])
                << cas.n << "/" << cas.pagina << " zona " << i;
            EXPECT_EQ(m.items[static_cast<size_t>(i)].reaccions_be, cas.reaccions[static_cast<size_t>(i - 1)])
                << cas.n << "/" << cas.pagina << " item " << i;
        }
        // Sounds follow the entries; the previous-page arrow has none.
        EXPECT_EQ(m.zones[2].so, c + (cas.pagina ? "s12.wav" : "s2.wav"));
        EXPECT_EQ(m.zones[1].so, cas.pagina ? "" : c + "s1.wav");
    }
    // The page pictures are real metafiles.
    QFile f(QString::fromStdString(ant));
    // The test itself puts no such file in the folder, so opening it also shows that it was made
    // along the way.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(imatges::llegir_wmf(f.readAll()).isNull());
}

TEST_F(Menu, EliminarInserirCopiarEnganxar)
{
    entrades(5);
    e_.n_menu = 5;
    e_.pagina_menu = 0;
    e_.zona_menu_clicada = 2;
    Model m;
    // Edit 2 deletes the clicked entry: 3, 4 and 5 each move down one number, and the keys of the
    // old last entry are emptied so nothing stale stays beyond the new count.
    ASSERT_TRUE(editar_menu(m, prova::cap_servei(), e_, engegador_, triador_, 2));
    EXPECT_EQ(clau("num"), "4");
    EXPECT_EQ(e_.n_menu, 4);
    EXPECT_EQ(clau("1graf"), "g1.gif");
    EXPECT_EQ(clau("2graf"), "g3.gif");
    EXPECT_EQ(clau("4qbl"), "e5.qbl");
    EXPECT_EQ(clau("5aud"), "");
    EXPECT_EQ(clau("5graf"), "");
    EXPECT_EQ(clau("5qbl"), "");

    // Copy entry 1, paste it at zone 3 of the first page.
    e_.zona_menu_clicada = 1;
    // Edit 5 copies the entry into place 0 of menu_general, which is free because entries are
    // numbered from 1.
    ASSERT_TRUE(editar_menu(m, prova::cap_servei(), e_, engegador_, triador_, 5));
    EXPECT_EQ(e_.menu_general[0].graf, "g1.gif");
    e_.zona_menu_clicada = 3;
    // Edit 6 inserts that copy ahead of the clicked entry: g1, g3, g4, g5 becomes g1, g3, g1, g4,
    // g5. Place 0 is emptied afterwards.
    ASSERT_TRUE(editar_menu(m, prova::cap_servei(), e_, engegador_, triador_, 6));
    EXPECT_EQ(clau("num"), "5");
    EXPECT_EQ(clau("3graf"), "g1.gif");
    EXPECT_EQ(clau("4graf"), "g4.gif");
    EXPECT_EQ(clau("5graf"), "g5.gif");
    EXPECT_EQ(e_.menu_general[0], EntradaMenu{});
    EXPECT_EQ(engegador_.pagines.size(), 2u); // copy restarts nothing

    // Insert on the second page: zone 2 is entry 12 ... here past the end, so after the last entry.
    e_.pagina_menu = 11;
    e_.zona_menu_clicada = 2;
    ASSERT_TRUE(editar_menu(m, prova::cap_servei(), e_, engegador_, triador_, 1));
    EXPECT_EQ(clau("num"), "6");
    EXPECT_EQ(clau("6graf"), "");
    EXPECT_EQ(clau("5graf"), "g5.gif");
}

TEST_F(Menu, MenuBuitTreballaAmbDotzeEntrades)
{
    Model m;
    e_.n_menu = 0;
    e_.zona_menu_clicada = 4;
    // A count of 0 is taken as twelve entries, so one insertion gives 13.
    ASSERT_TRUE(editar_menu(m, prova::cap_servei(), e_, engegador_, triador_, 1));
    EXPECT_EQ(clau("num"), "13");
}

TEST_F(Menu, TriarImatgeIExercici)
{
    entrades(3);
    // A reference, so it keeps up with the starting names the chooser is given, in call order, as
    // the edits below run.
    const std::vector<std::string>& vistos = triador_.entrades;
    // Answers are used one per choice, and "" stands for a cancelled one. A chosen path inside the
    // folder is stored relative to it, here as "nova.gif" and "sub/ex.qbl".
    triador_.respostes = {carpeta_ + "/nova.gif", "", carpeta_ + "/sub/ex.qbl"};
    Model m;
    e_.n_menu = 3;
    // Past the end: appends entry 4, and the count is written.
    e_.zona_menu_clicada = 7;
    ASSERT_TRUE(editar_menu(m, prova::cap_servei(), e_, engegador_, triador_, 3));
    EXPECT_EQ(clau("num"), "4");
    EXPECT_EQ(clau("4graf"), "nova.gif");
    // A cancelled choice keeps the old picture.
    e_.zona_menu_clicada = 2;
    ASSERT_TRUE(editar_menu(m, prova::cap_servei(), e_, engegador_, triador_, 3));
    EXPECT_EQ(clau("2graf"), "g2.gif");
    // The exercise starts from the current one made absolute.
    ASSERT_TRUE(editar_menu(m, prova::cap_servei(), e_, engegador_, triador_, 4));
    EXPECT_EQ(clau("2qbl"), "sub/ex.qbl");
    ASSERT_EQ(vistos.size(), 3u);
    // Entry 4 was new and had no picture to start from. A picture is offered as stored, an
    // exercise with its full path.
    EXPECT_EQ(vistos[0], "");
    EXPECT_EQ(vistos[1], "g2.gif");
    EXPECT_EQ(vistos[2], carpeta_ + "/e2.qbl");
    // An entry without an exercise starts from "*.qbl".
    e_.zona_menu_clicada = 4;
    triador_.respostes = {""};
    ASSERT_TRUE(editar_menu(m, prova::cap_servei(), e_, engegador_, triador_, 4));
    EXPECT_EQ(vistos.back(), "*.qbl");
    EXPECT_EQ(triador_.captions, std::vector<std::string>(4, missatge(89)));
}

TEST_F(Menu, EditsReadTheSettingsFileAfreshAndAFailedWriteIsReported)
{
    entrades(3);
    CaixesEnregistrades caixes;
    Model m;
    Serveis serveis;
    serveis.caixes = &caixes;
    e_.n_menu = 3;
    // Left-overs of an earlier edit in memory: the settings file's (empty) keys win.
    e_.menu_general.assign(6, EntradaMenu{"vell.wav", "vell.gif", "vell.qbl"});
    e_.zona_menu_clicada = 1;
    // Edit 1 puts an empty entry at the clicked place, so the three stored ones become 2 to 4.
    ASSERT_TRUE(editar_menu(m, serveis, e_, engegador_, triador_, 1));
    EXPECT_EQ(clau("num"), "4");
    EXPECT_EQ(clau("1graf"), "");
    EXPECT_EQ(clau("2graf"), "g1.gif");
    EXPECT_EQ(clau("4graf"), "g3.gif");
    EXPECT_EQ(clau("4aud"), "s3.wav");
    EXPECT_TRUE(caixes.textos().empty());

    // The program folder gone: nothing can be written, and the user is told.
    const std::string fitxer = fitxer_ajustos();
    // From here on fitxer_ajustos() names a file in the absent folder, which is why the earlier
    // path was kept in `fitxer`: the last check reads the old file, where the count must still be
    // 4 after the failed delete.
    qputenv("QUIBOLET_CARPETA", (dir_.path() + QStringLiteral("/no-hi-es")).toUtf8());
    e_.zona_menu_clicada = 2;
    EXPECT_FALSE(editar_menu(m, serveis, e_, engegador_, triador_, 2));
    ASSERT_EQ(caixes.textos().size(), 1u);
    EXPECT_NE(caixes.textos()[0].find(fitxer_ajustos()), std::string::npos);
    EXPECT_EQ(ini::llegir(fitxer, "menu", "num"), "4");
}
