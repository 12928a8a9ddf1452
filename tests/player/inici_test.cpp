// The start window in a program folder of its own, with scripted boxes and dialogs and the main window's
// procedures recorded.
#include "player/form1_prova.h"

#include "core/fitxer_qbl.h"
#include "core/textos/textos.h"
#include "platform/caixes.h"
#include "platform/finestres.h"
#include "platform/ini.h"
#include "player/inici.h"
#include "support/cap_servei.h"
#include "support/dialegs_guionats.h"
#include "support/dispositius_exercici_gravats.h"
#include "support/finestra_exercici_gravada.h"
#include "support/modal.h"
#include "support/procediments_inici_gravats.h"
#include "support/teclejar.h"
#include "support/espera_carrega.h"
#include "text/cp1252.h"

#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

namespace {

class IniciProva : public Form1Prova {
protected:
    void SetUp() override
    {
        Form1Prova::SetUp();
        idioma() = idioma_catala;
        QDir::setCurrent(carpeta.path());
        serveis.dialegs = dialegs_compartits;
        serveis.caixes = &caixes;
    }
    void TearDown() override
    {
        w.reset();
        Form1Prova::TearDown();
        idioma() = idioma_catala;
    }
    inici& finestra_inici()
    {
        if (!w) {
            w = std::make_unique<inici>(m, estat, caixes, prova::cap_finestra(), dispositius, serveis, n_menu,
                                        procediments, nullptr);
            crides.clear();
        }
        return *w;
    }
    std::string fitxer(const char* nom) const { return cp1252::de_qstring(cami(nom)); }
    bool carregada() { return RegistreFinestres::actual().esta_carregada(w.get()); }

