// The media file chooser and its window, on real files in temporary folders and real offscreen windows.
#include "../platform/medis_prova.h"
#include "core/reproduir.h"
#include "core/textos/textos.h"
#include "dialogs/rec_graf.h"
#include "dialogs/triar_fitxer.h"
#include "platform/durada_media.h"
#include "support/caixes_enregistrades.h"
#include "support/dialegs_guionats.h"
#include "support/disc_ple.h"
#include "support/espera_carrega.h"
#include "support/mci_gravador.h"
#include "support/programes_gravats.h"
#include "support/modal.h"
#include "text/cp1252.h"
#include "text/vbtext.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using cp1252::a_qstring;
using cp1252::de_qstring;

namespace {

// Each test gets its own exercise folder `ex` and an outside folder `fotos`, and drives the
// chooser through `triar`, which blocks until the window closes. The process's current folder and
// the sound flag are shared by the whole program, so SetUp sets both and TearDown puts the folder
// back.
class Triar : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests look up file types and titles through `missatge` and compare some with Catalan
        // text, so the language is fixed before anything else.
        idioma() = idioma_catala;
        anterior_ = QDir::currentPath();
        ASSERT_TRUE(QDir(arrel_.path()).mkpath(QStringLiteral("ex/imatges")));
        ASSERT_TRUE(QDir(arrel_.path()).mkpath(QStringLiteral("fotos")));
        ex_ = arrel_.filePath(QStringLiteral("ex"));
        fotos_ = arrel_.filePath(QStringLiteral("fotos"));
        // The current folder and `carpeta_actual` start out as the same place; the cancel test
        // depends on this when it checks which folder comes back.
        QDir::setCurrent(ex_);
        // The model's folder ends in a slash, while `ex_` has none; expected paths are therefore
        // built as `s(ex_) + "/name"`.
        m_.carpeta_actual = de_qstring(ex_) + "/";
        dialegs_ = std::make_shared<DialegsGuionats>();
        serveis_.dialegs = dialegs_;
        flag_so_temps() = 0;
    }
    void TearDown() override { QDir::setCurrent(anterior_); }
    // The format is passed apart from the name because Qt cannot write GIF: an `a.gif` made here
    // holds PNG data, and the preview still loads it. A failed assertion leaves only this helper,
    // not the calling test.
    static void imatge(const QString& cami, const char* format = "PNG")
    {
        QImage i(40, 30, QImage::Format_RGB32);
        i.fill(Qt::darkCyan);
        ASSERT_TRUE(i.save(cami, format));
    }
    // Makes a one-byte file, for tests where only the name and the existence of the file count.
    static void tocar(const QString& cami)
    {
        QFile f(cami);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // Opens the chooser on `entrada`; `accio` runs once the window is up.
    std::string triar(const std::string& entrada, int caption, std::function<void(RecGraf&)> accio)
    {
        // The action has to be scheduled before the chooser opens, because the call below does not
        // return while the modal window is up.
        const QPointer<QTimer> vigilant = en_modal<RecGraf>([accio](RecGraf* f) {
            accio(*f);
            // An action that stops early, for instance at a failed ASSERT, or whose Acceptar is
            // refused, leaves the window open; Cancel then ends the modal loop and the result is
            // empty.
            if (f->isVisible())
                f->Command1[1]->click(); // never left hanging
        });
        const std::string triat = triar_fitxer(m_, serveis_, *capa_, entrada, nullptr, missatge(caption));
        acabar_modal(vigilant);
        return triat;
    }
    std::string s(const QString& q) { return de_qstring(q); }
    // Gives the row of a name in the list as now filtered, or -1. The folder and type must be set
    // first, and the case must match the name on disk.
    static int fila(RecGraf& f, const QString& nom)
    {
        auto llista = f.File1->findItems(nom, Qt::MatchExactly);
        return llista.isEmpty() ? -1 : f.File1->row(llista.first());
    }

    QTemporaryDir arrel_;
    QString anterior_, ex_, fotos_;
    Model m_;
    Serveis serveis_;
    // Held here as well as in `serveis_`, so a test can load the answers beforehand and read the
    // requests afterwards.
    std::shared_ptr<DialegsGuionats> dialegs_;
    // The multimedia layer the chooser previews through: the real one unless a test hands another.
    std::unique_ptr<mci::Mci> capa_ = mci::mci_programa();
};

} // namespace

