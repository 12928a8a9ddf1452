// The main window's menus driven by action name: the design tree, files, speed, language, report switch,
// shortcuts, device windows, the general menu and help.
#include "player/form1_prova.h"

#include "core/fitxer_qbl.h"
#include "core/llistes.h"
#include "core/menu_general.h"
#include "core/textos/textos.h"
#include "dialogs/rec_graf.h"
#include "platform/dialegs_qt.h"
#include "platform/finestres.h"
#include "platform/ini.h"
#include "platform/programes.h"
#include "player/esdeveniments.h"
#include "support/cap_servei.h"
#include "support/dialegs_guionats.h"
#include "support/espera_carrega.h"
#include "support/dispositius_exercici_gravats.h"
#include "support/espera_carrega.h"
#include "support/finestra_exercici_gravada.h"
#include "support/menu_gravat.h"
#include "support/modal.h"
#include "support/teclejar.h"
#include "support/processos.h"
#include "support/programes_gravats.h"
#include "text/cp1252.h"
#include "text/vbtext.h"

#include <QClipboard>
#include <QImage>
#include <QTimer>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QMenuBar>
#include <QTest>

#include <algorithm>
#include <vector>

namespace {

QStringList ql(std::initializer_list<const char*> l)
{
    QStringList r;
    for (const char* s : l)
        r << QString::fromUtf8(s);
    return r;
}

QStringList noms(const QMenu* menu)
{
    QStringList r;
    for (const QAction* a : menu->actions())
        r << (a->menu() ? a->menu()->objectName() : a->objectName());
    return r;
}

class MenusProva : public Form1Prova {
protected:
    void SetUp() override
    {
        Form1Prova::SetUp();
        idioma() = idioma_catala;
    }
    void TearDown() override
    {
        Form1Prova::TearDown();
        idioma() = idioma_catala;
    }
    // The window loaded, with scripted file dialogs.
    Form1& w()
    {
        if (!f) {
            jugador();
            dialegs = std::make_shared<DialegsGuionats>();
            f->serveis().dialegs = dialegs;
        }
        return *f;
    }
    QAction* accio(const char* nom, int index = -1) { return w().menus().accio(nom, index); }
    std::string fitxer(const char* nom) const { return cp1252::de_qstring(cami(nom)); }
    void desar_exercici(const char* nom, int items)
    {
        Model ex;
        nou_exercici(ex, prova::cap_finestra(), prova::cap_dispositiu());
        ex.items.resize(static_cast<size_t>(items) + 1);
        ASSERT_TRUE(desar_qbl(ex, prova::cap_finestra(), prova::cap_servei(), fitxer(nom), carpeta_treball()));
    }
    // A home folder of the test's own (its desktop and applications folders), and a.qbl saved and opened.
    QString casa_i_exercici()
    {
        const QString casa = cami("casa");
        EXPECT_TRUE(QDir().mkpath(casa + QStringLiteral("/.config")));
        qputenv("HOME", casa.toUtf8());
        qputenv("XDG_CONFIG_HOME", (casa + QStringLiteral("/.config")).toUtf8());
        qputenv("XDG_DATA_HOME", (casa + QStringLiteral("/.local/share")).toUtf8());
        desar_exercici("a.qbl", 1);
        w();
        dialegs->respostes_fitxer = {fitxer("a.qbl")};
        accio("mn_disc", 1)->trigger();
        return casa;
    }
    // bin/xdg-open: an opener that notes its start (bin/engegat) and gives up (exit 3) only when the test opens its
    // gate (bin/porta). The gate is polled, with a limit of its own so that a program that waits for the opener
    // cannot hang the test.
    QString obridor_amb_porta()
    {
        QDir().mkpath(cami("bin"));
        const QString obridor = cami("bin/xdg-open");
        escriure(obridor, "#!/bin/sh\nd=\"$(dirname \"$0\")\"\n: > \"$d/engegat\"\ni=0\n"
                          "while [ ! -e \"$d/porta\" ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done\nexit 3\n");
        EXPECT_TRUE(QFile::setPermissions(obridor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        return obridor;
    }
    // The window's timers run: a timer of the test's own fires five times.
    static bool temporitzadors_corren()
    {
        int tocs = 0;
        QTimer rellotge;
        QObject::connect(&rellotge, &QTimer::timeout, [&] { ++tocs; });
        rellotge.start(100);
        return QTest::qWaitFor([&] { return tocs >= 5; }, prova::espera_ms(10000));
    }
    std::shared_ptr<DialegsGuionats> dialegs;
};

TEST_F(MenusProva, ArbreDelDisseny)
{
    MenusForm1& mn = w().menus();
    QStringList barra;
    for (const QAction* a : w().menuBar()->actions())
        barra << a->menu()->objectName();
    EXPECT_EQ(barra, ql({"mn_opcions", "mn_conf", "mn_id", "mn_Ajuda"}));
    EXPECT_EQ(noms(mn.mn_opcions()),
              ql({"mn_inici", "mn_d", "mn_FITXERS", "mn_engegar", "mn_inf", "mn_FI"}));
    EXPECT_EQ(noms(mn.accio("mn_d")->menu()), QStringList(5, QStringLiteral("mn_disc")));
    EXPECT_EQ(noms(mn.accio("mn_inf")->menu()), QStringList(2, QStringLiteral("mn_informe")));
    EXPECT_EQ(noms(mn.mn_conf()), ql({"mn_menu_cfg", "mn_mrx", "mn_mrx", "mn_mrx", "mn_rfid", "mn_vel",
                                               "mn_rec_s", "mn_xarxa"}));
    EXPECT_EQ(noms(mn.accio("mn_rec_s", 0)->menu()), QStringList(5, QStringLiteral("mn_nafuro")));
    EXPECT_EQ(noms(mn.mn_Ajuda()), ql({"Ajuda", "Quant_a"}));
    EXPECT_EQ(noms(mn.mn_medit()), ql({"mn_m_edit", "mn_m_edit", "mn_m_edit", "mn_m_edit", "mn_m_edit",
                                                "mn_m_edit"}));
    EXPECT_EQ(noms(mn.accio("mn_m_edit", 1)->menu()), QStringList(2, QStringLiteral("mn_m_edit_e")));

    // The design captions, as kept for a key without text.
    const std::pair<const char*, int> entrades[] = {{"mn_disc", 3}, {"mn_informe", 0}, {"mn_velocitat", 3},
                                                    {"mn_rec_s", 0}, {"Ajuda", -1}, {"mn_m_edit_e", 1}};
    const char* captions[] = {"Recuperar ", "Veure Infome", "Incial 100", "Recononeixement de sons", "Index",
                              "Execici"};
    for (size_t i = 0; i < std::size(entrades); ++i)
        EXPECT_EQ(mn.accio(entrades[i].first, entrades[i].second)->text(), QString::fromUtf8(captions[i]));

    // States at design time.
    EXPECT_TRUE(mn.accio("mn_nafuro", 0)->isEnabled());
    for (int i = 1; i <= 4; ++i)
        EXPECT_FALSE(mn.accio("mn_nafuro", i)->isEnabled()) << i;
    for (int i = 0; i <= 5; ++i)
        EXPECT_EQ(mn.accio("mn_m_edit", i)->isEnabled(), i != 4) << i;
    EXPECT_FALSE(mn.accio("mn_mrx", 1)->isVisible());
    EXPECT_FALSE(mn.accio("mn_mrx", 2)->isVisible());
    EXPECT_EQ(mn.accio("mn_engegar")->shortcut(), QKeySequence(Qt::Key_F5));
    for (auto [nom, i] : {std::pair{"mn_menu_cfg", -1}, {"mn_informe", 1}, {"mn_idioma", 0}, {"mn_idioma", 2}})
        EXPECT_TRUE(mn.accio(nom, i)->isCheckable()) << nom;
    EXPECT_FALSE(mn.mn_medit()->menuAction()->isVisible() && w().menuBar()->actions().contains(mn.mn_medit()->menuAction()));
}

TEST_F(MenusProva, DesarAfegeixQblINomesSiNoAcabaExactament)
{
    ASSERT_TRUE(QDir(carpeta.path()).mkdir(QStringLiteral("x")));
    w();
    m.items.resize(4);
    m.modificat = -1;
    dialegs->respostes_fitxer = {fitxer("x/a"), fitxer("x/B.QBL"), fitxer("x/c.qbl")};
    for (int i = 0; i < 3; ++i)
        accio("mn_disc", 2)->trigger();
    EXPECT_EQ(m.modificat, 0);
    EXPECT_EQ(QDir(cami("x")).entryList(QDir::Files, QDir::Name),
              ql({"B.QBL.qbl", "a.qbl", "c.qbl"}));
    Model llegit;
    nou_exercici(llegit, prova::cap_finestra(), prova::cap_dispositiu());
    ASSERT_TRUE(
        llegir_qbl(llegit, prova::cap_finestra(), prova::cap_dispositiu(), prova::cap_servei(), fitxer("x/a.qbl")));
    EXPECT_EQ(llegit.n_items(), 3);
    // The save dialog offers the current file and starts in the program folder.
    ASSERT_EQ(dialegs->fitxers.size(), 3u);
    EXPECT_TRUE(dialegs->fitxers[0].desar);
    EXPECT_EQ(dialegs->fitxers[0].titol, cp1252::de_utf8("Fitxers Planificació Quibolet"));
    EXPECT_EQ(dialegs->fitxers[1].nom, fitxer("x/a.qbl"));
}

TEST_F(MenusProva, ObrirCancel_latDeixaUnExerciciBuit)
{
    desar_exercici("a.qbl", 2);
    w();
    m.items.resize(6);
    dialegs->respostes_fitxer = {""};
    accio("mn_disc", 1)->trigger();
    Model nou;
    nou_exercici(nou, prova::cap_finestra(), prova::cap_dispositiu());
    EXPECT_EQ(m.n_items(), nou.n_items());
    EXPECT_TRUE(m.fitxer_actual.empty());
    // Planificar and Engegar with no exercise ask for one first; cancelled, nothing more happens.
    bool editor = false;
    w().obridors().registrar("planificar", [&](QWidget*, bool) { editor = true; });
    accio("mn_FITXERS")->trigger();
    accio("mn_engegar")->trigger();
    EXPECT_EQ(dialegs->fitxers.size(), 3u);
    EXPECT_FALSE(editor);
    EXPECT_EQ(w().execucio().engegades(), 0);

    // Chosen: loaded, the caption names it, and both entries go on.
    dialegs->respostes_fitxer = {fitxer("a.qbl")};
    accio("mn_disc", 1)->trigger();
    EXPECT_EQ(m.n_items(), 2);
    EXPECT_EQ(w().windowTitle(), QStringLiteral("QUIBOLET - ") + cami("a.qbl"));
    accio("mn_FITXERS")->trigger();
    EXPECT_TRUE(editor);
    accio("mn_engegar")->trigger();
    EXPECT_EQ(w().execucio().engegades(), 1);
}

TEST_F(MenusProva, RecuperarLaCopiaDeSeguretat)
{
    w();
    {
        Model copia;
        nou_exercici(copia, prova::cap_finestra(), prova::cap_dispositiu());
        copia.items.resize(6);
        ASSERT_TRUE(desar_qbl(copia, prova::cap_finestra(), prova::cap_servei(), copia_desfer(), carpeta_treball()));
    }
    caixes.respostes = {Caixes::Resposta::cancel, Caixes::Resposta::ok};
    accio("mn_disc", 3)->trigger();
    EXPECT_EQ(m.n_items(), 1);
    accio("mn_disc", 3)->trigger();
    EXPECT_EQ(m.n_items(), 5);
    ASSERT_EQ(caixes.mostrades.size(), 2u);
    EXPECT_EQ(caixes.mostrades[0].text, missatge(94) + missatge(30));
    EXPECT_EQ(caixes.mostrades[0].botons, Caixes::Botons::ok_cancel);
    EXPECT_EQ(caixes.mostrades[0].icona, Caixes::Icona::critica);
}

TEST_F(MenusProva, CadaClicDeFitxersDescarregaLesAltresFinestres)
{
    w();
    accio("mn_rfid")->trigger();
    accio("mn_xarxa", 0)->trigger();
    QWidget* lector = w().obridors().substitut("frmKRD13Mv2");
    ASSERT_NE(lector, nullptr);
    EXPECT_TRUE(lector->isVisible());
    EXPECT_NE(w().obridors().substitut("FXARXA"), nullptr);
    EXPECT_EQ(RegistreFinestres::actual().comptar(), 3);
    dialegs->respostes_fitxer = {""};
    accio("mn_disc", 2)->trigger();
    EXPECT_EQ(RegistreFinestres::actual().comptar(), 1);
    EXPECT_TRUE(RegistreFinestres::actual().esta_carregada(&w()));
}

TEST_F(MenusProva, CalibrarWebcamEsModalIDespresAllibera)
{
    w();
    bool obert = false;
    en_modal<QDialog>([&](QDialog* d) {
        obert = d->objectName() == QStringLiteral("MDLL_CALIB");
        d->close();
    });
    accio("mn_mrx", 0)->trigger();
    EXPECT_TRUE(obert);
    EXPECT_TRUE(dispositius.ha_cridat("MRXFinalitza"));
}

TEST_F(MenusProva, Velocitat)
{
    w();
    auto captions = [&] {
        return std::vector<std::string>{accio("mn_velocitat", 0)->text().toStdString(),
                                        accio("mn_velocitat", 1)->text().toStdString(),
                                        accio("mn_velocitat", 2)->text().toStdString()};
    };
    using V = std::vector<std::string>;
    accio("mn_velocitat", 1)->trigger();
    EXPECT_EQ(captions(), (V{"+ Ràpid 125", "Normal 100", "- Ràpid 80"}));
    EXPECT_EQ(estat_execucio().velocitat, 1.0f);
    accio("mn_velocitat", 0)->trigger();
    EXPECT_EQ(estat_execucio().velocitat, 0.8f);
    EXPECT_EQ(captions(), (V{"+ Ràpid 156", "Normal 124", "- Ràpid 99"}));
    accio("mn_velocitat", 0)->trigger();
    accio("mn_velocitat", 0)->trigger();
    EXPECT_EQ(captions(), (V{"+ Ràpid 244", "Normal 195", "- Ràpid 156"}));
    accio("mn_velocitat", 3)->trigger();
    EXPECT_EQ(estat_execucio().velocitat, 1.0f);
    accio("mn_velocitat", 2)->trigger();
    EXPECT_EQ(estat_execucio().velocitat, 1.25f);
    EXPECT_EQ(captions(), (V{"+ Ràpid 100", "Normal 80", "- Ràpid 64"}));
    EXPECT_EQ(accio("mn_velocitat", 3)->text(), QStringLiteral("Incial 100"));
}

TEST_F(MenusProva, IdiomaDesaTradueixIRecanviaElModel)
{
    w();
    // An order word that Spanish spells otherwise.
    std::string paraula;
    for (int n : {10, 62, 63, 64, 65, 66, 69, 76, 79, 91})
        if (vb::ucase(missatges_catala(n)) != vb::ucase(missatges_espanyol(n))) {
            paraula = vb::ucase(missatges_catala(n));
            break;
        }
    ASSERT_FALSE(paraula.empty());
    const std::string llista = "1\xBB" + paraula + "_2";
    m.items[1].estimuls = llista;
    m.consigna = llista;

    accio("mn_idioma", 1)->trigger();
    EXPECT_EQ(idioma(), idioma_espanyol);
    EXPECT_TRUE(llegir(cami("quibolet.ini")).contains("idioma=espa\xF1ol"));
    EXPECT_TRUE(accio("mn_idioma", 1)->isChecked());
    EXPECT_FALSE(accio("mn_idioma", 0)->isChecked());
    EXPECT_EQ(accio("mn_disc", 0)->text(), QStringLiteral("Nuevo"));
    EXPECT_EQ(accio("mn_velocitat", 0)->text(), QStringLiteral("+ Rápido 125"));
    EXPECT_EQ(m.items[1].estimuls, canviar_idioma_text(llista, idioma_catala, idioma_espanyol));
    EXPECT_NE(m.items[1].estimuls, llista);

    accio("mn_idioma", 2)->trigger();
    EXPECT_EQ(accio("mn_disc", 0)->text(), QStringLiteral("Novo"));
    EXPECT_EQ(m.items[1].estimuls, canviar_idioma_text(llista, idioma_catala, idioma_galego));
    EXPECT_TRUE(llegir(cami("quibolet.ini")).contains("idioma=galego"));

    // A restart reads it back.
    f.reset();
    idioma() = idioma_catala;
    ASSERT_TRUE(finestra().carregar(""));
    EXPECT_EQ(idioma(), idioma_galego);
    EXPECT_TRUE(f->menus().accio("mn_idioma", 2)->isChecked());
}

// A language in the settings file that is none of the three (hand-edited or damaged): the program speaks
// Catalan, ticks it, and its boxes and captions say what they should, never nothing.
TEST_F(MenusProva, IdiomaDesconegutTornaAlCatala)
{
    for (const char* valor : {"klingon", "Catala", "espa\xC3\xB1ol", "\xFF\xFE"}) {
        f.reset();
        idioma() = idioma_galego;
        escriure(cami("quibolet.ini"), QByteArray("[inici]\r\nidioma=") + valor + "\r\n");
        caixes.mostrades.clear();
        w();
        EXPECT_EQ(idioma(), idioma_catala) << valor;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(accio("mn_idioma", i)->isChecked(), i == 0) << valor;
        EXPECT_EQ(accio("mn_disc", 4)->text(), QStringLiteral("Crear Drecera"));
        accio("Quant_a")->trigger();
        ASSERT_EQ(caixes.mostrades.size(), 1u);
        EXPECT_FALSE(missatges_catala(14).empty());
        EXPECT_EQ(caixes.mostrades[0].text, missatges_catala(14));
        EXPECT_EQ(caixes.mostrades[0].titol, missatges_catala(15));
        // The start window speaks Catalan and ticks it too.
        inici* i = nullptr;
        tancar_inici = false;
        QString boto;
        bool catala = false;
        en_modal<inici>([&](inici* finestra) {
            i = finestra;
            boto = finestra->Command1(7)->text();
            catala = finestra->ct_idioma(0)->isChecked();
            finestra->descarregar();
        });
        accio("mn_inici")->trigger();
        tancar_inici = true;
        EXPECT_NE(i, nullptr);
        EXPECT_EQ(boto, QStringLiteral("Menú Exercici"));
        EXPECT_TRUE(catala) << valor;
    }
}

TEST_F(MenusProva, InformeAutomaticEsDesaIEsLlegeix)
{
    w();
    accio("mn_informe", 1)->trigger();
    EXPECT_EQ(w().estat().informe_flag, -1);
    EXPECT_TRUE(accio("mn_informe", 1)->isChecked());
    EXPECT_EQ(ini::llegir(fitxer("quibolet.ini"), "inici", "informe_flag"), "-1");
    f.reset();
    ASSERT_TRUE(finestra().carregar(""));
    EXPECT_TRUE(f->menus().accio("mn_informe", 1)->isChecked());
    f->menus().accio("mn_informe", 1)->trigger();
    EXPECT_EQ(ini::llegir(fitxer("quibolet.ini"), "inici", "informe_flag"), "0");
    EXPECT_FALSE(f->menus().accio("mn_informe", 1)->isChecked());
}

TEST_F(MenusProva, DreceresAlEscriptoriIAlMenuDeProgrames)
{
    const QString casa = casa_i_exercici();
    ASSERT_TRUE(QDir().mkpath(casa + QStringLiteral("/Desktop")));
    accio("mn_disc", 4)->trigger();
    EXPECT_TRUE(caixes.mostrades.empty());
    EXPECT_TRUE(QFile::exists(casa + QStringLiteral("/Desktop/a.qbl.desktop")));
    EXPECT_TRUE(QFile::exists(casa + QStringLiteral("/.local/share/applications/quibolet/a.qbl.desktop")));

    // Without an exercise both calls fail, and each failure is told: which shortcut, and why.
    caixes.mostrades.clear();
    m.fitxer_actual.clear();
    accio("mn_disc", 4)->trigger();
    ASSERT_EQ(caixes.mostrades.size(), 2u);
    const char* quins[] = {"Drecera a l'escriptori: ", "Drecera al menú d'aplicacions: "};
    for (int i = 0; i < 2; ++i) {
        const auto& c = caixes.mostrades[static_cast<size_t>(i)];
        EXPECT_EQ(c.text, missatge(80) + " E: 52\r\n\r\n" + cp1252::de_utf8(quins[i]) +
                              cp1252::de_utf8("l'exercici no és a cap fitxer: deseu-lo primer"));
        EXPECT_EQ(c.botons, Caixes::Botons::ok);
    }
}

// The desktop is the folder the system names for it (XDG user folders); an account that has none yet gets it
// made, and one that cannot be made is told by name, while the applications-menu entry is still made.
TEST_F(MenusProva, EscriptoriQueNoExisteEsCreaIElQueNoEsPotCrearEsDiu)
{
    const QString casa = casa_i_exercici();
    escriure(casa + QStringLiteral("/bloc"), "no és una carpeta");
    const QString aplicacions = casa + QStringLiteral("/.local/share/applications/quibolet/a.qbl.desktop");
    struct Cas {
        const char* escriptori; // XDG_DESKTOP_DIR, under $HOME
        bool fet;
    } casos[] = {{"Escriptori", true}, {"bloc/Escriptori", false}};
    for (const Cas& c : casos) {
        escriure(casa + QStringLiteral("/.config/user-dirs.dirs"),
                 QByteArray("XDG_DESKTOP_DIR=\"$HOME/") + c.escriptori + "\"\n");
        QFile::remove(aplicacions);
        caixes.mostrades.clear();
        accio("mn_disc", 4)->trigger();
        const QString drecera = casa + QLatin1Char('/') + QLatin1String(c.escriptori) + QStringLiteral("/a.qbl.desktop");
        EXPECT_EQ(QFile::exists(drecera), c.fet) << c.escriptori;
        EXPECT_TRUE(QFile::exists(aplicacions)) << c.escriptori;
        if (c.fet) {
            EXPECT_TRUE(caixes.mostrades.empty());
            EXPECT_TRUE(llegir(drecera).contains("Exec="));
        } else {
            ASSERT_EQ(caixes.mostrades.size(), 1u);
            EXPECT_EQ(caixes.mostrades[0].text,
                      missatge(80) + " E: 76\r\n\r\n" + cp1252::de_utf8("Drecera a l'escriptori: ") +
                          "no s'ha pogut crear la carpeta " + cp1252::de_qstring(casa) + "/bloc/Escriptori");
        }
    }
}

TEST_F(MenusProva, MenuGeneral)
{
    prova::TriadorMenuGravat triador;
    triador_menu = &triador;
    w();
    accio("mn_menu_cfg")->trigger();
    EXPECT_EQ(w().accions_menus().configurar_menu(), -1);
    EXPECT_TRUE(accio("mn_menu_cfg")->isChecked());
    accio("mn_menu_cfg")->trigger();
    EXPECT_EQ(w().accions_menus().configurar_menu(), 0);
    EXPECT_FALSE(accio("mn_menu_cfg")->isChecked());

    // No entries: nothing runs.
    EstatMenu& e = w().accions_menus().menu_general();
    e.n_menu = 0;
    w().accions_menus().menu_engegar(0);
    EXPECT_EQ(w().execucio().engegades(), 0);
    desar_exercici("qbl.menu", 12);
    e.n_menu = 14;
    w().accions_menus().menu_engegar(14);
    EXPECT_EQ(w().execucio().engegades(), 0);
    // A later page: the menu exercise is loaded, page 11 laid into it (the previous-page arrow's reaction on the
    // first item) and run.
    w().accions_menus().menu_engegar(11);
    EXPECT_EQ(e.pagina_menu, 11);
    EXPECT_EQ(m.n_items(), 12);
    EXPECT_EQ(m.items[1].reaccions_be, "1\xBBMENU-ANT_");
    EXPECT_EQ(w().execucio().engegades(), 1);

    // The edit popup's entries edit the entry under the right-clicked zone in the settings file; each edit that
    // writes restarts the page. Entries as "picture|exercise", 1 to [menu] num.
    const std::string ini = fitxer("quibolet.ini");
    for (const char* k : {"1graf", "1qbl", "2graf", "2qbl"})
        ini::escriure(ini, "menu", k, std::string(1, k[0] == '1' ? 'a' : 'b') + (k[1] == 'g' ? ".png" : ".qbl"));
    ini::escriure(ini, "menu", "num", "2");
    e.menu_general.assign(1, EntradaMenu{});
    e.n_menu = 2;
    e.pagina_menu = 0;
    e.zona_menu_clicada = 1;
    // The picture, then the exercise.
    triador.respostes = {fitxer("c.png"), fitxer("d.qbl")};
    auto entrades = [&] {
        std::vector<std::string> r;
        const int n = static_cast<int>(vb::val(ini::llegir(ini, "menu", "num")));
        for (int k = 1; k <= n; ++k) {
            const std::string graf = ini::llegir(ini, "menu", std::to_string(k) + "graf");
            const std::string qbl = ini::llegir(ini, "menu", std::to_string(k) + "qbl");
            r.push_back(graf.substr(graf.find_last_of("/\\") + 1) + "|" + qbl.substr(qbl.find_last_of("/\\") + 1));
        }
        return r;
    };
    ASSERT_EQ(entrades(), (std::vector<std::string>{"a.png|a.qbl", "b.png|b.qbl"}));
    using V = std::vector<std::string>;
    struct Pas {
        const char* nom;
        int index;
        V despres;
        int engegades;
    };
    const Pas passos[] = {
        {"mn_m_edit", 0, V{"|", "a.png|a.qbl", "b.png|b.qbl"}, 2},           // insert
        {"mn_m_edit", 2, V{"a.png|a.qbl", "b.png|b.qbl"}, 3},                // delete
        {"mn_m_edit", 3, V{"a.png|a.qbl", "b.png|b.qbl"}, 3},                // copy: nothing written
        {"mn_m_edit", 4, V{"a.png|a.qbl", "a.png|a.qbl", "b.png|b.qbl"}, 4}, // paste
        {"mn_m_edit_e", 0, V{"c.png|a.qbl", "a.png|a.qbl", "b.png|b.qbl"}, 5}, // choose the picture
        {"mn_m_edit_e", 1, V{"c.png|d.qbl", "a.png|a.qbl", "b.png|b.qbl"}, 6}, // choose the exercise
    };
    // Enganxar is enabled by the right click that opens the popup.
    accio("mn_m_edit", 4)->setEnabled(true);
    for (const Pas& p : passos) {
        accio(p.nom, p.index)->trigger();
        EXPECT_EQ(entrades(), p.despres) << p.nom << " " << p.index;
        EXPECT_EQ(w().execucio().engegades(), p.engegades) << p.nom << " " << p.index;
    }
    // The entry without an edit does nothing.
    accio("mn_m_edit", 5)->trigger();
    EXPECT_EQ(entrades().size(), 3u);
    EXPECT_EQ(w().execucio().engegades(), 6);
    // The picture's choice starts from the entry's picture, the exercise's from its exercise.
    ASSERT_EQ(triador.entrades.size(), 2u);
    EXPECT_EQ(triador.entrades[0].find("qbl"), std::string::npos);
    EXPECT_NE(triador.entrades[1].find("qbl"), std::string::npos);
}

// Editar › Imatge on a zone of the general menu, in the real media chooser: a picture whose name the exercise
// files cannot keep is refused with a box that names the character, and the entry keeps its picture (never a
// '?' name in the settings file).
TEST_F(MenusProva, ImatgeDelMenuGeneralAmbNomQueElFitxerNoPotGuardar)
{
    w();
    desar_exercici("qbl.menu", 12);
    QImage im(16, 16, QImage::Format_RGB32);
    im.fill(Qt::red);
    ASSERT_TRUE(im.save(carpeta.filePath(QStringLiteral("Ωμέγα.gif")), "PNG"));
    ASSERT_TRUE(im.save(cami("a.png")));
    const std::string ini = fitxer("quibolet.ini");
    ini::escriure(ini, "menu", "num", "1");
    ini::escriure(ini, "menu", "1graf", "a.png");
    ini::escriure(ini, "menu", "1qbl", "a.qbl");
    EstatMenu& e = w().accions_menus().menu_general();
    e.menu_general.assign(1, EntradaMenu{});
    e.n_menu = 1;
    e.pagina_menu = 0;
    e.zona_menu_clicada = 1;
    bool triat = false;
    const QPointer<QTimer> vigilant = en_modal<RecGraf>([&](RecGraf* f) {
        f->posar_carpeta(carpeta.path());
        const auto items = f->File1->findItems(QStringLiteral("Ωμέγα.gif"), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        QTest::mouseClick(f->File1->viewport(), Qt::LeftButton, {}, f->File1->visualItemRect(items[0]).center());
        triat = f->seleccio_file1() == QStringLiteral("Ωμέγα.gif");
        QTest::mouseClick(f->Command1[0], Qt::LeftButton);
    });
    accio("mn_m_edit_e", 0)->trigger();
    acabar_modal(vigilant);
    EXPECT_TRUE(triat);
    ASSERT_EQ(caixes.mostrades.size(), 1u);
    EXPECT_NE(caixes.mostrades[0].text.find("U+03A9"), std::string::npos) << caixes.mostrades[0].text;
    const std::string graf = ini::llegir(ini, "menu", "1graf");
    EXPECT_TRUE(graf.size() >= 5 && graf.substr(graf.size() - 5) == "a.png") << graf;
    EXPECT_FALSE(llegir(cami("quibolet.ini")).contains("?"));
}

// Opcions › Fitxers › Obrir in the real file dialog on an exercise whose name the exercise files cannot keep:
// one box names the character (no "not found" for a '?' name), the dialog comes back, and cancelling leaves the
// new, empty exercise.
TEST_F(MenusProva, ObrirUnNomQueElFitxerNoPotGuardar)
{
    w();
    desar_exercici("g.qbl", 3);
    ASSERT_TRUE(QFile::rename(cami("g.qbl"), carpeta.filePath(QStringLiteral("ελληνικά.qbl"))));
    w().serveis().dialegs = std::make_shared<DialegsQt>();
    int dialegs_vistos = 0;
    std::function<void(QFileDialog*)> escriure_nom = [&](QFileDialog* d) {
        if (++dialegs_vistos > 1) {
            d->reject();
            return;
        }
        auto* caixa = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(caixa, nullptr);
        caixa->setFocus();
        teclejar(caixa, QStringLiteral("ελληνικά.qbl"));
        QTest::keyClick(caixa, Qt::Key_Return);
        en_modal<QFileDialog>(escriure_nom);
    };
    en_modal<QFileDialog>(escriure_nom);
    accio("mn_disc", 1)->trigger();
    EXPECT_EQ(dialegs_vistos, 2);
    ASSERT_EQ(caixes.mostrades.size(), 1u);
    EXPECT_NE(caixes.mostrades[0].text.find("U+03B5"), std::string::npos) << caixes.mostrades[0].text;
    EXPECT_TRUE(m.fitxer_actual.empty());
}

TEST_F(MenusProva, PopupDEdicioDelMenuGeneral)
{
    w();
    accio("mn_menu_cfg")->trigger();
    EXPECT_EQ(w().accions_menus().configurar_menu(), -1);
    w().menus().menu_general().menu_general.at(0) = {};
    w().obrir_mn_medit(3);
    EXPECT_EQ(w().menus().menu_general().zona_menu_clicada, 3);
    EXPECT_TRUE(w().menus().mn_medit()->isVisible());
    EXPECT_FALSE(accio("mn_m_edit", 4)->isEnabled());
    w().menus().mn_medit()->hide();
    w().menus().menu_general().menu_general.at(0).qbl = "a.qbl";
    w().accions_menus().obrir_mn_medit(2);
    EXPECT_TRUE(accio("mn_m_edit", 4)->isEnabled());
    w().menus().mn_medit()->hide();
}

TEST_F(MenusProva, PatronsDeSons)
{
    w();
    MotorSonsFals& motor = dispositius.motor_fals();
    ReconeixementSonsFals& rec = dispositius.reconeixement_fals();
    auto engegades = [&] { return std::count(dispositius.registre.begin(), dispositius.registre.end(),
                                             std::string("engegar_reconeixement_sons")); };
    rec.resultat_unitat = false;
    // The unit does not start: the click ends there, with the default list set.
    accio("mn_nafuro", 0)->trigger();
    EXPECT_EQ(m.llista_sons, cp1252::de_utf8("A,AE,È,É,I,O,U"));
    EXPECT_EQ(dispositius.estat().estat_reconeixement, 0);
    EXPECT_FALSE(dispositius.ha_cridat("ObrirFitxer"));
    rec.resultat_unitat = true;
    motor.resultat_obrir = 1;
    // A set whose names the engine does not hand over leaves the list as it was.
    motor.resultat_copiar_sons = false;
    QGuiApplication::clipboard()->setText(QStringLiteral("/un/cami.SvrSR02"));
    accio("mn_nafuro", 0)->trigger();
    EXPECT_EQ(engegades(), 2);
    EXPECT_EQ(dispositius.estat().estat_reconeixement, -1);
    EXPECT_EQ(m.llista_sons, cp1252::de_utf8("A,AE,È,É,I,O,U"));
    motor.resultat_copiar_sons = true;
    QGuiApplication::clipboard()->setText(QStringLiteral("hola,adeu"));
    accio("mn_nafuro", 0)->trigger();
    EXPECT_EQ(engegades(), 2); // already started
    EXPECT_TRUE(dispositius.ha_cridat("CopiarSonsQueSeReconeixerALaCarpeta"));
    EXPECT_EQ(m.llista_sons, "hola,adeu");
    EXPECT_EQ(dispositius.dispositius().patrons_preparats, -1);
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(accio("mn_nafuro", i)->isEnabled());
    accio("mn_nafuro", 1)->trigger();
    EXPECT_EQ(engegades(), 2);
    EXPECT_TRUE(dispositius.ha_cridat("IniciarEntrenament"));
    EXPECT_EQ(dispositius.dispositius().patrons_preparats, 0);
    accio("mn_nafuro", 2)->trigger();
    accio("mn_nafuro", 3)->trigger();
    EXPECT_TRUE(dispositius.ha_cridat("VeureFinestraGrafiques"));
    EXPECT_TRUE(dispositius.ha_cridat("GuardarFitxerReconeixementDeParaules"));
}

TEST_F(MenusProva, AjudaIQuantA)
{
    qputenv("XDG_CACHE_HOME", cami("cau").toUtf8());
    auto recorder = std::make_unique<programes::ProgramesGravats>();
    auto* gravats = recorder.get();
    programes = std::move(recorder);
    w();
    accio("Ajuda")->trigger();
    ASSERT_EQ(gravats->crides.size(), 1u);
    EXPECT_EQ(gravats->crides[0].que, QStringLiteral("document"));
    EXPECT_TRUE(gravats->crides[0].cami.startsWith(cami("cau") + QLatin1Char('/')));
    EXPECT_TRUE(llegir(gravats->crides[0].cami).contains("Quibolet"));
    EXPECT_TRUE(caixes.mostrades.empty());
    // In each of its languages the page tells a teacher where an exercise is saved and run, by the main
    // window's own captions, and that closing the planning window does not save.
    const QString pagina = QString::fromUtf8(llegir(gravats->crides[0].cami));
    using Taula = std::string (*)(std::string_view);
    const std::pair<Taula, const char*> llengues[] = {
        {textos_catala, "no desa"}, {textos_espanyol, "no guarda"}, {textos_galego, "non garda"}};
    for (auto [taula, no_desa] : llengues) {
        auto caption = [&](const char* control, int index) {
            return cp1252::a_qstring(taula(clau_control("Form1", control, index)));
        };
        const QString desar = caption("mn_opcions", -1) + QStringLiteral(" › ") + caption("mn_d", -1) +
                              QStringLiteral(" › ") + caption("mn_disc", 2);
        const QString engegar = caption("mn_opcions", -1) + QStringLiteral(" › ") + caption("mn_engegar", -1);
        EXPECT_TRUE(pagina.contains(desar)) << desar.toStdString();
        EXPECT_TRUE(pagina.contains(engegar)) << engegar.toStdString();
        EXPECT_TRUE(pagina.contains(QString::fromUtf8(no_desa))) << no_desa;
    }

    accio("Quant_a")->trigger();
    ASSERT_EQ(caixes.mostrades.size(), 1u);
    EXPECT_EQ(caixes.mostrades[0].text, missatge(14));
}

// Help through the system's real opener (xdg-open), with the browser it is told to use: the page is written
// where the user can write (the cache folder, else the temporary folder), never into the program folder, and
// when nothing can show it a box says so and names the file.
TEST_F(MenusProva, AjudaAmbElVeritableObridor)
{
    const QString navegador = cami("navegador");
    // The page's name lands whole in one step (written aside, then renamed): the test reads it as soon as it is there.
    escriure(navegador, "#!/bin/sh\nd=\"$(dirname \"$0\")\"\necho \"$1\" > \"$d/obert.part\" && mv \"$d/obert.part\" \"$d/obert\"\n");
    ASSERT_TRUE(QFile::setPermissions(navegador, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    escriure(cami("bloc"), "no és una carpeta");
    // An opener that knows no desktop and no handler of its own: only $BROWSER can show the page.
    for (const char* v : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"})
        qputenv(v, cami("buit").toUtf8());
    for (const char* v : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"})
        qunsetenv(v);
    struct Cas {
        const char* cau;      // XDG_CACHE_HOME, in the test's folder
        QString browser;
        bool obert;
    } casos[] = {
        {"cau", navegador, true},
        {"bloc/cau", navegador, true}, // no cache folder: the temporary folder
        {"cau", QStringLiteral("cap-navegador-aqui"), false},
    };
    w();
    for (const Cas& c : casos) {
        qputenv("XDG_CACHE_HOME", cami(c.cau).toUtf8());
        qputenv("BROWSER", c.browser.toUtf8());
        QFile::remove(cami("obert"));
        caixes.mostrades.clear();
        accio("Ajuda")->trigger();
        if (c.obert) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(cami("obert")); }, prova::espera_ms(10000))) << c.cau;
            const QString pagina = QString::fromUtf8(llegir(cami("obert"))).trimmed();
            EXPECT_TRUE(llegir(pagina).contains("Quibolet")) << c.cau << " " << pagina.toStdString();
            EXPECT_TRUE(caixes.mostrades.empty()) << c.cau;
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !caixes.mostrades.empty(); }, prova::espera_ms(10000)));
            EXPECT_FALSE(QFile::exists(cami("obert")));
            ASSERT_EQ(caixes.mostrades.size(), 1u);
            const std::string pagina = cp1252::de_qstring(cami("cau")) + "/";
            EXPECT_NE(caixes.mostrades[0].text.find(pagina), std::string::npos) << caixes.mostrades[0].text;
            EXPECT_NE(caixes.mostrades[0].text.find("HTML"), std::string::npos);
        }
    }
    EXPECT_FALSE(QFile::exists(cami("quibolet.html")));
    qunsetenv("BROWSER");
}

// An opener that takes longer than any fixed wait to find that nothing shows HTML (a loaded machine): the
// window goes on meanwhile, the box comes when the opener gives up, and the ended opener is reaped. The opener
// gives up only when the test opens its gate, after it has seen the window's timers run while the opener ran.
TEST_F(MenusProva, AjudaAmbUnObridorLentQueFalla)
{
    // Children left by earlier tests in the same process (their starters gone with them) are not this test's.
    const std::vector<pid_t> zombis_abans = prova::fills_zombis();
    qputenv("XDG_CACHE_HOME", cami("cau").toUtf8());
    obridor_amb_porta();
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", cami("bin").toUtf8() + ":" + path);
    w();
    accio("Ajuda")->trigger();
    qputenv("PATH", path);
    // Back before the opener has given up: no box yet.
    EXPECT_TRUE(caixes.mostrades.empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(cami("bin/engegat")); }, prova::espera_ms(15000)));
    // The window's timers run while the opener runs.
    EXPECT_TRUE(temporitzadors_corren());
    EXPECT_TRUE(caixes.mostrades.empty());
    escriure(cami("bin/porta"), "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !caixes.mostrades.empty(); }, prova::espera_ms(15000)));
    ASSERT_EQ(caixes.mostrades.size(), 1u);
    EXPECT_NE(caixes.mostrades[0].text.find(cp1252::de_qstring(cami("cau")) + "/"), std::string::npos)
        << caixes.mostrades[0].text;
    EXPECT_NE(caixes.mostrades[0].text.find("HTML"), std::string::npos);
    std::vector<pid_t> zombis = prova::fills_zombis();
    std::erase_if(zombis, [&](pid_t p) { return std::ranges::find(zombis_abans, p) != zombis_abans.end(); });
    EXPECT_EQ(zombis, std::vector<pid_t>{});
}

