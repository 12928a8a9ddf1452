#include "platform/ini.h"

#include "support/disc_ple.h"
#include "text/cp1252.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

std::string llegir_tot(const std::string& nom)
{
    QFile f(QString::fromStdString(nom));
    if (!f.open(QIODevice::ReadOnly))
        return "<absent>";
    return f.readAll().toStdString();
}

void escriure_tot(const std::string& nom, const std::string& dades)
{
    QFile f(QString::fromStdString(nom));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dades.data(), static_cast<qint64>(dades.size()));
}

class Ini : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    std::string fitxer = tmp.path().toStdString() + "/quibolet.ini";
};

} // namespace

TEST_F(Ini, ReadsWithProfileSemantics)
{
    escriure_tot(fitxer, "; a comment=not a key\r\n"
                         "[Altres]\r\nso_be=no\r\n"
                         "[ INICI ]\r\n"
                         "  So_Be =  be.wav  \r\n"
                         "cita=\"  entre cometes  \"\r\n"
                         "simple='x'\r\n"
                         "mitja=\"sense tancar\r\n"
                         "buit=\r\n"
                         "llarg=" + std::string(600, 'x') + "\r\n"
                         "accent=\xe0\xe8\r\n"
                         "so_be=second wins nothing\r\n"
                         "[inici2]\nidioma=galego\n");
    struct Cas {
        const char* seccio;
        const char* clau;
        std::string esperat;
    } casos[] = {
        {"inici", "so_be", "be.wav"},          // case and blanks of section and key ignored; value trimmed
        {"Inici", "cita", "  entre cometes  "}, // the quotes go, what they enclose stays
        {"inici", "simple", "x"},
        {"inici", "mitja", "\"sense tancar"},
        {"inici", "buit", ""},
        {"inici", "llarg", std::string(511, 'x')},
        {"inici", "accent", "\xe0\xe8"},
        {"inici2", "idioma", "galego"},        // LF-only lines read too
        {"inici", "absent", "def"},
        {"absent", "so_be", "def"},
        {"altres", "so_be", "no"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ini::llegir(fitxer, c.seccio, c.clau, "def"), c.esperat) << c.seccio << "/" << c.clau;
    EXPECT_EQ(ini::llegir(tmp.path().toStdString() + "/cap.ini", "inici", "so_be", "def"), "def");
    EXPECT_EQ(ini::llegir("", "inici", "so_be"), "");
}

TEST_F(Ini, WriteKeepsCommentsOrderAndOtherSections)
{
    const std::string abans = "; capçalera\r\n[inici]\r\nidioma=catala\r\n; nota\r\nInforme_Flag=0\r\n\r\n"
                              "[menu]\r\nnum=2\r\n";
    escriure_tot(fitxer, abans);
    ASSERT_TRUE(ini::escriure(fitxer, "INICI", "informe_flag", "1"));
    ASSERT_TRUE(ini::escriure(fitxer, "inici", "so_be", "be.wav"));
    ASSERT_TRUE(ini::escriure(fitxer, "menu", "num", "3"));
    ASSERT_TRUE(ini::escriure(fitxer, "xarxa", "nom", "pc1"));
    EXPECT_EQ(llegir_tot(fitxer), "; capçalera\r\n[inici]\r\nidioma=catala\r\n; nota\r\ninforme_flag=1\r\n"
                                  "so_be=be.wav\r\n\r\n[menu]\r\nnum=3\r\n[xarxa]\r\nnom=pc1\r\n");
    EXPECT_EQ(ini::llegir(fitxer, "inici", "so_be"), "be.wav");
}

TEST_F(Ini, WriteCreatesAMissingFileAndFailsCleanly)
{
    ASSERT_TRUE(ini::escriure(fitxer, "inici", "home_accio", ""));
    EXPECT_EQ(llegir_tot(fitxer), "[inici]\r\nhome_accio=\r\n");
    // A folder that does not exist: reported, nothing created.
    const std::string dins = tmp.path().toStdString() + "/no/existeix.ini";
    EXPECT_FALSE(ini::escriure(dins, "inici", "a", "b"));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dins)));
}

TEST_F(Ini, FailedWriteLeavesTheOldFileWhole)
{
    const std::string abans = "[inici]\r\nidioma=catala\r\n";
    escriure_tot(fitxer, abans);
    const bool ok = amb_disc_ple([&] { return ini::escriure(fitxer, "inici", "idioma", std::string(4096, 'x')); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(llegir_tot(fitxer), abans);
}