// The stored part is the seconds in tenths plus five: " 2.5" gives 25 + 5 = 30, and 30 is written
// back as a text that reads as 30 again. Opening and accepting an entry therefore never lengthens
// the part.
TEST(PartSo, DecimesIRetornSenseCreixer)
{
    // The values start at 5 because that is what zero seconds gives; smaller parts have no text
    // that reads back to them.
    for (int t : {5, 6, 30, 35, 255, 256, 4095, 32767}) {
        const std::string segons = segons_part(t);
        EXPECT_EQ(decimes_part(segons), std::optional<int32_t>(t)) << t << " " << segons;
    }
    EXPECT_EQ(decimes_part(" 2.5"), 30);
    EXPECT_EQ(decimes_part("3"), 35);
    // An empty box counts as zero seconds, so only the added five is left.
    EXPECT_EQ(decimes_part(""), 5);
    // The fraction is dropped, not rounded: 24.5 + 5 = 29.5 gives 29.
    EXPECT_EQ(decimes_part("2.45"), 29);
    // The upper limit is that of a signed 16-bit number: 32762 + 5 = 32767 still fits, and one
    // tenth more is refused in the next line.
    EXPECT_EQ(decimes_part("3276.2"), 32767);
    EXPECT_EQ(decimes_part("3276.3"), std::nullopt);
    EXPECT_EQ(decimes_part("99999999999"), std::nullopt);
    // A negative length is refused even though the added five brings it closer to zero: -10 + 5 =
    // -5.
    EXPECT_EQ(decimes_part("-1"), std::nullopt);
}

// Entries opened and accepted untouched must come back letter for letter, or merely looking at one
// would change the exercise.
TEST_F(Triar, TaulaDAnadaITornada)
{
    imatge(ex_ + QStringLiteral("/a.gif"));
    ASSERT_TRUE(medis_prova::to(ex_ + QStringLiteral("/s.wav"), 2.4));
    const std::string a = s(ex_) + "/a.gif";
    const std::string so = s(ex_) + "/s.wav";

    // Starts at a value the scroll bar would not give, so the check after the call also proves
    // that the action ran.
    int percent = -1;
    EXPECT_EQ(triar(a + ":P050", 1, [&](RecGraf& f) {
                  EXPECT_TRUE(f.MIDA_GRAF[2]->isChecked());
                  percent = f.HScroll1->value();
                  f.Command1[0]->click();
              }),
              a + ":P050");
    EXPECT_EQ(percent, 50);
    EXPECT_EQ(triar(a + ":P100", 1, [&](RecGraf& f) {
                  EXPECT_TRUE(f.MIDA_GRAF[1]->isChecked());
                  f.Command1[0]->click();
              }),
              a + ":P100");
    // An entry without a size suffix must not gain one on the way through.
    EXPECT_EQ(triar(a, 1, [&](RecGraf& f) { f.Command1[0]->click(); }), a);

    EXPECT_EQ(triar(so + ":T---", 1, [&](RecGraf& f) {
                  EXPECT_TRUE(f.Option1[2]->isChecked());
                  f.Command1[0]->click();
              }),
              so + ":T---");
    // The flag is set by the ":T---" option and stays 0 for a timed part, as the loop below
    // checks.
    EXPECT_EQ(flag_so_temps(), 1);
    // Parts below five tenths too: no typed value writes them, yet opening and accepting keeps them.
    for (int t : {0, 1, 4, 5, 30, 35, 255, 256, 4095}) {
        // The ":T---" case left the flag at 1, so it is cleared before each entry; otherwise the
        // check at the end of the loop would say nothing about this one.
        flag_so_temps() = 0;
        // The part is written in hexadecimal after ":T0": 30 becomes ":T01E".
        const std::string entrada = so + ":T0" + vb::hex(t);
        EXPECT_EQ(triar(entrada, 1, [&](RecGraf& f) {
                      EXPECT_TRUE(f.Option1[1]->isChecked());
                      f.Command1[0]->click();
                  }),
                  entrada);
        EXPECT_EQ(flag_so_temps(), 0) << t;
    }
    // Accepting marks the exercise as modified even when the entry is unchanged; -1 is the Visual
    // Basic form of true.
    EXPECT_EQ(m_.modificat, -1);
}

