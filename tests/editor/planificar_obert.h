#pragma once
// The fixture of the tests that drive one part of the planning window through its real widgets, and a click on a
// scroll bar's arrow.
#include "core/model.h"
#include "core/serveis.h"
#include "devices/serveis_dispositius.h"
#include "editor/planificar.h"
#include "platform/obridors.h"
#include "platform/punter.h"
#include "support/caixes_enregistrades.h"
#include "support/emergents_guionats.h"
#include "support/finestra_exercici_gravada.h"
#include "support/mci_gravador.h"
#include "../core/idioma_prova.h"
#include "planificar_prova.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

// One click on a scroll bar's arrow, as the teacher gives it (press, release, at the arrow the style draws): `mes`
// the right one, else the left; then what it set going.
inline void clicar_fletxa(QScrollBar* barra, bool mes)
{
    QStyleOptionSlider opcio;
    opcio.initFrom(barra);
    opcio.orientation = barra->orientation();
    opcio.minimum = barra->minimum();
    opcio.maximum = barra->maximum();
    opcio.sliderPosition = opcio.sliderValue = barra->value();
    opcio.singleStep = barra->singleStep();
    opcio.pageStep = barra->pageStep();
    const QRect r = barra->style()->subControlRect(
        QStyle::CC_ScrollBar, &opcio, mes ? QStyle::SC_ScrollBarAddLine : QStyle::SC_ScrollBarSubLine, barra);
    QTest::mouseClick(barra, Qt::LeftButton, {}, r.center());
    QCoreApplication::processEvents();
}

// A planning window over a model of its own, with nothing connected, scripted popups and Catalan captions: the
// fixture of the tests that drive one part of the window through its real widgets.
class PlanificarObert : public IdiomaRestaurat {
protected:
    void SetUp() override
    {
        IdiomaRestaurat::SetUp();
        idioma() = idioma_catala;
        // An item the store takes without a question: a key and a good reaction.
        m.items[1].opcions_teclat[0] = 1;
        m.items[1].reaccions_be = "1\xBB" "a.bmp";
        serveis.caixes = &caixes;
    }
    void TearDown() override
    {
        w.reset();
        IdiomaRestaurat::TearDown();
    }
    // The window on the model as it stands, shown.
    void obrir()
    {
        w = std::make_unique<planificar>(m, principal, dispositius, serveis, obridors, punter, gravador_mci, nullptr,
                                         &e);
        w->show();
    }
    // The kind pictures of cells `primer`..`primer + n - 1` of a list's grid ("" for none).
    std::vector<std::string> paletes(int llista, int primer, int n) const
    {
        std::vector<std::string> v;
        for (int i = primer; i < primer + n; ++i)
            v.push_back(w->cel_la(llista, i)->paleta().toStdString());
        return v;
    }

    Model m;
    // The main window: the desktop the zones are drawn on.
    prova::FinestraExerciciGravada principal;
    CaixesEnregistrades caixes;
    Serveis serveis;
    EmergentsGuionats e;
    ObridorsFinestres obridors;
    Punter punter;
    mci::MciGravador gravador_mci;
    // The device service, with nothing connected.
    ServeisDispositius dispositius;
    std::unique_ptr<planificar> w;
};
