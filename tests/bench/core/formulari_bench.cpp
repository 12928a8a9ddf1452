// The main window translates its captions on every activation: a window of about 120 controls, most of them
// with a key, as the editor's windows are.
#include "core/textos/formulari.h"
#include "core/textos/textos.h"

#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_TraduirFormulari(benchmark::State& state)
{
    QMainWindow finestra;
    finestra.setObjectName(QStringLiteral("Form1"));
    formularis::RegistreFormulari registre(&finestra);
    auto* central = new QWidget(&finestra);
    finestra.setCentralWidget(central);
    QMenu* menu = finestra.menuBar()->addMenu(QStringLiteral("menu"));
    // The main window's own keyed controls, then buttons and labels up to 120.
    const char* menus[] = {"mn_disc", "mn_informe", "mn_mrx", "mn_velocitat", "mn_nafuro", "mn_m_edit"};
    int n = 0;
    for (const char* nom : menus)
        for (int i = 0; i < 6; ++i, ++n)
            registre.afegir(nom, i, menu->addAction(QStringLiteral("x")));
    for (const char* nom : {"mn_opcions", "mn_inici", "mn_d", "mn_FITXERS", "mn_engegar", "mn_FI", "mn_conf"}) {
        registre.afegir(nom, finestra.menuBar()->addMenu(QStringLiteral("x")));
        ++n;
    }
    registre.afegir("Label_par", new QLabel(QStringLiteral("Label1"), central));
    registre.afegir("guanyador1", new QLabel(QStringLiteral("x"), central));
    n += 2;
    for (int i = 0; n < 120; ++i, ++n)
        registre.afegir(i % 2 ? "Command1" : "Label1", i, i % 2 ? static_cast<QObject*>(new QPushButton(QStringLiteral("x"), central))
                                                                 : new QLabel(QStringLiteral("x"), central));
    const std::string llengues[] = {"catala", "espa\xF1ol", "galego"};
    int k = 0;
    for (auto _ : state) {
        idioma() = llengues[k++ % 3]; // alternate so that every pass really changes the captions
        traduir_formulari(registre);
    }
    state.counters["controls"] = static_cast<double>(registre.controls().size());
}
BENCHMARK(BM_TraduirFormulari)->Unit(benchmark::kMicrosecond);

} // namespace