    EstatTorn estat;
    std::shared_ptr<DialegsGuionats> dialegs_compartits = std::make_shared<DialegsGuionats>();
    DialegsGuionats& dialegs = *dialegs_compartits;
    Serveis serveis;
    int16_t n_menu = 0;
    // What a new exercise asks of the devices.
    prova::DispositiusExerciciGravats dispositius;
    // The main window's procedures, recorded; the language choice also takes effect, as the main window's does.
    struct Procediments : prova::ProcedimentsIniciGravats {
        Procediments(const Model& model, std::string ini) : ProcedimentsIniciGravats(&model), ini(std::move(ini)) {}
        void mn_idioma_Click(int index) override
        {
            ProcedimentsIniciGravats::mn_idioma_Click(index);
            const std::string* idiomes[] = {&idioma_catala, &idioma_espanyol, &idioma_galego};
            idioma() = *idiomes[index];
            ini::escriure(ini, "inici", "idioma", idioma());
        }
        std::string ini;
    };
    Procediments procediments{m, cp1252::de_qstring(cami("quibolet.ini"))};
    std::vector<std::string>& crides = procediments.crides;
    std::unique_ptr<inici> w;
};

TEST_F(IniciProva, NomDelFitxerAmbQbl)
{
    const std::pair<const char*, const char*> casos[] = {
        {"prova", "prova.qbl"}, {"prova.txt", "prova.qbl"}, {"prova.QBL", "prova.QBL"},
        {"prova.Qbl", "prova.Qbl"}, {"a.b.c", "a.b.qbl"}};
    for (auto [nom, esperat] : casos)
        EXPECT_EQ(nom_amb_qbl(nom), esperat) << nom;
    for (const char* dolent : {"", ".", "..", "a/b", "..\\x", "/x"})
        EXPECT_FALSE(nom_valid(dolent)) << dolent;
    EXPECT_TRUE(nom_valid("classe 1"));
}

TEST_F(IniciProva, CarregaTraduccioIMides)
{
    inici& i = finestra_inici();
    EXPECT_EQ(estat.mode_inici, 2);
    EXPECT_TRUE(carregada());
    EXPECT_EQ(i.windowTitle(), inici::titol_versio());
    EXPECT_TRUE(i.windowTitle().startsWith(QStringLiteral("Quibolet - Inici v:")));
    EXPECT_TRUE(i.ct_idioma(0)->isChecked());
    EXPECT_EQ(i.Command1(7)->text(), QStringLiteral("Menú Exercici"));
    EXPECT_EQ(i.Command1(0)->text(), QStringLiteral("Crear Nou Exercici"));
    EXPECT_EQ(i.size(), QSize(300, 110));
    i.Command1_Click(0);
    EXPECT_EQ(i.frame_visible()->objectName(), QStringLiteral("Frame1"));
    EXPECT_EQ(i.size(), QSize(355, 236));
    i.Command1_Click(4);
    EXPECT_EQ(i.frame_visible()->objectName(), QStringLiteral("Frame2"));
    // Cancel comes back at its own size, not the load's.
    EXPECT_EQ(i.size(), QSize(308, 144));
    i.Command1_Click(2);
    EXPECT_EQ(i.frame_visible()->objectName(), QStringLiteral("Frame3"));
    EXPECT_EQ(i.size(), QSize(234, 120));
    EXPECT_EQ(i.palette().color(QPalette::Window), QColor(255, 255, 128));
}

TEST_F(IniciProva, GallecDesaIRetradueix)
{
    inici& i = finestra_inici();
    i.ct_idioma(2)->click();
    EXPECT_EQ(crides, (std::vector<std::string>{"mn_idioma_Click 2"}));
    EXPECT_TRUE(llegir(cami("quibolet.ini")).contains("idioma=galego"));
    EXPECT_EQ(i.windowTitle(), QStringLiteral("Quibolet - Inicio v:%1").arg(i.windowTitle().section(QLatin1Char(':'), 1)));
    EXPECT_TRUE(i.windowTitle().contains(QStringLiteral(" v:")));
    EXPECT_EQ(i.Command1(1)->text(), QStringLiteral("Iniciar Exercicio"));
    EXPECT_EQ(i.Command1(4)->text(), QStringLiteral("Cancelar"));
}

TEST_F(IniciProva, NouProjecte)
{
    inici& i = finestra_inici();
    i.Command1_Click(2);
    i.Text2()->setText(QStringLiteral("classe"));
    i.Command1_Click(5);
    EXPECT_TRUE(QFileInfo(cami("classe")).isDir());
    const QByteArray ini_text = llegir(cami("classe/_classe.ini"));
    EXPECT_TRUE(ini_text.contains("[inici]"));
    EXPECT_TRUE(ini_text.contains("home_accio="));
    EXPECT_TRUE(ini_text.contains("home_fitxer="));
    EXPECT_EQ(ini::llegir(fitxer("classe/_classe.ini"), "inici", "home_accio", "x"), "");
    EXPECT_TRUE(llegir(cami("classe/_classe.qbl")).startsWith("\"QUIBOLET"));
    EXPECT_EQ(crides, (std::vector<std::string>{"planificar " + fitxer("classe/_classe.qbl")}));
    EXPECT_EQ(m.modificat, 0);
    EXPECT_FALSE(carregada());
    // The exercise loader finds the project's home action in the same file.
    Model llegit;
    nou_exercici(llegit, prova::cap_finestra(), prova::cap_dispositiu());
    EXPECT_TRUE(llegir_qbl(llegit, prova::cap_finestra(), prova::cap_dispositiu(), prova::cap_servei(),
                           fitxer("classe/_classe.qbl")));
}

TEST_F(IniciProva, ProjecteExistentORefusat)
{
    ASSERT_TRUE(QDir(carpeta.path()).mkdir(QStringLiteral("classe")));
    escriure(cami("fitxer"), "x");
    inici& i = finestra_inici();
    i.Command1_Click(2);
    for (const char* nom : {"classe", "fitxer"}) {
        i.Text2()->setText(QString::fromLatin1(nom));
        i.Command1_Click(5);
    }
    ASSERT_EQ(caixes.mostrades.size(), 2u);
    EXPECT_EQ(caixes.mostrades[0].text, missatge(82));
    EXPECT_EQ(caixes.mostrades[1].text, missatge(82));
    EXPECT_TRUE(QDir(cami("classe")).isEmpty());
    // Names that are not one plain name: a clear message and nothing written.
    const QStringList abans = QDir(carpeta.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    caixes.mostrades.clear();
    for (const char* nom : {"../fora", "a/b", "..", "."}) {
        i.Text2()->setText(QString::fromLatin1(nom));
        i.Command1_Click(5);
    }
    ASSERT_EQ(caixes.mostrades.size(), 4u);
    for (const auto& c : caixes.mostrades)
        EXPECT_EQ(c.text, "El nom no pot contenir \"/\" ni \"\\\" ni ser \".\" o \"..\"");
    EXPECT_FALSE(caixes.mostrades[0].text.empty());
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), abans);
    EXPECT_FALSE(QFileInfo::exists(carpeta.path() + QStringLiteral("/../fora")));
    EXPECT_TRUE(crides.empty());
    EXPECT_TRUE(carregada());
}

