// The real dialogs, driven on the offscreen platform.
#include "platform/caixes.h"
#include "platform/dialegs_qt.h"
#include "support/modal.h"
#include "text/cp1252.h"
#include "support/espera_carrega.h"

#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QListView>
#include <QMessageBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {
void tocar(const QString& cami)
{
    QFile f(cami);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}
// The names a file dialog lists in its current folder, once the folder has loaded.
QStringList llistats(QFileDialog* d, int esperats)
{
    // listView, like fileNameEdit below, is an object name inside Qt's own file dialog, so these
    // helpers need that dialog and not a native one. Without the view the list comes back empty.
    auto* vista = d->findChild<QListView*>(QStringLiteral("listView"));
    QStringList noms;
    (void)QTest::qWaitFor([&] { return vista && vista->model()->rowCount(vista->rootIndex()) >= esperats; },
                          prova::espera_ms(5000));
    if (!vista)
        return noms;
    for (int i = 0; i < vista->model()->rowCount(vista->rootIndex()); ++i)
        noms << vista->model()->index(i, 0, vista->rootIndex()).data().toString();
    return noms;
}
// Chooses a file and accepts. QFileDialog::selectFile leaves the name box alone while that box has the keyboard
// focus, which depends on when the window was activated; the name is then typed into the box, as a user would.
void acceptar_fitxer(QFileDialog* d, const QString& cami)
{
    d->selectFile(cami);
    if (d->selectedFiles().value(0) != cami)
        if (auto* nom = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            nom->setText(QFileInfo(cami).fileName());
    // accept is protected in QFileDialog but public in QDialog, hence the cast. The call is
    // virtual, so the file dialog's own checks still run.
    static_cast<QDialog*>(d)->accept();
}
} // namespace

TEST(Filtres, ParellsIConversioQt)
{
    // The s suffix keeps the embedded NULs that separate descriptions from patterns. The literal
    // is split after \xE0 because the f of fics would otherwise be read as another hex digit; 0xE0
    // is à in code page 1252. Semicolons become spaces, *.* becomes *, and Sol, which has no
    // pattern, gets *.
    const std::string filtre = "Tots\0*.*\0Gr\xE0" "fics\0*.GIF;*.JPG\0Sol"s;
    EXPECT_EQ(dialegs::filtre_qt(filtre), QStringLiteral("Tots (*);;Gràfics (*.GIF *.JPG);;Sol (*)"));
    EXPECT_EQ(dialegs::filtre_qt(""), QString());
    // The classic double NUL at the end adds nothing.
    EXPECT_EQ(dialegs::filtre_qt("A\0*.a\0\0"s), QStringLiteral("A (*.a)"));
    // A description that names its own patterns shows them once.
    EXPECT_EQ(dialegs::filtre_qt("Ficheros s19 (*.s19)\0*.s19\0Todos los ficheros (*.*)\0*.*"s),
              QStringLiteral("Ficheros s19 (*.s19);;Todos los ficheros (*)"));
    // The comparison ignores case: the list in the description is dropped and the patterns' own
    // lower-case spelling is shown.
    EXPECT_EQ(dialegs::filtre_qt("Imatges (*.BMP;*.GIF)\0*.bmp;*.gif"s), QStringLiteral("Imatges (*.bmp *.gif)"));
    // Brackets that do not hold the patterns are part of the description and stay.
    EXPECT_EQ(dialegs::filtre_qt("Sons (mp3)\0*.mp3"s), QStringLiteral("Sons (mp3) (*.mp3)"));
}

// What the open dialog itself lists as its filters.
TEST(DialegObrir, UnFiltreQueJaDiuElsSeusPatronsNoElsRepeteix)
{
    QStringList filtres;
    // The handler is set up before obrir because obrir does not return until the dialog closes.
    // filtres is filled while the dialog is open, and rejecting it lets the call come back.
    en_modal<QFileDialog>([&](QFileDialog* d) {
        filtres = d->nameFilters();
        d->reject();
    });
    DialegsQt dq;
    dq.obrir(nullptr, "Triar", {}, "Ficheros s19 (*.s19)\0*.s19\0Todos los ficheros (*.*)\0*.*"s, true);
    EXPECT_EQ(filtres, (QStringList{QStringLiteral("Ficheros s19 (*.s19)"), QStringLiteral("Todos los ficheros (*)")}));
}