TEST_F(Triar, FitxerDeForaEsCopiaIElDeDinsNo)
{
    imatge(fotos_ + QStringLiteral("/gos.gif"));
    imatge(ex_ + QStringLiteral("/imatges/cat.gif"));
    // Used twice on purpose: the second run finds the first copy already in the exercise's folder
    // and must take a new name rather than overwrite it.
    auto triar_gos = [&](RecGraf& f) {
        // The folder comes first, since `fila` searches only what the list shows at that moment.
        f.posar_carpeta(fotos_);
        f.File1->setCurrentRow(fila(f, QStringLiteral("gos.gif")));
        EXPECT_FALSE(f.Image1->pixmap().isNull()); // the preview
        // No percentage is typed, so the expected ":P050" also fixes the default of 50.
        f.MIDA_GRAF[2]->click();
        f.Command1[0]->click();
    };
    EXPECT_EQ(triar("", 1, triar_gos), s(ex_) + "/gos.gif:P050");
    EXPECT_TRUE(QFile::exists(ex_ + QStringLiteral("/gos.gif")));
    EXPECT_EQ(triar("", 1, triar_gos), s(ex_) + "/gos1.gif:P050");
    EXPECT_EQ(triar("", 1,
                    [&](RecGraf& f) {
                        f.posar_carpeta(ex_ + QStringLiteral("/imatges"));
                        f.File1->setCurrentRow(fila(f, QStringLiteral("cat.gif")));
                        f.Command1[0]->click();
                    }),
              s(ex_) + "/imatges/cat.gif");
    // A file in a subfolder is already inside the exercise: it keeps its path and no second copy
    // appears at the top.
    EXPECT_FALSE(QFile::exists(ex_ + QStringLiteral("/cat.gif")));
    // A sibling folder whose name begins with the exercise folder's is outside it.
    EXPECT_TRUE(fora_de_carpeta_actual(ex_ + QStringLiteral("emples")));
    EXPECT_FALSE(fora_de_carpeta_actual(ex_ + QStringLiteral("/imatges")));
    // The folder itself counts as inside, not only what lies beneath it.
    EXPECT_FALSE(fora_de_carpeta_actual(ex_));
}

// A teacher with only a mouse: a click on a file previews it and opens its options, in the list entries' chooser
// and in the general menu's; a click on an option and on Acceptar then gives the entry with that option. The
// arrow keys choose a file the same way.
TEST_F(Triar, UnClicDeRatoliTriaElFitxerIObreLesOpcions)
{
    imatge(ex_ + QStringLiteral("/be.bmp"), "BMP");
    imatge(ex_ + QStringLiteral("/altre.bmp"), "BMP");
    ASSERT_TRUE(medis_prova::to(ex_ + QStringLiteral("/s.wav"), 0.6));
    ASSERT_TRUE(medis_prova::to(ex_ + QStringLiteral("/t.wav"), 0.6));
    // `tipus` is the number of the message naming the file type, 39 for pictures and 40 for
    // sounds; `opcions` is the suffix the clicked option must add.
    struct Cas {
        const char* nom;
        int tipus;
        bool menu_general;
        const char* opcions;
        bool tecles = false;
    } casos[] = {
        {"be.bmp", 39, false, ":P050"},
        {"be.bmp", 39, true, ":P050"},
        {"s.wav", 40, false, ":T---"},
        {"s.wav", 40, true, ":T---"},
        {"t.wav", 40, false, ":T---", true},
    };
    auto clic = [](QWidget* w, QPoint p) { QTest::mouseClick(w, Qt::LeftButton, {}, p); };
    for (const Cas& c : casos) {
        SCOPED_TRACE(std::string(c.nom) + (c.menu_general ? " (general menu)" : "") + (c.tecles ? " (keys)" : ""));
        const bool so = c.tipus == 40;
        QString nom_fitxer;
        bool previsualitzat = false, opcions_actives = false, boto_so = false;
        // Takes a pointer so that it can serve both `en_modal` directly and the fixture's `triar`.
        // It stores what it sees in the locals above, to be checked once the window has closed.
        auto accio = [&](RecGraf* f) {
            const int i = f->Tipus_fitxer->findText(a_qstring(missatge(c.tipus)));
            f->Tipus_fitxer->setCurrentIndex(i);
            // Changing the index from code does not make Qt emit `activated`, which stands for the
            // user's choice, so it is sent by hand.
            emit f->Tipus_fitxer->activated(i);
            QListWidgetItem* item = f->File1->item(fila(*f, QString::fromLatin1(c.nom)));
            ASSERT_NE(item, nullptr);
            if (c.tecles) {
                // Home gives a known start, and Down is then pressed until the wanted file is
                // current. With the names in order, t.wav comes after s.wav, so Down is really
                // used. The count bounds the loop if the keys do not move the selection.
                f->File1->setFocus();
                QTest::keyClick(f->File1, Qt::Key_Home);
                for (int k = 0; k < f->File1->count() && f->File1->currentItem() != item; ++k)
                    QTest::keyClick(f->File1, Qt::Key_Down);
            } else {
                // An item view receives its mouse events on the viewport, and `visualItemRect` is
                // in the viewport's coordinates.
                clic(f->File1->viewport(), f->File1->visualItemRect(item).center());
            }
            nom_fitxer = f->Text1->text();
            previsualitzat = !f->Image1->pixmap().isNull();
            opcions_actives = (so ? f->Frame2 : f->Frame1)->isEnabled();
            // `isVisibleTo` asks about the button and its parents up to the window, so a hidden
            // panel around it would show here.
            boto_so = f->so0->isVisibleTo(f) && f->so0->isEnabled();
            QRadioButton* opcio = so ? f->Option1[2] : f->MIDA_GRAF[2];
            // The click lands near the left edge, on the round mark; the middle of a wide radio
            // button may lie outside the part that reacts.
            clic(opcio, QPoint(6, opcio->height() / 2));
            clic(f->Command1[0], f->Command1[0]->rect().center());
        };
        std::string triat;
        // The general menu has its own entry point, so the watcher is set up here instead of
        // through the fixture's `triar`. Both ways must give the same entry.
        if (c.menu_general) {
            const QPointer<QTimer> vigilant = en_modal<RecGraf>(accio);
            TriadorMenuMedia triador(m_, serveis_, *capa_);
            triat = triador.triar("", missatge(89));
            acabar_modal(vigilant);
        } else {
            triat = triar("", 1, [&](RecGraf& f) { accio(&f); });
        }
        EXPECT_EQ(nom_fitxer, QString::fromLatin1(c.nom));
        EXPECT_EQ(previsualitzat, !so);
        EXPECT_TRUE(opcions_actives);
        EXPECT_EQ(boto_so, so);
        EXPECT_EQ(triat, s(ex_) + "/" + c.nom + c.opcions);
    }
}