TEST_F(IniciProva, NouExerciciAmbEnterIFitxerExistent)
{
    ASSERT_TRUE(QDir(carpeta.path()).mkdir(QStringLiteral("ex")));
    inici& i = finestra_inici();
    i.Command1_Click(0);
    i.posar_carpeta_dir1(cami("ex"));
    i.Text1()->setText(QStringLiteral("prova.txt"));
    QTest::keyClick(i.Text1(), Qt::Key_Return);
    EXPECT_TRUE(llegir(cami("ex/prova.qbl")).startsWith("\"QUIBOLET"));
    EXPECT_EQ(crides, (std::vector<std::string>{"planificar " + fitxer("ex/prova.qbl")}));
    EXPECT_EQ(QDir::currentPath(), cami("ex"));
    EXPECT_FALSE(carregada());

    // Again on the same name: message 81 with the name; Cancel writes nothing.
    w.reset();
    crides.clear();
    escriure(cami("ex/prova.qbl"), "vell");
    inici& j = finestra_inici();
    j.Command1_Click(0);
    j.posar_carpeta_dir1(cami("ex"));
    j.Text1()->setText(QStringLiteral("prova"));
    caixes.respostes = {Caixes::Resposta::cancel};
    j.Command1_Click(3);
    ASSERT_EQ(caixes.mostrades.size(), 1u);
    EXPECT_EQ(caixes.mostrades[0].text, missatge(81) + "prova.qbl");
    EXPECT_EQ(caixes.mostrades[0].botons, Caixes::Botons::ok_cancel);
    EXPECT_EQ(caixes.mostrades[0].icona, Caixes::Icona::critica);
    EXPECT_EQ(llegir(cami("ex/prova.qbl")), QByteArray("vell"));
    EXPECT_TRUE(crides.empty());
    EXPECT_TRUE(carregada());
}

// A new exercise made while another was open starts clean: what followed the old one and its background picture
// are not in the new file, nor in the model the planning window opens on.
TEST_F(IniciProva, UnExerciciNouNoPortaElSeguentNiElFonsDeLAnterior)
{
    m.exercici_seguent = fitxer("seguent.qbl");
    m.fitxer_fons = fitxer("fons.bmp");
    m.so_fons = fitxer("fons.wav");
    m.modificat = 0;
    ASSERT_TRUE(QDir(carpeta.path()).mkdir(QStringLiteral("ex")));
    inici& i = finestra_inici();
    i.Command1_Click(0);
    i.posar_carpeta_dir1(cami("ex"));
    QTest::keyClicks(i.Text1(), QStringLiteral("nou"));
    QTest::keyClick(i.Text1(), Qt::Key_Return);
    ASSERT_EQ(crides, (std::vector<std::string>{"planificar " + fitxer("ex/nou.qbl")}));
    EXPECT_EQ(m.exercici_seguent, "");
    EXPECT_EQ(m.fitxer_fons, "");
    Model llegit;
    nou_exercici(llegit, prova::cap_finestra(), prova::cap_dispositiu());
    llegit.exercici_seguent = "x", llegit.fitxer_fons = "x";
    ASSERT_TRUE(llegir_qbl(llegit, prova::cap_finestra(), prova::cap_dispositiu(), prova::cap_servei(),
                           fitxer("ex/nou.qbl")));
    EXPECT_EQ(llegit.exercici_seguent, "");
    EXPECT_EQ(llegit.fitxer_fons, "");
    EXPECT_EQ(llegit.so_fons, "");
}

