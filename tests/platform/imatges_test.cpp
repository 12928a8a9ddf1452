// Pictures: a metafile written by our writer and drawn by libwmf, and Qt's formats read the same way.
#include "platform/imatges.h"

#include "text/cp1252.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