TEST(DialegObrir, FiltreEnMajusculesTrobaFitxersEnMinuscules)
{
    QTemporaryDir dir;
    tocar(dir.filePath(QStringLiteral("a.qbl")));
    tocar(dir.filePath(QStringLiteral("b.txt")));
    QStringList vistos;
    en_modal<QFileDialog>([&](QFileDialog* d) {
        // One row is awaited, and the exact comparison below makes sure that b.txt is filtered out
        // while *.QBL still takes a.qbl.
        vistos = llistats(d, 1);
        acceptar_fitxer(d, dir.filePath(QStringLiteral("a.qbl")));
    });
    DialegsQt dq;
    const QString triat = dq.obrir(nullptr, "Triar", cp1252::de_qstring(dir.path()), "Exercicis\0*.QBL"s, true);
    EXPECT_EQ(vistos, QStringList{QStringLiteral("a.qbl")});
    EXPECT_EQ(triat, dir.filePath(QStringLiteral("a.qbl")));
}

TEST(DialegObrir, CamiLlargNoEsTallaICancelarDonaBuit)
{
    QTemporaryDir dir;
    const QString llarg = dir.filePath(QString(150, QLatin1Char('n')) + QStringLiteral(".qbl"));
    tocar(llarg);
    en_modal<QFileDialog>([&](QFileDialog* d) {
        acceptar_fitxer(d, llarg);
    });
    DialegsQt dq;
    EXPECT_EQ(dq.obrir(nullptr, "T", cp1252::de_qstring(dir.path()), {}, true), llarg);
    // The second dialog gets a handler of its own; this one cancels, and the answer is then an
    // empty string.
    en_modal<QFileDialog>([](QFileDialog* d) { d->reject(); });
    EXPECT_EQ(dq.obrir(nullptr, "T", cp1252::de_qstring(dir.path()), {}, true), QString());
}

TEST(DialegDesar, OfereixElNomINoDemanaSobreescriure)
{
    QTemporaryDir dir;
    tocar(dir.filePath(QStringLiteral("ex.qbl")));
    bool sense_avis = false;
    en_modal<QFileDialog>([&](QFileDialog* d) {
        // ex.qbl already exists, so without DontConfirmOverwrite accepting would bring up a
        // second, modal question. The options are read before accepting, while the dialog is still
        // there.
        sense_avis = d->testOption(QFileDialog::DontConfirmOverwrite) && d->acceptMode() == QFileDialog::AcceptSave;
        acceptar_fitxer(d, dir.filePath(QStringLiteral("ex.qbl")));
    });
    DialegsQt dq;
    const QString cami = dq.desar(nullptr, "Desar", cp1252::de_qstring(dir.path()), "Q\0*.qbl"s, "ex.qbl");
    EXPECT_TRUE(sense_avis);
    EXPECT_EQ(cami, dir.filePath(QStringLiteral("ex.qbl")));
}

TEST(DialegColor, PresetColorsPersonalitzatsNetsICancelar)
{
    // Custom colours are static in QColorDialog and shared by the whole process. Red is planted in
    // slot 3 so that the black read inside the open dialog shows that color() cleared it before
    // showing.
    QColorDialog::setCustomColor(3, Qt::red);
    QColor inicial;
    QColor personal3;
    en_modal<QColorDialog>([&](QColorDialog* d) {
        inicial = d->currentColor();
        personal3 = QColorDialog::customColor(3);
        d->setCurrentColor(QColor(0, 0, 255));
        static_cast<QDialog*>(d)->accept();
    });
    DialegsQt dq;
    // A COLORREF holds red in its low byte and blue in its third, the reverse of the usual RRGGBB
    // order, so QColor(0, 0, 255) comes back as 0xFF0000.
    auto c = dq.color(nullptr, 0x0000FFu); // COLORREF red
    EXPECT_EQ(inicial, QColor(255, 0, 0));
    EXPECT_EQ(personal3, QColor(Qt::black));
    ASSERT_TRUE(c);
    EXPECT_EQ(*c, 0xFF0000u); // blue as COLORREF
    en_modal<QColorDialog>([](QColorDialog* d) { d->reject(); });
    EXPECT_FALSE(dq.color(nullptr, std::nullopt));
}