// On the real box, Enter answers the question with Cancel: the existing exercise keeps its bytes.
TEST_F(IniciProva, EnterALaPreguntaDeSubstituirNoEsborra)
{
    ASSERT_TRUE(QDir(carpeta.path()).mkpath(QStringLiteral("ex")));
    escriure(cami("ex/prova.qbl"), "vell");
    auto reals = caixes_qt();
    prova::ProcedimentsIniciGravats gravats;
    inici i(m, estat, *reals, prova::cap_finestra(), dispositius, serveis, n_menu, gravats, nullptr);
    // The window hands over the language it opens with; what counts is what follows.
    gravats.crides.clear();
    i.Command1_Click(0);
    i.posar_carpeta_dir1(cami("ex"));
    i.Text1()->setText(QStringLiteral("prova"));
    QString text;
    en_modal<QMessageBox>([&](QMessageBox* b) {
        text = b->text();
        QTest::keyClick(b, Qt::Key_Return);
    });
    i.Command1_Click(3);
    EXPECT_EQ(text, cp1252::a_qstring(missatge(81) + "prova.qbl"));
    EXPECT_EQ(llegir(cami("ex/prova.qbl")), QByteArray("vell"));
    EXPECT_TRUE(gravats.crides.empty());
}

TEST_F(IniciProva, PreguntaPelsCanvisFinsAmbElNomBuit)
{
    inici& i = finestra_inici();
    m.modificat = -1;
    caixes.respostes = {Caixes::Resposta::ok};
    i.Command1_Click(3);
    ASSERT_EQ(caixes.mostrades.size(), 1u);
    EXPECT_EQ(caixes.mostrades[0].text, missatge(30));
    // The project path asks twice: its own question and the new exercise's.
    i.Text2()->setText(QStringLiteral("p"));
    caixes.respostes = {Caixes::Resposta::ok, Caixes::Resposta::ok};
    i.Command1_Click(5);
    EXPECT_EQ(caixes.mostrades.size(), 3u);
    EXPECT_TRUE(QFile::exists(cami("p/_p.qbl")));
}

TEST_F(IniciProva, MenuGeneralSenseEntrades)
{
    inici& i = finestra_inici();
    i.Command1_Click(7);
    escriure(cami("quibolet.ini"), "[menu]\r\nnum=0\r\n");
    i.Command1_Click(7);
    ASSERT_EQ(caixes.mostrades.size(), 2u);
    EXPECT_EQ(caixes.mostrades[0].text, missatge(92));
    EXPECT_EQ(caixes.mostrades[1].text, missatge(92));
    EXPECT_TRUE(carregada());
    EXPECT_TRUE(crides.empty());
    EXPECT_EQ(estat.mode_inici, 2);

    escriure(cami("quibolet.ini"), "[menu]\r\nnum=3\r\n");
    i.Command1_Click(7);
    EXPECT_EQ(n_menu, 3);
    EXPECT_EQ(crides, (std::vector<std::string>{"menu_engegar 0"}));
    EXPECT_EQ(estat.mode_inici, 0);
    EXPECT_FALSE(carregada());
}

TEST_F(IniciProva, EngegarExercici)
{
    m.fitxer_actual = "x.qbl";
    inici& i = finestra_inici();
    i.Command1(1)->click();
    EXPECT_TRUE(m.fitxer_actual.empty());
    EXPECT_EQ(crides, (std::vector<std::string>{"mn_engegar_Click"}));
    EXPECT_EQ(estat.mode_inici, 0);
    EXPECT_FALSE(carregada());
}

