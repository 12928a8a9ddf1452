#include "engine/segmentacio.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace sorvin;

namespace {

constexpr int T = 1024;
constexpr int V = 20;

// Samples (signed, -127..128) as captured bytes.
std::vector<uint8_t> bytes(const std::vector<int>& mostres)
{
    std::vector<uint8_t> b;
    for (int s : mostres)
        b.push_back(uint8_t(s + 127));
    return b;
}

struct Cas {
    const char* nom;
    std::vector<int> anterior; // the previous (quiet-peaked) buffer
    std::vector<int> actual;   // the buffer where the word begins
    bool nomes_sons;
    int inici; // expected start, relative to the current buffer
};

} // namespace

TEST(Segmentacio, WordStartTable)
{
    std::vector<Cas> casos;
    {
        // 129 quiet samples right before the loud one: the start is one sample before it.
        Cas c{"look-back finds the quiet window", std::vector<int>(T, 10), std::vector<int>(T, 1), false, 0};
        for (int i = 500; i < T; ++i)
            c.actual[size_t(i)] = 60;
        c.inici = 499;
        casos.push_back(c);
    }
    {
        Cas c{"no quiet sample at all: start at -T", std::vector<int>(T, 5), std::vector<int>(T, 5), false, -T};
        for (int i = 300; i < T; ++i)
            c.actual[size_t(i)] = 40;
        casos.push_back(c);
    }
    {
        Cas c{"quiet window across the buffer boundary", std::vector<int>(T, 10), std::vector<int>(T, 0), false, 0};
        for (int i = T - 200; i < T; ++i)
            c.anterior[size_t(i)] = 1;
        for (int i = 0; i < 50; ++i)
            c.actual[size_t(i)] = -1;
        c.actual[50] = 25;
        c.inici = 49;
        casos.push_back(c);
    }
    {
        Cas c{"sounds only: exactly the onset", std::vector<int>(T, 0), std::vector<int>(T, 0), true, 0};
        c.actual[700] = 20;
        c.inici = 700;
        casos.push_back(c);
    }
    {
        Cas c{"negative excursion starts a word", std::vector<int>(T, 0), std::vector<int>(T, 0), true, 0};
        c.actual[33] = -21;
        c.inici = 33;
        casos.push_back(c);
    }
    for (const Cas& c : casos) {
        auto ona = std::make_unique<Mostres>();
        Segmentador s;
        s.reiniciar(T);
        const auto a = bytes(c.anterior), b = bytes(c.actual);
        s.AcumularBuffer(a.data(), T, V, c.nomes_sons, *ona);
        ASSERT_FALSE(s.ParaulaComencada) << c.nom;
        s.AcumularBuffer(b.data(), T, V, c.nomes_sons, *ona);
        ASSERT_TRUE(s.ParaulaComencada) << c.nom;
        EXPECT_EQ(s.MostresParaula, T - c.inici) << c.nom;
        EXPECT_EQ(s.BuffersParaula, 1) << c.nom;
        // Ona[0] begins with the sample at the start.
        const int primer = c.inici < 0 ? c.anterior[size_t(T + c.inici)] : c.actual[size_t(c.inici)];
        EXPECT_EQ((*ona)[0], primer) << c.nom;
        // Collection appends whole buffers.
        s.AcumularBuffer(b.data(), T, V, c.nomes_sons, *ona);
        EXPECT_EQ(s.MostresParaula, 2 * T - c.inici) << c.nom;
        EXPECT_EQ(s.BuffersParaula, 2) << c.nom;
        EXPECT_EQ((*ona)[size_t(T - c.inici)], c.actual[0]) << c.nom;
    }
}

TEST(Segmentacio, LevelCountsOnlyExcursionsAboveTheMiddle)
{
    struct {
        std::vector<uint8_t> b;
        int nivell;
    } casos[] = {{{128, 128}, 1}, {{0, 10, 127}, 0}, {{255, 0}, 128}, {{100, 187}, 60}};
    for (auto& c : casos)
        EXPECT_EQ(CalcularNivellDeSo(c.b.data(), int(c.b.size())), c.nivell);
}

TEST(Segmentacio, WordEnd)
{
    auto ona = std::make_unique<Mostres>();
    // Sound to the last collected sample: the end is n.
    for (int i = 0; i <= 3000; ++i)
        (*ona)[size_t(i)] = (i % 2) ? 50 : -50;
    EXPECT_EQ(AcotarFinalParaula(*ona, 3000, V), 3000);
    // Loud up to 1999, a decaying tail above the quiet amplitude to 2099, then quiet.
    ona->fill(0);
    for (int i = 0; i < 2000; ++i)
        (*ona)[size_t(i)] = 60;
    for (int i = 2000; i < 2100; ++i)
        (*ona)[size_t(i)] = 5;
    EXPECT_EQ(AcotarFinalParaula(*ona, 3072, V), 2100);
    // Nothing above the threshold: the search starts at 0.
    ona->fill(0);
    EXPECT_EQ(AcotarFinalParaula(*ona, 3072, V), 0);
}