// Files the chooser lists but whose names the exercise files cannot keep: whatever the kind of choice (a list
// entry, a picture, a background sound), the choice is refused with a box that names the character, nothing is
// chosen and nothing is copied into the exercise's folder.
TEST_F(Triar, NomForaDeWindows1252EsRefusat)
{
    CaixesEnregistrades caixes;
    serveis_.caixes = &caixes;
    imatge(fotos_ + QStringLiteral("/Ωμέγα.gif"));
    imatge(ex_ + QStringLiteral("/λ.gif"));
    ASSERT_TRUE(medis_prova::to(fotos_ + QStringLiteral("/ήχος.wav"), 0.3));
    // The code point expected is the first character of the name that Windows-1252 lacks. The
    // λ.gif row lies inside the exercise's folder, where no copy would be needed, and shows that
    // the refusal does not depend on copying.
    struct Cas {
        int caption;
        QString carpeta, nom;
        const char* caracter;
    } casos[] = {
        {1, fotos_, QStringLiteral("Ωμέγα.gif"), "U+03A9"},
        {34, fotos_, QStringLiteral("Ωμέγα.gif"), "U+03A9"},
        {34, ex_, QStringLiteral("λ.gif"), "U+03BB"},
        {40, fotos_, QStringLiteral("ήχος.wav"), "U+03AE"},
    };
    // Taken after λ.gif has been made, so the comparison at the end concerns only what the choices
    // themselves might add.
    const QStringList abans = QDir(ex_).entryList(QDir::Files);
    for (const Cas& c : casos) {
        // Emptied for each case so that exactly one box can be required of each.
        caixes.mostrades.clear();
        const std::string triat = triar("", c.caption, [&](RecGraf& f) {
            f.posar_carpeta(c.carpeta);
            QListWidgetItem* item = f.File1->item(fila(f, c.nom));
            ASSERT_NE(item, nullptr) << c.nom.toStdString();
            QTest::mouseClick(f.File1->viewport(), Qt::LeftButton, {}, f.File1->visualItemRect(item).center());
            // Shows that the file was really selected; without this, an empty result could just
            // mean that nothing had been chosen.
            ASSERT_EQ(f.seleccio_file1(), c.nom);
            f.Command1[0]->click();
        });
        EXPECT_EQ(triat, "") << c.caption;
        ASSERT_EQ(caixes.mostrades.size(), 1u) << c.caption;
        EXPECT_NE(caixes.mostrades[0].text.find(c.caracter), std::string::npos) << caixes.mostrades[0].text;
    }
    EXPECT_EQ(QDir(ex_).entryList(QDir::Files), abans);
}

TEST_F(Triar, CancelarIEscapNoDonenResIRestauraCarpeta)
{
    imatge(ex_ + QStringLiteral("/a.gif"));
    // Cleared so that the later check shows that opening the chooser marks the exercise as
    // modified, even when it is cancelled.
    m_.modificat = 0;
    EXPECT_EQ(triar(s(ex_) + "/a.gif", 1,
                    [&](RecGraf& f) {
                        f.posar_carpeta(fotos_);
                        // Moves the process's current folder as browsing might; closing the
                        // chooser has to bring it back to the exercise's.
                        QDir::setCurrent(fotos_);
                        f.Command1[1]->click();
                    }),
              "");
    EXPECT_EQ(m_.modificat, -1);
    EXPECT_EQ(QDir::currentPath(), ex_);
    EXPECT_EQ(triar(s(ex_) + "/a.gif", 1,
                    [&](RecGraf& f) {
                        QDir::setCurrent(fotos_);
                        QTest::keyClick(&f, Qt::Key_Escape);
                    }),
              "");
    EXPECT_EQ(QDir::currentPath(), ex_);
    // An exercise not saved yet leaves the current folder alone.
    m_.carpeta_actual.clear();
    // With no exercise folder there is nothing to go back to, so the folder set inside the action
    // remains until TearDown.
    triar("", 1, [&](RecGraf& f) {
        QDir::setCurrent(fotos_);
        f.Command1[1]->click();
    });
    EXPECT_EQ(QDir::currentPath(), fotos_);
}