TEST(DialegLletra, ComencaALaLletraDonadaIRetornaLaTriada)
{
    QFont vista;
    en_modal<QDialog>([&](QDialog* d) {
        // The modal window is a QDialog with the QFontDialog inside it, so the font is set on the
        // inner one and the outer one is accepted.
        auto* f = d->findChild<QFontDialog*>(QString::fromLatin1(dialegs::nom_triador_lletra));
        ASSERT_TRUE(f);
        vista = f->currentFont();
        QFont nova(QStringLiteral("Liberation Serif"));
        nova.setPointSize(12);
        nova.setBold(false);
        f->setCurrentFont(nova);
        static_cast<QDialog*>(d)->accept();
    });
    DialegsQt dq;
    // Size, weight and slant all differ from the ones picked in the handler, so vista shows what
    // went in and l what came out.
    LletraDialeg l{"Arial", 24, true, true, 0x00FF00};
    ASSERT_TRUE(dq.lletra(nullptr, l));
    EXPECT_EQ(vista.pointSize(), 24);
    EXPECT_TRUE(vista.bold());
    EXPECT_TRUE(vista.italic());
    EXPECT_EQ(l.punts, 12);
    EXPECT_FALSE(l.negreta);
    EXPECT_FALSE(l.cursiva);
    // A QFont has no colour, so the one given must be kept.
    EXPECT_EQ(l.color, 0x00FF00u);

    en_modal<QDialog>([](QDialog* d) { d->reject(); });
    LletraDialeg abans = l;
    EXPECT_FALSE(dq.lletra(nullptr, l));
    EXPECT_EQ(l, abans);
}

TEST(DialegLletra, MidaFixadaEntre10I72)
{
    en_modal<QDialog>([&](QDialog* d) {
        auto* f = d->findChild<QFontDialog*>(QString::fromLatin1(dialegs::nom_triador_lletra));
        QFont g = f->currentFont();
        // 200 points goes past the upper limit and is brought down to 72 in l.
        g.setPointSize(200);
        f->setCurrentFont(g);
        static_cast<QDialog*>(d)->accept();
    });
    DialegsQt dq;
    LletraDialeg l{"Arial", 4, false, false, 0};
    ASSERT_TRUE(dq.lletra(nullptr, l));
    EXPECT_EQ(l.punts, 72);
}

// The one path for message boxes: the program's Qt box, with its title, icon and buttons.
TEST(AvisCritic, AcceptarICancelar)
{
    const std::unique_ptr<Caixes> propies = caixes_qt();
    Caixes& caixes = *propies;
    QString text, titol;
    QMessageBox::Icon icona = QMessageBox::NoIcon;
    en_modal<QMessageBox>([&](QMessageBox* m) {
        text = m->text();
        titol = m->windowTitle();
        icona = m->icon();
        m->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(caixes.mostrar("Perdreu canvis", Caixes::Botons::ok_cancel, Caixes::Icona::critica, "Atencio"),
              Caixes::Resposta::ok);
    EXPECT_EQ(text, QStringLiteral("Perdreu canvis"));
    EXPECT_EQ(titol, QStringLiteral("Atencio"));
    EXPECT_EQ(icona, QMessageBox::Critical);
    // This also relies on ok_cancel having made a Cancel button, as button() gives null for one
    // that is absent.
    en_modal<QMessageBox>([&](QMessageBox* m) { m->button(QMessageBox::Cancel)->click(); });
    EXPECT_EQ(caixes.mostrar("x", Caixes::Botons::ok_cancel, Caixes::Icona::critica, "Atencio"),
              Caixes::Resposta::cancel);
}