TEST_F(IniciProva, ExaminarOmpleCarpetaINom)
{
    ASSERT_TRUE(QDir(carpeta.path()).mkdir(QStringLiteral("d")));
    inici& i = finestra_inici();
    i.Command1_Click(0);
    dialegs.respostes_fitxer = {fitxer("d/nou.qbl")};
    i.Command2_Click();
    EXPECT_EQ(i.carpeta_dir1(), cami("d"));
    EXPECT_EQ(i.Text1()->text(), QStringLiteral("nou.qbl"));
    ASSERT_EQ(dialegs.fitxers.size(), 1u);
    EXPECT_EQ(dialegs.fitxers[0].carpeta, cp1252::de_qstring(carpeta.path()));
    EXPECT_EQ(dialegs.fitxers[0].titol, traduir("Quibolet - Inici"));
}

// The new-exercise panel's lists, by mouse and by keys: into a folder and up again, the file list shows the
// exercise files of the folder it is in and nothing else (no folder, no other file).
TEST_F(IniciProva, LaLlistaDeFitxersNomesMostraExercicisEnTornarAmunt)
{
    ASSERT_TRUE(QDir(carpeta.path()).mkdir(QStringLiteral("ex")));
    escriure(cami("ex/a.qbl"), "x");
    escriure(cami("b.qbl"), "x");
    escriure(cami("c.txt"), "x");
    const QString arrel = QDir::cleanPath(carpeta.path());
    auto noms = [](QListView* v) {
        QStringList r;
        for (int f = 0; f < v->model()->rowCount(v->rootIndex()); ++f)
            r << v->model()->index(f, 0, v->rootIndex()).data().toString();
        r.sort();
        return r;
    };
    auto index_de = [&](QListView* v, const QString& nom) {
        QModelIndex trobat;
        (void)QTest::qWaitFor([&] {
            for (int f = 0; f < v->model()->rowCount(v->rootIndex()); ++f)
                if (const QModelIndex i = v->model()->index(f, 0, v->rootIndex()); i.data().toString() == nom)
                    trobat = i;
            return trobat.isValid();
        }, prova::espera_ms(5000));
        return trobat;
    };
    // Opens a folder of Dir1 as the teacher does: a double click, or typing its name and Enter.
    using Obrir = std::function<void(QListView*, const QString&)>;
    const std::pair<const char*, Obrir> maneres[] = {
        {"mouse",
         [&](QListView* v, const QString& nom) {
             const QModelIndex i = index_de(v, nom);
             ASSERT_TRUE(i.isValid()) << nom.toStdString();
             // Through the window, as the system delivers it: press, release, press and release again.
             QTest::mouseDClick(v->window()->windowHandle(), Qt::LeftButton, {},
                                v->viewport()->mapTo(v->window(), v->visualRect(i).center()));
         }},
        {"keys",
         [&](QListView* v, const QString& nom) {
             ASSERT_TRUE(index_de(v, nom).isValid()) << nom.toStdString();
             v->setFocus();
             QTest::keyClick(v, Qt::Key_Home);
             for (int k = 0; k < 10 && v->currentIndex().data().toString() != nom; ++k)
                 QTest::keyClick(v, Qt::Key_Down);
             QTest::keyClick(v, Qt::Key_Return);
         }},
    };
    for (const auto& [manera, obrir] : maneres) {
        SCOPED_TRACE(manera);
        w.reset();
        QDir::setCurrent(carpeta.path());
        inici& i = finestra_inici();
        i.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&i, prova::espera_ms(5000)));
        QTest::mouseClick(i.Command1(0), Qt::LeftButton);
        ASSERT_EQ(i.frame_visible()->objectName(), QStringLiteral("Frame1"));
        obrir(i.Dir1(), QStringLiteral("ex"));
        EXPECT_EQ(i.carpeta_dir1(), QDir::cleanPath(cami("ex")));
        EXPECT_TRUE(QTest::qWaitFor([&] { return noms(i.File1()) == QStringList{QStringLiteral("a.qbl")}; },
                                    prova::espera_ms(5000)))
            << noms(i.File1()).join(QLatin1Char(' ')).toStdString();
        obrir(i.Dir1(), QStringLiteral(".."));
        EXPECT_EQ(i.carpeta_dir1(), arrel);
        EXPECT_TRUE(QTest::qWaitFor([&] { return noms(i.File1()).contains(QStringLiteral("b.qbl")); },
                                    prova::espera_ms(5000)));
        // The folder list reads the folder in the background: once it shows the subfolder, it has read it, and
        // the file list still holds the parent's own file alone.
        EXPECT_TRUE(QTest::qWaitFor([&] { return index_de(i.Dir1(), QStringLiteral("ex")).isValid(); },
                                    prova::espera_ms(5000)));
        EXPECT_EQ(noms(i.File1()).join(QLatin1Char(' ')).toStdString(), "b.qbl");
    }
}