TEST_F(Triar, DibuixDeZona)
{
    imatge(ex_ + QStringLiteral("/z.gif"));
    // Seven slots give six choices, Zona 1 to Zona 6: slot 0 is not offered.
    m_.zones.resize(7);
    QStringList zones;
    // Starts true so that the false expected below can only come from the action having run.
    bool mida_visible = true;
    EXPECT_EQ(triar(s(ex_) + "/z.gif", 77,
                    [&](RecGraf& f) {
                        mida_visible = f.Frame1->isVisible();
                        for (int i = 0; i < f.mn_zona->count(); ++i)
                            zones << f.mn_zona->itemText(i);
                        // An entry without a zone number shows Zona 0, although the list does not
                        // hold it.
                        EXPECT_EQ(f.mn_zona->currentText(), QStringLiteral("Zona 0"));
                        // Index 4 is the fifth choice, Zona 5, which is written after the name as
                        // three digits: "005".
                        f.mn_zona->setCurrentIndex(4);
                        emit f.mn_zona->activated(4);
                        f.Command1[0]->click();
                    }),
              s(ex_) + "/z.gif005");
    EXPECT_FALSE(mida_visible);
    EXPECT_EQ(zones, (QStringList{QStringLiteral("Zona 1"), QStringLiteral("Zona 2"), QStringLiteral("Zona 3"),
                                  QStringLiteral("Zona 4"), QStringLiteral("Zona 5"), QStringLiteral("Zona 6")}));
}

TEST_F(Triar, TipusPatronsIEscriptura)
{
    imatge(ex_ + QStringLiteral("/a.gif"));
    imatge(ex_ + QStringLiteral("/b.PNG"));
    imatge(ex_ + QStringLiteral("/c.png"));
    tocar(ex_ + QStringLiteral("/d.MP3"));
    // A name without a dot, which the pattern "*.*" must still list, as Windows does.
    tocar(ex_ + QStringLiteral("/leeme"));
    struct Cas {
        int tipus;
        QString patro;
        bool mida, so;
        QStringList fitxers;
    };
    // The order matters: the last row expects the panels unchanged, and the row before it leaves
    // both hidden. Patterns match in any case, so "*.GIF" finds a.gif and "*.MP3" finds d.MP3.
    const std::vector<Cas> casos = {
        {39, QStringLiteral("*.GIF;*.JPG;*.BMP;*.WMF"), true, false, {QStringLiteral("a.gif")}},
        {40, QStringLiteral("*.Wav;*.MID;*.MP3"), false, true, {QStringLiteral("d.MP3")}},
        {41, QStringLiteral("*.Qbl"), false, false, {}},
        {44, QStringLiteral("*.*"), true, false,
         {QStringLiteral("a.gif"), QStringLiteral("b.PNG"), QStringLiteral("c.png"), QStringLiteral("d.MP3"),
          QStringLiteral("leeme")}},
        {47, QStringLiteral("*.exe"), false, false, {}},
        {-1, QString(), false, false, {}}, // a text of no known type: an empty pattern, the panels as they were
    };
    triar(s(ex_) + "/a.gif:P050", 1, [&](RecGraf& f) {
        for (const auto& c : casos) {
            if (c.tipus < 0) {
                // Setting the text leaves the index on the previous type, so the empty pattern
                // expected shows that the text decides and not the index.
                f.Tipus_fitxer->setEditText(QStringLiteral("Altres"));
                emit f.Tipus_fitxer->activated(f.Tipus_fitxer->currentIndex());
            } else {
                const int i = f.Tipus_fitxer->findText(a_qstring(missatge(c.tipus)));
                ASSERT_GE(i, 0);
                f.Tipus_fitxer->setCurrentIndex(i);
                emit f.Tipus_fitxer->activated(i);
            }
            EXPECT_EQ(f.patro_file1(), c.patro);
            // Until a file is chosen, the name box shows the pattern itself.
            EXPECT_EQ(f.Text1->text(), c.patro);
            EXPECT_EQ(f.Frame1->isVisible(), c.mida) << c.tipus;
            EXPECT_EQ(f.Frame2->isVisible(), c.so) << c.tipus;
            QStringList vistos;
            for (int r = 0; r < f.File1->count(); ++r)
                vistos << f.File1->item(r)->text();
            EXPECT_EQ(vistos, c.fitxers) << c.tipus;
        }
        // Setting the type from the program keeps the picture size.
        f.posar_flag_graf(":P050");
        f.extensio_fitxer("x.gif");
        EXPECT_EQ(f.flag_graf(), ":P050");
        // Typing a pattern lists what matches, in any case, and drops the options.
        f.Tipus_fitxer->lineEdit()->selectAll();
        // Real keystrokes replace the selected text and count as typing, unlike a change made from
        // code. The pattern finds b.PNG and c.png.
        QTest::keyClicks(f.Tipus_fitxer->lineEdit(), QStringLiteral("*.png"));
        EXPECT_EQ(f.File1->count(), 2);
        EXPECT_EQ(f.flag_graf(), "");
        f.Command1[1]->click();
    });
}

