// The reader message files: the file format, which column each file fills, the default language, and the
// shipped files written into the program folder.
#include "rfid/missatges_lector.h"

#include "text/cp1252.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace rfid;

namespace {

void escriure(const QString& cami, const std::string& bytes)
{
    QFile f(cami);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// A file whose message 1 is `nom` and message 2 is "caption " + nom.
void fitxer(const QTemporaryDir& d, int k, const std::string& nom)
{
    escriure(d.filePath(nom_fitxer_missatges(k)), nom + "\r\ncaption " + nom + "\r\n");
}

TEST(MissatgesLector, FormatDelFitxer)
{
    // Line n is message n; "~" at the end continues, anywhere else it is a line break; cp1252 bytes stay.
    const std::string bytes = "Espa\xF1ol\r\n"
                              "dues~\r\n"
                              "linies\r\n"
                              "tres\r\n"
                              "mig~del~text\r\n"
                              "\r\n"
                              "Conexi\xF3n\r\n"
                              "final~";
    const auto m = llegir_missatges(bytes);
    EXPECT_EQ(m[0], "");
    EXPECT_EQ(m[1], "Espa\xF1ol");
    EXPECT_EQ(m[2], "dues\r\nlinies");
    EXPECT_EQ(m[3], "tres");
    EXPECT_EQ(m[4], "mig\r\ndel\r\ntext");
    EXPECT_EQ(m[5], "");
    EXPECT_EQ(cp1252::a_qstring(m[6]), QStringLiteral("Conexión"));
    // A last line ending in "~" ends its message at the end of the file.
    EXPECT_EQ(m[7], "final\r\n");
    EXPECT_EQ(m[8], "");
}

TEST(MissatgesLector, NomesLesLinies1a499)
{
    std::string bytes;
    for (int i = 1; i <= 510; ++i)
        bytes += "m" + std::to_string(i) + "\r\n";
    const auto m = llegir_missatges(bytes);
    EXPECT_EQ(m[499], "m499");
    EXPECT_EQ(m[500], "");
}

TEST(MissatgesLector, ColumnesIIdiomaPerDefecte)
{
    struct Cas {
        std::vector<int> fitxers;
        int16_t per_defecte;
        std::array<std::string, 6> columnes; // message 1 of columns 0..5
    };
    const Cas casos[] = {
        {{1, 2, 3, 4, 5}, 1, {"", "f1", "f2", "f3", "f4", "f5"}},
        {{2, 4}, 4, {"", "", "", "", "f2", "f4"}},
        {{3}, 5, {"", "", "", "", "", "f3"}},
        {{}, 0, {"", "", "", "", "", ""}},
    };
    for (const Cas& c : casos) {
        QTemporaryDir d;
        for (int k : c.fitxers)
            fitxer(d, k, "f" + std::to_string(k));
        MissatgesLector m;
        m.CargaMensajes(d.path());
        EXPECT_EQ(m.idioma_finestra, c.per_defecte);
        for (int col = 0; col < 6; ++col)
            EXPECT_EQ(m.text(col, 1), c.columnes[static_cast<size_t>(col)]) << "column " << col;
        const std::string esperat = c.fitxers.empty() ? "" : "caption f" + std::to_string(c.fitxers.front());
        EXPECT_EQ(m.GetMis(2), esperat);
    }
}

TEST(MissatgesLector, NomExacteIFitxerNormal)
{
    QTemporaryDir d;
    escriure(d.filePath(QStringLiteral("misi01.dat")), "minuscules\r\n");
    ASSERT_TRUE(QDir(d.path()).mkdir(nom_fitxer_missatges(2)));
    MissatgesLector m;
    m.CargaMensajes(d.path());
    EXPECT_EQ(m.idioma_finestra, 0);
    EXPECT_EQ(m.GetMis(1), "");
}

TEST(MissatgesLector, GetMisFora)
{
    QTemporaryDir d;
    fitxer(d, 1, "u");
    MissatgesLector m;
    m.CargaMensajes(d.path());
    EXPECT_EQ(m.GetMis(-1), "");
    EXPECT_EQ(m.GetMis(501), "");
    EXPECT_EQ(m.GetMis(500), "");
    EXPECT_EQ(m.text(6, 1), "");
}

TEST(MissatgesLector, ElsFitxersPropisEsposenSiFalten)
{
    QTemporaryDir d;
    qputenv("QUIBOLET_CARPETA", d.path().toUtf8());
    // One already there is kept as it is.
    escriure(d.filePath(nom_fitxer_missatges(2)), "Meu\r\n");
    EXPECT_TRUE(instal_lar_missatges());
    MissatgesLector m;
    m.CargaMensajes(d.path());
    qunsetenv("QUIBOLET_CARPETA");
    EXPECT_EQ(m.idioma_finestra, 3);
    EXPECT_EQ(m.text(3, 1), "Espa\xF1ol");
    EXPECT_EQ(m.text(4, 1), "Meu");
    EXPECT_EQ(m.text(5, 1), "English");
    EXPECT_EQ(cp1252::a_qstring(m.GetMis(2)), QStringLiteral("Programa de demostración - KRD13Mv2"));
    EXPECT_EQ(m.GetMis(60), "Abrir COM");
    EXPECT_EQ(m.GetMis(62), "  Cerrar puerto comunicaciones");
    EXPECT_EQ(m.text(5, 60), "Open COM");
    // Every tooltip of the reader window has a text.
    for (int n : {85, 100, 110, 125, 130, 131, 135, 148, 150, 151})
        EXPECT_FALSE(m.GetMis(n).empty()) << n;
}

} // namespace