// Names typed in the start window that the exercise files cannot keep (Windows-1252): a box names the character,
// nothing is made on the disk, the editor does not open and the window stays up for another name.
TEST_F(IniciProva, NomsForaDeWindows1252EsRefusenSenseCrearRes)
{
    ASSERT_TRUE(QDir(carpeta.path()).mkdir(QStringLiteral("Ελλάδα")));
    ASSERT_TRUE(QDir(carpeta.path()).mkdir(QStringLiteral("ex")));
    struct Cas {
        int boto;          // the main panel's button that opens the frame
        bool projecte;     // Text2 and its Acceptar, else Text1 and its Acceptar
        const char* carpeta_dir1;
        QString nom;
        const char* caracter;
    } casos[] = {
        {2, true, "ex", QStringLiteral("Ελλάδα"), "U+0395"},
        {2, true, "ex", QStringLiteral("classe α"), "U+03B1"},
        {0, false, "ex", QStringLiteral("Ωμέγα"), "U+03A9"},
        {0, false, "ex", QStringLiteral("música 🎵"), "U+1F3B5"},
        // A name that can be kept, in a folder whose name cannot.
        {0, false, "Ελλάδα", QStringLiteral("prova"), "U+0395"},
    };
    const auto contingut = [&] {
        QStringList r;
        QDirIterator it(carpeta.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            r << it.next();
        r.sort();
        return r;
    };
    for (const Cas& c : casos) {
        w.reset();
        caixes.mostrades.clear();
        inici& i = finestra_inici();
        const QStringList abans = contingut();
        i.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&i, prova::espera_ms(5000)));
        QTest::mouseClick(i.Command1(c.boto), Qt::LeftButton);
        i.posar_carpeta_dir1(carpeta.filePath(QString::fromUtf8(c.carpeta_dir1)));
        QLineEdit* caixa = c.projecte ? i.Text2() : i.Text1();
        caixa->setFocus();
        teclejar(caixa, c.nom);
        ASSERT_EQ(caixa->text(), c.nom);
        QTest::mouseClick(i.Command1(c.projecte ? 5 : 3), Qt::LeftButton);
        ASSERT_EQ(caixes.mostrades.size(), 1u) << c.nom.toStdString();
        EXPECT_NE(caixes.mostrades[0].text.find(c.caracter), std::string::npos) << caixes.mostrades[0].text;
        EXPECT_EQ(caixes.mostrades[0].icona, Caixes::Icona::critica);
        EXPECT_TRUE(crides.empty());
        EXPECT_TRUE(carregada());
        EXPECT_EQ(contingut(), abans) << c.nom.toStdString();
    }
}

// Through the main window: "Nou" opens the start window modally on its new-exercise panel.
TEST_F(Form1Prova, NouObreLaFinestraDInici)
{
    Form1& w = jugador();
    tancar_inici = false;
    QString frame;
    en_modal<inici>([&](inici* i) {
        frame = i->frame_visible()->objectName();
        i->close();
    });
    w.menus().accio("mn_disc", 0)->trigger();
    EXPECT_EQ(frame, QStringLiteral("Frame1"));
    EXPECT_EQ(w.estat().mode_inici, 1);
    EXPECT_EQ(RegistreFinestres::actual().comptar(), 1);
}

} // namespace
