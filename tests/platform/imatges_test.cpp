// Pictures: a metafile written by our writer and drawn by libwmf, and Qt's formats read the same way.
#include "platform/imatges.h"

#include "text/cp1252.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

TEST(Imatge, MetafitxerPropiEsDibuixa)
{
    // A blue field with a red triangle in its left half.
    const QByteArray wmf = imatges::escriure_wmf(1440, 720, 0xFF0000u,
                                                {{{{0, 0}, {700, 360}, {0, 720}}, 0x0000FFu}});
    ASSERT_TRUE(imatges::es_wmf(wmf));
    QTemporaryDir dir;
    const QString cami = dir.filePath(QStringLiteral("fletxa.WMF"));
    QFile f(cami);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(wmf);
    f.close();
    const QImage i = imatges::carregar(cp1252::de_qstring(cami));
    ASSERT_FALSE(i.isNull());
    EXPECT_EQ(i.width(), 96); // one inch, drawn at the screen's 96 pixels an inch
    EXPECT_EQ(i.height(), 48);
    EXPECT_EQ(QColor(i.pixel(80, 24)), QColor(0, 0, 255));
    EXPECT_EQ(QColor(i.pixel(7, 24)), QColor(255, 0, 0));
}

TEST(Imatge, FormatsDeQtIFitxersDolents)
{
    QTemporaryDir dir;
    QImage png(8, 8, QImage::Format_RGB32);
    png.fill(Qt::green);
    // A PNG under a BMP name still reads: the content decides.
    ASSERT_TRUE(png.save(dir.filePath(QStringLiteral("a.bmp")), "PNG"));
    EXPECT_EQ(imatges::carregar(cp1252::de_qstring(dir.filePath(QStringLiteral("a.bmp")))).pixel(2, 2), QColor(Qt::green).rgb());
    QFile brossa(dir.filePath(QStringLiteral("b.wmf")));
    ASSERT_TRUE(brossa.open(QIODevice::WriteOnly));
    brossa.write("\xD7\xCD\xC6\x9A not really a metafile at all");
    brossa.close();
    EXPECT_TRUE(imatges::carregar(cp1252::de_qstring(brossa.fileName())).isNull());
    EXPECT_TRUE(imatges::carregar(cp1252::de_qstring(dir.filePath(QStringLiteral("cap.gif")))).isNull());
}

namespace {
QtMessageHandler anterior_gestor = nullptr;
QStringList avisos;
void recollir(QtMsgType, const QMessageLogContext&, const QString& m) { avisos << m; }
} // namespace

TEST(Imatge, ErrorsOfLibwmfGoToTheDiagnosticsNotToTheOutput)
{
    QTemporaryDir dir;
    // A metafile header that promises records, then nonsense; and a file that is no metafile at all.
    QByteArray dolent("\x01\x00\x09\x00\x00\x03", 6);
    dolent += QByteArray(200, '\xff');
    const QByteArray no_wmf("\xD7\xCD\xC6\x9A not really a metafile at all", 34);
    const QString sortida = dir.filePath(QStringLiteral("sortida.txt"));
    const QString errors = dir.filePath(QStringLiteral("errors.txt"));
    std::fflush(stdout);
    std::fflush(stderr);
    const int fd1 = dup(1), fd2 = dup(2);
    const int f1 = open(QFile::encodeName(sortida).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int f2 = open(QFile::encodeName(errors).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(f1, 1);
    dup2(f2, 2);
    avisos.clear();
    anterior_gestor = qInstallMessageHandler(recollir);
    const bool nul_a = imatges::llegir_wmf(dolent).isNull();
    const bool nul_b = imatges::llegir_wmf(no_wmf).isNull();
    qInstallMessageHandler(anterior_gestor);
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(fd1, 1);
    dup2(fd2, 2);
    ::close(f1);
    ::close(f2);
    ::close(fd1);
    ::close(fd2);
    EXPECT_TRUE(nul_a);
    EXPECT_TRUE(nul_b);
    QFile a(sortida), b(errors);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), QByteArray());
    EXPECT_EQ(b.readAll(), QByteArray());
    ASSERT_FALSE(avisos.isEmpty());
    EXPECT_TRUE(avisos.join(QLatin1Char('\n')).contains(QStringLiteral("picture: WMF:"))) << avisos.join(QLatin1Char('\n')).toStdString();
}
