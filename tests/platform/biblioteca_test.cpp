// The library loader against a real library of ours (the webcam tracker), copied into a program folder of the
// test's own.
#include "platform/biblioteca.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace {

const std::vector<std::string> noms_seguidor = {"ZEBGetPixelsNoZero", "ZEBCalculateMovement", "ZEBCreate"};

class BibliotecaProva : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(carpeta_.isValid());
        qputenv("QUIBOLET_CARPETA", carpeta_.path().toLocal8Bit());
    }
    void TearDown() override { qunsetenv("QUIBOLET_CARPETA"); }

    // The tracker library under another name, so that each case loads a file of its own.
    bool copiar(const QString& nom)
    {
        return QFile::copy(QString::fromLocal8Bit(qgetenv("QUIBOLET_BIN")) + QStringLiteral("/libZEB.so"),
                           carpeta_.filePath(nom));
    }

    QTemporaryDir carpeta_;
};

TEST_F(BibliotecaProva, LoadsFromTheProgramFolderAtTheFirstCallWithEveryName)
{
    Biblioteca b("libZEBprimera.so", noms_seguidor);
    // Nothing is loaded before the first call: the file may arrive after the binding is made.
    ASSERT_TRUE(copiar(QStringLiteral("libZEBprimera.so")));
    using Pixels = int32_t (*)(int32_t, int32_t, int32_t, int32_t, int32_t);
    using Moviment = int32_t (*)(int32_t);
    auto pixels = b.funcio<Pixels>("ZEBGetPixelsNoZero");
    auto moviment = b.funcio<Moviment>("ZEBCalculateMovement");
    ASSERT_NE(pixels, nullptr) << b.error();
    ASSERT_NE(moviment, nullptr);
    EXPECT_TRUE(b.carregada());
    EXPECT_EQ(b.error(), "");
    EXPECT_EQ(b.cami(), carpeta_.path().toStdString() + "/libZEBprimera.so");
    // No tracker: the library's own answers.
    EXPECT_EQ(pixels(0, 1, 1, 10, 10), 0);
    EXPECT_EQ(moviment(0), -1);
    // A name the program does not bind is not handed out, even though the library exports it.
    EXPECT_EQ(b.adreca("ZEBDestroy"), nullptr);
}

TEST_F(BibliotecaProva, ALibraryMissingANameIsRefusedWhole)
{
    ASSERT_TRUE(copiar(QStringLiteral("libZEBincompleta.so")));
    std::vector<std::string> noms = noms_seguidor;
    noms.push_back("ZEBNoExisteix");
    Biblioteca b("libZEBincompleta.so", noms);
    EXPECT_FALSE(b.carregada());
    EXPECT_EQ(b.adreca("ZEBCreate"), nullptr);
    EXPECT_EQ(b.adreca("ZEBGetPixelsNoZero"), nullptr);
    EXPECT_NE(b.error().find("ZEBNoExisteix"), std::string::npos) << b.error();
}

TEST_F(BibliotecaProva, AMissingOrBrokenFileIsRefusedAndNotTriedAgain)
{
    Biblioteca absent("libZEBabsent.so", noms_seguidor);
    EXPECT_FALSE(absent.carregada());
    EXPECT_FALSE(absent.error().empty());
    // Once refused, a file that appears later is not loaded halfway through the program's run.
    ASSERT_TRUE(copiar(QStringLiteral("libZEBabsent.so")));
    EXPECT_FALSE(absent.carregada());
    EXPECT_EQ(absent.adreca("ZEBCreate"), nullptr);

    QFile trencat(carpeta_.filePath(QStringLiteral("libtrencat.so")));
    ASSERT_TRUE(trencat.open(QIODevice::WriteOnly));
    trencat.write("not a library");
    trencat.close();
    Biblioteca b("libtrencat.so", noms_seguidor);
    EXPECT_FALSE(b.carregada());
    EXPECT_EQ(b.adreca("ZEBCreate"), nullptr);
}

TEST_F(BibliotecaProva, ASystemLibraryIsNotReachedByItsBareName)
{
    // The name is always joined to the program folder: the system's own copy is never searched for.
    Biblioteca b("libc.so.6", {"printf"});
    EXPECT_FALSE(b.carregada());
}

} // namespace
