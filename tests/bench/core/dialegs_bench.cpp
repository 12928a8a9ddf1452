// Line breaking of a long zone text, and filling the chooser's file list for a large folder.
#include "dialogs/rec_graf.h"
#include "dialogs/text_zona.h"
#include "platform/mci.h"
#include "support/cap_servei.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>

static void BM_AjustarText1000Caracters400Pixels(benchmark::State& estat)
{
    QWidget w;
    const TipusLletra l{"Arial", 24, 0, -1, 0};
    const MesuraText mesura = mesura_finestra(w, l);
    std::string text;
    const char* paraules[] = {"gat ", "casa, ", "muntanya ", "riu. ", "sol; ", "bicicleta ", "a ", "estel: "};
    for (int i = 0; text.size() < 1000; ++i)
        text += paraules[i % 8];
    text.resize(1000);
    const int32_t limit = static_cast<int32_t>(400 * twips_per_pixel(w));
    for (auto _ : estat)
        benchmark::DoNotOptimize(ajustar_text(text, mesura, limit));
}
BENCHMARK(BM_AjustarText1000Caracters400Pixels)->Unit(benchmark::kMillisecond);

static void BM_File1Carpeta5000Fitxers(benchmark::State& estat)
{
    QTemporaryDir dir;
    const char* extensions[] = {".gif", ".WAV", ".jpg", ".txt", ".Bmp"};
    for (int i = 0; i < 5000; ++i) {
        QFile f(dir.filePath(QStringLiteral("f%1%2").arg(i).arg(QLatin1String(extensions[i % 5]))));
        if (!f.open(QIODevice::WriteOnly))
            estat.SkipWithError("no files");
    }
    Model m;
    const std::unique_ptr<mci::Mci> capa = mci::mci_programa();
    RecGraf finestra(m, prova::cap_servei(), *capa);
    for (auto _ : estat) {
        finestra.posar_carpeta(dir.path());
        benchmark::DoNotOptimize(finestra.File1->count());
    }
}
BENCHMARK(BM_File1Carpeta5000Fitxers)->Unit(benchmark::kMillisecond);
