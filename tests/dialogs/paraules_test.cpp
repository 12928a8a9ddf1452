// The zone-text dialog (offscreen): its answer written into the order-cell window's text box, upper-casing of
// the position, line breaks, and what Cancel·lar and an empty text leave.
#include "core/model.h"
#include "core/textos/textos.h"
#include "dialogs/paraules.h"
#include "platform/encabir_textos.h"
#include "support/modal.h"
#include "text/cp1252.h"
#include "../core/idioma_prova.h"
#include "support/espera_carrega.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace cp1252;

namespace {

class Paraules : public IdiomaRestaurat {
protected:
    void SetUp() override
    {
        IdiomaRestaurat::SetUp();
        idioma() = idioma_catala;
        desti.setText(QStringLiteral("abans"));
    }
    Model m;
    QLineEdit desti;
};

} // namespace

TEST_F(Paraules, OpensOnTheFirstPositionWithTheFocusInTheText)
{
    paraules d(m, &desti);
    EXPECT_EQ(d.Combo1()->count(), 4);
    EXPECT_EQ(de_qstring(d.Combo1()->currentText()), "Capçalera"_cp);
    EXPECT_EQ(de_qstring(d.Combo1()->itemText(3)), "Atzar");
    EXPECT_TRUE(d.Text1()->toPlainText().isEmpty());
    d.show();
    QApplication::setActiveWindow(&d);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), d.Text1(), prova::espera_ms(5000));
    idioma() = idioma_espanyol;
    paraules e(m, &desti);
    EXPECT_EQ(e.Command1(0)->text().toStdString(), "Cancelar");
    EXPECT_EQ(e.Combo1()->currentText().toStdString(), "Cabecera");
}

// Editing an entry shows its position, in capitals as the entry writes it, from its first letter in each
// language: the box is wide enough that its text does not scroll, and the window holds every control.
TEST_F(Paraules, AnEditedEntrysPositionShowsWhole)
{
    for (const std::string* llengua : {&idioma_catala, &idioma_espanyol, &idioma_galego}) {
        idioma() = *llengua;
        for (int n = 5; n <= 8; ++n) {
            paraules d(m, &desti);
            const QString posicio = cp1252::a_qstring(missatge(n)).toUpper();
            d.posar_posicio(cp1252::de_qstring(posicio));
            d.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&d, prova::espera_ms(5000)));
            for (const QWidget* c : encabir::retallats(&d))
                ADD_FAILURE() << *llengua << ": " << encabir::descripcio(c).toStdString();
            for (const QWidget* c : d.findChildren<QWidget*>()) {
                if (c->parentWidget() == &d) {
                    EXPECT_TRUE(d.rect().contains(c->geometry())) << *llengua << " " << c->objectName().toStdString();
                }
            }
            // The field as shown (the cursor after the text) and with the cursor on the first letter draw the
            // same pixels only when the text did not scroll.
            QLineEdit* camp = d.Combo1()->lineEdit();
            EXPECT_EQ(camp->text(), posicio);
            const QImage al_final = camp->grab().toImage();
            camp->setCursorPosition(0);
            EXPECT_EQ(camp->grab().toImage(), al_final) << *llengua << ": " << posicio.toStdString();
        }
    }
}

TEST_F(Paraules, AnswersByTable)
{
    const struct {
        const char* nom;
        QString posicio; // null: as loaded
        QString text;
        int boto;
        bool acceptat;
        std::string desti;
    } casos[] = {
        {"centred", QStringLiteral("Centrat"), QStringLiteral("Hola"), 1, true, "CENTRAT_Hola"},
        {"first word by default", QString(), QStringLiteral("Bon dia"), 1, true, "CAPÇALERA_Bon dia"_cp},
        {"typed in lower case", QStringLiteral("peu"), QStringLiteral("x"), 1, true, "PEU_x"},
        {"two lines", QStringLiteral("Atzar"), QStringLiteral("u\ndos"), 1, true, "ATZAR_u\r\ndos"},
        {"blanks are a text", QStringLiteral("Peu"), QStringLiteral("  "), 1, true, "PEU_  "},
        {"empty text", QStringLiteral("Peu"), QString(), 1, false, "abans"},
        {"cancelled", QStringLiteral("Peu"), QStringLiteral("Hola"), 0, false, "abans"},
    };
    for (const auto& c : casos) {
        desti.setText(QStringLiteral("abans"));
        paraules d(m, &desti);
        en_modal<paraules>([&c](paraules* p) {
            if (!c.posicio.isNull())
                p->Combo1()->setEditText(c.posicio);
            p->Text1()->setPlainText(c.text);
            p->Command1(c.boto)->click();
        });
        EXPECT_EQ(d.exec() == QDialog::Accepted, c.acceptat) << c.nom;
        EXPECT_EQ(de_qstring(desti.text()), c.desti) << c.nom;
    }
}

TEST_F(Paraules, TypingMarksTheExerciseChangedEvenWhenCancelled)
{
    paraules d(m, &desti);
    d.posar_text("pre");
    EXPECT_EQ(m.modificat, 0);
    en_modal<paraules>([](paraules* p) {
        QTest::keyClicks(p->Text1(), QStringLiteral("ab"));
        p->Command1_Click(0);
    });
    d.exec();
    EXPECT_EQ(m.modificat, -1);
    EXPECT_EQ(desti.text(), QStringLiteral("abans"));

    // Choosing a position from the list marks it too.
    Model n;
    paraules e(n, &desti);
    emit e.Combo1()->activated(2);
    EXPECT_EQ(n.modificat, -1);
}