TEST_F(Triar, ValorsFetsAMaRefusats)
{
    imatge(ex_ + QStringLiteral("/a.gif"));
    ASSERT_TRUE(medis_prova::to(ex_ + QStringLiteral("/s.wav"), 1.0));
    EXPECT_EQ(triar(s(ex_) + "/a.gif:P050", 1,
                    [&](RecGraf& f) {
                        f.dibuix_percent->setText(QStringLiteral("150"));
                        // `setText` does not make Qt emit `editingFinished`, so it is sent by
                        // hand. 150 is out of range and the box goes back to 50; 75 is kept and
                        // written as "075".
                        emit f.dibuix_percent->editingFinished();
                        EXPECT_EQ(f.dibuix_percent->text(), QStringLiteral("50"));
                        f.dibuix_percent->setText(QStringLiteral("75"));
                        emit f.dibuix_percent->editingFinished();
                        f.Command1[0]->click();
                    }),
              s(ex_) + "/a.gif:P075");
    EXPECT_EQ(triar(s(ex_) + "/s.wav:T023", 1,
                    [&](RecGraf& f) {
                        // 4000 seconds would be 40005 tenths, beyond 32767, so the options stay at
                        // ":T023", which is 35 tenths or 3 seconds.
                        f.audio_temps->setText(QStringLiteral("4000"));
                        EXPECT_EQ(f.flag_graf(), ":T023");
                        // Outside "Part So" the box does not write the options.
                        f.Option1[2]->click();
                        f.audio_temps->setText(QStringLiteral("1"));
                        f.Command1[0]->click();
                    }),
              s(ex_) + "/s.wav:T---");
}

namespace {
// Answers lengths from the files themselves and the playing position from the test.
class MciPosicio : public mci::MciGravador {
public:
    // Adds to the recording layer just what this test needs: real lengths, and a position the test
    // can move. Other orders go to the base class unchanged.
    int enviar(std::string_view ordre, std::string* resposta) override
    {
        const mci::Ordre o = mci::analitzar(ordre);
        // The length is read once per device and stored under the name used in the order, not the
        // restored one. If the file has no readable length, nothing is stored.
        if (o.verb == "open" && !durades_ms.count(o.dispositiu))
            if (auto d = durada_media::durada_ms(mci::desfer_nom_curt(o.dispositiu)))
                durades_ms[o.dispositiu] = *d;
        // Only a plain position query is answered here. It is recorded by hand because the base
        // class never sees it, and the answer is written only when the caller passed somewhere to
        // put it.
        if (o.verb == "status" && o.resta.size() == 1 && o.resta[0] == "position") {
            ordres.emplace_back(ordre);
            if (resposta)
                *resposta = std::to_string(posicio_ms);
            return mci::correcte;
        }
        return MciGravador::enviar(ordre, resposta);
    }
    int64_t posicio_ms = 0;
};
} // namespace

