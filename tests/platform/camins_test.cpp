/*
 * Checks that Windows-style paths are turned into real ones on a case-sensitive disk, that root
 * and drive forms count as absolute, and that the program folder is taken from an environment
 * variable.
 */
#include "platform/camins.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Camins, WindowsNamesResolveWithoutRegardToCase)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(QDir(tmp.path()).mkpath(QStringLiteral("Sons/Animals")));
    QFile f(tmp.path() + QStringLiteral("/Sons/Animals/Gos.WAV"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const std::string base = tmp.path().toStdString();
    // No component matches in case here, yet the result must be the spelling on disk, which
    // f.fileName() holds.
    EXPECT_EQ(camins::resoldre(base + "\\sons\\ANIMALS\\gos.wav"), f.fileName());
    EXPECT_EQ(camins::resoldre(base + "/Sons/Animals/Gos.WAV"), f.fileName());
    // Nothing matches: only the separators change.
    EXPECT_EQ(camins::resoldre(base + "\\sons\\cap.wav"), tmp.path() + QStringLiteral("/sons/cap.wav"));

    const QString abans = QDir::currentPath();
    // A relative name is matched against the working directory and stays relative. That directory
    // is process-wide, so it is put back before tmp is removed.
    QDir::setCurrent(tmp.path());
    EXPECT_EQ(camins::resoldre("SONS\\animals\\GOS.wav"), QStringLiteral("Sons/Animals/Gos.WAV"));
    QDir::setCurrent(abans);
}

TEST(Camins, AbsoluteForms)
{
    EXPECT_TRUE(camins::es_absolut("/home/a.qbl"));
    EXPECT_TRUE(camins::es_absolut("C:\\a.qbl"));
    EXPECT_TRUE(camins::es_absolut("d:/a.qbl"));
    EXPECT_FALSE(camins::es_absolut("a.qbl"));
    EXPECT_FALSE(camins::es_absolut(":a.qbl"));
}

TEST(Camins, ProgramFolderComesFromTheEnvironment)
{
    QTemporaryDir tmp;
    qputenv("QUIBOLET_CARPETA", tmp.path().toLocal8Bit());
    EXPECT_EQ(camins::carpeta_programa(), tmp.path().toStdString());
    qunsetenv("QUIBOLET_CARPETA");
}