// "Veure Informe" with an editor that takes longer than any fixed wait to fail (the desktop's opener on PATH, or
// the command in QUIBOLET_EDITOR): the log's box comes at once, the window goes on while the editor runs, and when
// the editor gives up (the test opens its gate) a box says so and names the file the report was written to, which
// holds it.
TEST_F(MenusProva, InformeAmbUnEditorLentQueFalla)
{
    const QString obridor = obridor_amb_porta();
    const QByteArray path = qgetenv("PATH");
    const struct {
        const char* nom;
        QString editor; // QUIBOLET_EDITOR; empty: the opener on PATH
    } casos[] = {{"obridor", QString()}, {"QUIBOLET_EDITOR", obridor + QStringLiteral(" --nou")}};
    w();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom);
        QFile::remove(cami("bin/engegat"));
        QFile::remove(cami("bin/porta"));
        if (c.editor.isEmpty())
            qunsetenv("QUIBOLET_EDITOR");
        else
            qputenv("QUIBOLET_EDITOR", c.editor.toUtf8());
        qputenv("PATH", cami("bin").toUtf8() + ":" + path);
        caixes.mostrades.clear();
        accio("mn_informe", 0)->trigger();
        qputenv("PATH", path);
        // Back before the editor has given up: the log's box only.
        ASSERT_EQ(caixes.mostrades.size(), 1u);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(cami("bin/engegat")); }, prova::espera_ms(15000)));
        EXPECT_TRUE(temporitzadors_corren());
        EXPECT_EQ(caixes.mostrades.size(), 1u);
        escriure(cami("bin/porta"), "");
        ASSERT_TRUE(QTest::qWaitFor([&] { return caixes.mostrades.size() == 2; }, prova::espera_ms(15000)));
        const std::string text = caixes.mostrades[1].text;
        EXPECT_NE(text.find("editor de text"), std::string::npos) << text;
        const auto p = text.find(cp1252::de_qstring(QDir::tempPath()) + "/quibolet-informe-");
        ASSERT_NE(p, std::string::npos) << text;
        const QString fitxer = cp1252::a_qstring(text.substr(p));
        EXPECT_TRUE(llegir(fitxer).contains("INFORME QUIBOLET")) << fitxer.toStdString();
        QFile::remove(fitxer);
    }
    qunsetenv("QUIBOLET_EDITOR");
}

TEST_F(MenusProva, TeclesDeMenuNomesAmbElsMenusVisibles)
{
    w();
    w().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w(), prova::espera_ms(5000)));
    dialegs->respostes_fitxer = {"", ""};
    QTest::keyClick(&w(), Qt::Key_F5);
    EXPECT_EQ(dialegs->fitxers.size(), 1u);
    w().menus().mostrar_menus(false);
    QTest::keyClick(&w(), Qt::Key_F5);
    EXPECT_EQ(dialegs->fitxers.size(), 1u);
}

} // namespace