TEST_F(Triar, SoReal_DuradaIPartMesuradaAmbPlayIStop)
{
    ASSERT_TRUE(medis_prova::to(ex_ + QStringLiteral("/s.wav"), 2.4));
    // `capa_` becomes the owner; the plain pointer is kept only to move the position while the
    // chooser is open. The swap must come before `triar`, which hands the layer to the chooser.
    auto* mci_fals = new MciPosicio;
    capa_.reset(mci_fals);
    QString total;
    int maxim = -1;
    const std::string r = triar("", 1, [&](RecGraf& f) {
        const int i = f.Tipus_fitxer->findText(a_qstring(missatge(40)));
        f.Tipus_fitxer->setCurrentIndex(i);
        emit f.Tipus_fitxer->activated(i);
        f.File1->setCurrentRow(fila(f, QStringLiteral("s.wav")));
        total = f.audio_temps_total->text();
        maxim = f.audio_scroll->maximum();
        f.Option1[1]->click();
        f.so0->click();
        EXPECT_EQ(f.estat_so(), RecGraf::Boto::Stop);
        mci_fals->posicio_ms = 2500;
        // The box follows the position only as events are processed, so the test waits for the
        // text rather than reading it at once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.audio_temps->text() == QStringLiteral(" 2.5"); },
                                    prova::espera_ms(3000)));
        f.so0->click();
        EXPECT_EQ(f.estat_so(), RecGraf::Boto::Play);
        f.Command1[0]->click();
    });
    EXPECT_EQ(total, QStringLiteral(" 2.4"));
    // The bar counts whole seconds: 2.4 gives 2.
    EXPECT_EQ(maxim, 2);
    // The position when stopped becomes the part: 2500 ms is 25 tenths, plus five is 30, or 1E in
    // hexadecimal.
    EXPECT_EQ(r, s(ex_) + "/s.wav:T01E");
}

// A film or a slide show disables both option panels (a film's type even hides the sound panel); the run button
// is still there to click and starts the file.
TEST_F(Triar, ElBotoDExecutarEngegaPel_liculesIPresentacions)
{
    programes::ProgramesGravats programes;
    serveis_.programes = &programes;
    struct Cas {
        const char* fitxer;
        int tipus;
    };
    // Type 44 is the "*.*" pattern, under which the slide show is listed.
    for (const Cas c : {Cas{"peli.swf", 42}, Cas{"diapos.pps", 44}}) {
        SCOPED_TRACE(c.fitxer);
        programes.crides.clear();
        tocar(ex_ + QLatin1Char('/') + QString::fromLatin1(c.fitxer));
        bool actiu = false;
        triar("", 1, [&](RecGraf& f) {
            const int i = f.Tipus_fitxer->findText(a_qstring(missatge(c.tipus)));
            f.Tipus_fitxer->setCurrentIndex(i);
            emit f.Tipus_fitxer->activated(i);
            f.File1->setCurrentRow(fila(f, QString::fromLatin1(c.fitxer)));
            EXPECT_FALSE(f.Frame2->isEnabled());
            // In Qt a child of a disabled or hidden widget is disabled or hidden too, so this
            // holds only while the button stays outside the sound panel.
            actiu = f.so0->isVisibleTo(&f) && f.so0->isEnabled();
            f.so0->click();
            // The window is cancelled after the run: starting a file does not depend on choosing
            // it.
            f.Command1[1]->click();
        });
        EXPECT_TRUE(actiu);
        ASSERT_EQ(programes.crides.size(), 1u);
        EXPECT_EQ(programes.crides[0].cami,
                  QFileInfo(ex_ + QLatin1Char('/') + QString::fromLatin1(c.fitxer)).absoluteFilePath());
    }
}

TEST_F(Triar, BrancaDialegSenseFinestra)
{
    QDir(arrel_.path()).mkpath(QStringLiteral("p"));
    tocar(arrel_.filePath(QStringLiteral("p/sons.SonsSvrSR02")));
    tocar(ex_ + QStringLiteral("/sons.SonsSvrSR02"));
    // The answers are used in order, one per call. An exercise gives back only its name and need
    // not exist; the sounds file is copied under a free name; a path without a dot gives an empty
    // result.
    dialegs_->respostes_fitxer = {"/on/sigui/ex2.qbl", s(arrel_.filePath(QStringLiteral("p/sons.SonsSvrSR02"))),
                                  "/a/sensepunt"};
    m_.modificat = 0;
    EXPECT_EQ(triar_fitxer(m_, serveis_, *capa_, "", nullptr, missatge(37)), "ex2.qbl");
    EXPECT_EQ(m_.modificat, -1);
    EXPECT_EQ(triar_fitxer(m_, serveis_, *capa_, "", nullptr, missatge(9)), s(ex_) + "/sons1.SonsSvrSR02");
    EXPECT_TRUE(QFile::exists(ex_ + QStringLiteral("/sons1.SonsSvrSR02")));
    // The entry passed in has an extension, and the dialog's filter is then built from it alone,
    // as the third request shows.
    EXPECT_EQ(triar_fitxer(m_, serveis_, *capa_, "x.qbl", nullptr, missatge(37)), "");
    ASSERT_EQ(dialegs_->fitxers.size(), 3u);
    // The filter's parts are separated by NUL characters, so the length is given: 16 + 1 + 3 + 1 +
    // 18 + 1 + 5 = 45. Without it the string would end at the first NUL.
    EXPECT_EQ(dialegs_->fitxers[0].filtre, std::string("Tots els fitxers\0*.*\0Exercicis Quibolet\0*.QBL", 45));
    EXPECT_EQ(dialegs_->fitxers[0].titol, "Triar Fitxers");
    EXPECT_EQ(dialegs_->fitxers[1].filtre.substr(0, 39), std::string("Fitxers de reconeixement de sons SvrSR0"));
    EXPECT_EQ(dialegs_->fitxers[2].filtre, std::string("QBL\0*.QBL", 9));
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(dynamic_cast<RecGraf*>(w), nullptr);
}

