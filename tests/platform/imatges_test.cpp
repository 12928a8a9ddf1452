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

// GIFs of our writer, read back by the program's loader: pixel for pixel the picture given, transparency
// included, whatever the code widths its compression reaches and after its table is full and starts over (a
// picture of noise); past 255 colours, a colour comes back as the nearest one met before it.
TEST(Imatge, GifPropiEsLlegeixComEsVaEscriure)
{
    QTemporaryDir dir;
    QImage figura(40, 30, QImage::Format_ARGB32);
    figura.fill(Qt::transparent);
    for (int y = 5; y < 25; ++y)
        for (int x = 5; x < 35; ++x)
            figura.setPixel(x, y, x < 8 || y < 8 ? 0xFF000000u : y < 15 ? 0xFFFAC828u : 0x40FF0000u);
    QImage soroll(300, 200, QImage::Format_RGB32);
    uint32_t llavor = 12345; // a fixed sequence
    for (int y = 0; y < soroll.height(); ++y)
        for (int x = 0; x < soroll.width(); ++x) {
            llavor = llavor * 1103515245u + 12345u;
            soroll.setPixel(x, y, qRgb(static_cast<int>(llavor >> 24) % 255, 0, 7));
        }
    // 255 greys, then white, then a grey off by one in blue: 257 colours.
    QImage grisos(257, 2, QImage::Format_RGB32), grisos_llegits = grisos;
    for (int x = 0; x < 257; ++x) {
        const QRgb c = x < 255 ? qRgb(x, x, x) : x == 255 ? qRgb(255, 255, 255) : qRgb(100, 100, 101);
        grisos.setPixel(x, 0, c);
        grisos.setPixel(x, 1, qRgb(3, 3, 3));
        grisos_llegits.setPixel(x, 0, x < 255 ? c : x == 255 ? qRgb(254, 254, 254) : qRgb(100, 100, 100));
        grisos_llegits.setPixel(x, 1, qRgb(3, 3, 3));
    }
    QImage figura_llegida = figura;
    for (int y = 0; y < figura.height(); ++y)
        for (int x = 0; x < figura.width(); ++x)
            if (qAlpha(figura.pixel(x, y)) < 128)
                figura_llegida.setPixel(x, y, 0);
    const struct {
        const char* nom;
        QImage imatge, llegida;
    } casos[] = {
        {"figura", figura, figura_llegida},
        {"soroll", soroll, soroll},
        {"grisos", grisos, grisos_llegits},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nom);
        const QByteArray gif = imatges::escriure_gif(c.imatge);
        ASSERT_FALSE(gif.isEmpty());
        const QString cami = dir.filePath(QString::fromLatin1(c.nom) + QStringLiteral(".gif"));
        QFile f(cami);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(gif) == gif.size());
        f.close();
        const QImage llegida = imatges::carregar(cp1252::de_qstring(cami));
        ASSERT_EQ(llegida.size(), c.imatge.size());
        int diferents = 0;
        for (int y = 0; y < llegida.height(); ++y)
            for (int x = 0; x < llegida.width(); ++x)
                if (llegida.pixel(x, y) != c.llegida.pixel(x, y) && ++diferents <= 3)
                    ADD_FAILURE() << x << "," << y << ": " << std::hex << llegida.pixel(x, y) << " for "
                                  << c.llegida.pixel(x, y);
        EXPECT_EQ(diferents, 0);
    }
    EXPECT_TRUE(imatges::escriure_gif(QImage()).isEmpty());
}

// Files that declare a size beyond the largest picture drawn are refused before anything is decoded or rendered:
// a metafile of 16,000 x 16,000 pixels and a PNG header of 20,000 x 20,000. A picture within the limit still draws.
TEST(Imatge, MidaDeclaradaMassaGranEsRefusa)
{
    QTemporaryDir dir;
    auto desar = [&](const char* nom, const QByteArray& dades) {
        QFile f(dir.filePath(QString::fromLatin1(nom)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dades);
        return cp1252::de_qstring(f.fileName());
    };
    // A placeable metafile of 16,000 x 16,000 units at 96 units an inch: 16,000 pixels a side.
    auto metafitxer = [](int costat) {
        QByteArray w = imatges::escriure_wmf(costat, costat, 0xFF0000u, {});
        w[14] = 96;
        w[15] = 0;
        uint16_t suma = 0;
        for (int i = 0; i < 20; i += 2)
            suma ^= static_cast<uint16_t>(static_cast<uint8_t>(w[i]) | (static_cast<uint8_t>(w[i + 1]) << 8));
        w[20] = static_cast<char>(suma & 0xFF);
        w[21] = static_cast<char>(suma >> 8);
        return w;
    };
    EXPECT_TRUE(imatges::carregar(desar("gran.wmf", metafitxer(16000))).isNull());
    EXPECT_EQ(imatges::mida(desar("gran2.wmf", metafitxer(16000))), std::nullopt);
    const QImage petit = imatges::carregar(desar("petit.wmf", metafitxer(300)));
    ASSERT_FALSE(petit.isNull());
    EXPECT_EQ(petit.size(), QSize(300, 300));

    const char png[] = "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x4e\x20\x00"
                       "\x00\x4e\x20\x08\x02\x00\x00\x00\x6c\x12\xd1\x6e\x00\x00\x00\x0c\x49\x44\x41\x54\x78"
                       "\x9c\x63\x60\xa0\x0c\x00\x00\x00\x40\x00\x01\xb7\x34\x7c\xef\x00\x00\x00\x00\x49\x45"
                       "\x4e\x44\xae\x42\x60\x82";
    const std::string gran = desar("gran.png", QByteArray(png, sizeof png - 1));
    ASSERT_EQ(imatges::mida(gran), QSize(20000, 20000));
    EXPECT_TRUE(imatges::carregar(gran).isNull());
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
