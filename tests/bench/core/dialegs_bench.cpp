// Line breaking of a long zone text and of a very long one (1 K to 128 K characters), and filling the chooser's
// file list for a large folder.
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

// A text of `n` characters as a bad file may hold one: words and blanks (`blancs`), or one word of "x".
static std::string text_llarg(size_t n, bool blancs)
{
    std::string t;
    const char* paraules[] = {"gat ", "casa, ", "muntanya ", "riu. ", "sol; ", "bicicleta ", "a ", "estel: "};
    for (int i = 0; blancs && t.size() < n; ++i)
        t += paraules[i % 8];
    t.resize(n, 'x');
    return t;
}

// The text broken into lines as the player does before it shows it (the 1024-pixel screen's width at 24 points),
// with blanks (arg 1) and without; its time should grow about as its length does (twice the text, twice the time).
static void BM_AjustarTextLlarg(benchmark::State& estat)
{
    QWidget w;
    const MesuraText mesura = mesura_finestra(w, TipusLletra{"Arial", 24, 0, -1, 0});
    const std::string text = text_llarg(static_cast<size_t>(estat.range(0)), estat.range(1) != 0);
    const int32_t limit = static_cast<int32_t>(1024 * twips_per_pixel(w));
    for (auto _ : estat)
        benchmark::DoNotOptimize(ajustar_text(text, mesura, limit));
}
BENCHMARK(BM_AjustarTextLlarg)
    ->ArgsProduct({benchmark::CreateRange(1 << 10, 1 << 17, 2), {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The plain step no breaking can avoid: the whole text measured once, in one piece, with the same font.
static void BM_MesurarTextSencer(benchmark::State& estat)
{
    QWidget w;
    const MesuraText mesura = mesura_finestra(w, TipusLletra{"Arial", 24, 0, -1, 0});
    const std::string text = text_llarg(static_cast<size_t>(estat.range(0)), estat.range(1) != 0);
    for (auto _ : estat)
        benchmark::DoNotOptimize(mesura(text));
}
BENCHMARK(BM_MesurarTextSencer)
    ->ArgsProduct({benchmark::CreateRange(1 << 10, 1 << 17, 2), {0, 1}})
    ->Unit(benchmark::kMillisecond);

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