TEST_F(Triar, CopiarACarpetaNoms)
{
    imatge(fotos_ + QStringLiteral("/gos.gif"));
    tocar(fotos_ + QStringLiteral("/readme"));
    tocar(fotos_ + QStringLiteral("/x.qbl"));
    tocar(fotos_ + QStringLiteral("/a.b.c"));
    tocar(ex_ + QStringLiteral("/readme"));
    // Differs from the source only in case and still counts as taken, so a.b.c has to be copied
    // under another name.
    tocar(ex_ + QStringLiteral("/A.B.C"));
    const std::string f = s(fotos_), e = s(ex_);
    EXPECT_EQ(copiar_a_carpeta(f + "/gos.gif"), e + "/gos.gif");
    EXPECT_EQ(copiar_a_carpeta(f + "/gos.gif"), e + "/gos1.gif");
    // The number goes up until a name is free: gos.gif and gos1.gif are both there by now.
    EXPECT_EQ(copiar_a_carpeta(f + "/gos.gif"), e + "/gos2.gif");
    // Without an extension the number goes in front of the name.
    EXPECT_EQ(copiar_a_carpeta(f + "/readme"), e + "/1readme");
    EXPECT_EQ(copiar_a_carpeta(f + "/a.b.c"), e + "/a1.b.c"); // the extension starts at the first dot
    // Exercises are not copied; the path comes back as it was given, as it does for a file that
    // does not exist.
    EXPECT_EQ(copiar_a_carpeta(f + "/x.qbl"), f + "/x.qbl");
    EXPECT_EQ(copiar_a_carpeta(f + "/cap.gif"), f + "/cap.gif");
    EXPECT_EQ(copiar_a_carpeta(""), "");
    // Windows-made names resolve without regard to case.
    EXPECT_EQ(copiar_a_carpeta(f + "\\GOS.GIF"), e + "/gos3.gif");
    // A folder that refuses the copy: the original path comes back.
    QFile::setPermissions(ex_, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Permissions do not hold back every user, root for one, so a trial write decides whether the
    // refusal can be tested.
    const bool protegida = !QFile(ex_ + QStringLiteral("/prova")).open(QIODevice::WriteOnly);
    if (protegida) {
        EXPECT_EQ(copiar_a_carpeta(f + "/gos.gif"), f + "/gos.gif");
    }
    // Write permission is given back so that the temporary folder can be deleted.
    QFile::setPermissions(ex_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(Triar, CopiarACarpetaQueNoCapSencerTornaLOriginalISenseResta)
{
    // A copy cut short (full disk, here the file-size limit) must not leave half a picture in the exercise.
    {
        // The inner block closes the file before the copy, so all of its 256 KB are on disk and
        // the 4096-byte limit below cuts the copy, not the source.
        QFile g(fotos_ + QStringLiteral("/gran.bmp"));
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(QByteArray(256 * 1024, 'x'));
    }
    const std::string f = s(fotos_);
    const std::string r = amb_disc_ple([&] { return copiar_a_carpeta(f + "/gran.bmp"); }, 4096);
    EXPECT_EQ(r, f + "/gran.bmp");
    // The returned path alone would not show a leftover piece, so the folder itself must be empty.
    EXPECT_TRUE(QDir(ex_).entryList(QDir::Files).isEmpty());
}

// With QUIBOLET_CAPTURA naming a PNG, saves a picture of the chooser with a picture previewed.
TEST_F(Triar, Captura)
{
    const QByteArray desti = qgetenv("QUIBOLET_CAPTURA");
    // Ordinary runs skip this test; it writes outside the temporary folders only when asked to.
    if (desti.isEmpty())
        GTEST_SKIP() << "QUIBOLET_CAPTURA not set";
    imatge(ex_ + QStringLiteral("/casa.gif"));
    imatge(ex_ + QStringLiteral("/gat.jpg"), "JPG");
    QDir(ex_).mkpath(QStringLiteral("sons"));
    triar(s(ex_) + "/casa.gif:P050", 1, [&](RecGraf& f) {
        (void)QTest::qWaitForWindowExposed(&f, prova::espera_ms(5000));
        // The variable's bytes are in the system's local encoding, so the path is decoded that
        // way.
        f.grab().save(QString::fromLocal8Bit(desti));
        f.Command1[1]->click();
    });
}
