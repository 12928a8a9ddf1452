#include "platform/desament.h"
#include "support/disc_ple.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QByteArray llegir(const QString& cami)
{
    QFile f(cami);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(Desament, WritesAndReplacesWholeFiles)
{
    QTemporaryDir d;
    const QString cami = d.path() + QStringLiteral("/a.bin");
    ASSERT_TRUE(desament::desar_atomic(cami, QByteArray("primer")));
    ASSERT_TRUE(desament::desar_atomic(cami, QByteArray("segon\r\n")));
    EXPECT_EQ(llegir(cami), QByteArray("segon\r\n"));
    EXPECT_FALSE(desament::desar_atomic(d.path() + QStringLiteral("/cap/a.bin"), QByteArray("x")));
    EXPECT_FALSE(desament::desar_atomic(QString(), QByteArray("x")));
}

TEST(Desament, AShortWriteKeepsTheOldFileAndLeavesNoTemporary)
{
    QTemporaryDir d;
    const QString cami = d.path() + QStringLiteral("/a.bin");
    ASSERT_TRUE(desament::desar_atomic(cami, QByteArray("vell")));
    const bool ok = amb_disc_ple([&] { return desament::desar_atomic(cami, QByteArray(64 * 1024, 'x')); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(llegir(cami), QByteArray("vell"));
    EXPECT_EQ(QDir(d.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.bin")});
    // A new file that cannot be written whole is not created at all.
    const QString nou = d.path() + QStringLiteral("/nou.bin");
    EXPECT_FALSE(amb_disc_ple([&] { return desament::desar_atomic(nou, QByteArray(64 * 1024, 'x')); }));
    EXPECT_FALSE(QFile::exists(nou));
}

TEST(Desament, ASymbolicLinkIsFollowedAndStaysALink)
{
    QTemporaryDir d;
    ASSERT_TRUE(QDir(d.path()).mkdir(QStringLiteral("dades")));
    const QString objectiu = d.path() + QStringLiteral("/dades/ex.qbl");
    struct Cas {
        const char* nom;
        QString apunta; // what the link holds
    };
    const Cas casos[] = {
        {"absolute", objectiu},
        {"relative", QStringLiteral("dades/ex.qbl")},
        {"chain", d.path() + QStringLiteral("/absolute")},
        {"dangling", QStringLiteral("dades/nou.qbl")},
    };
    ASSERT_TRUE(desament::desar_atomic(objectiu, QByteArray("vell")));
    for (const Cas& c : casos) {
        const QString enllac = d.path() + QLatin1Char('/') + QLatin1String(c.nom);
        ASSERT_TRUE(QFile::link(c.apunta, enllac)) << c.nom;
        const QByteArray nou = QByteArray("nou ") + c.nom;
        EXPECT_TRUE(desament::desar_atomic(enllac, nou)) << c.nom;
        EXPECT_TRUE(QFileInfo(enllac).isSymLink()) << c.nom;
        EXPECT_EQ(llegir(enllac), nou) << c.nom;
        EXPECT_EQ(llegir(QFileInfo(enllac).symLinkTarget()), nou) << c.nom;
    }
    EXPECT_EQ(llegir(d.path() + QStringLiteral("/dades/nou.qbl")), QByteArray("nou dangling"));
    EXPECT_EQ(QDir(d.path() + QStringLiteral("/dades")).entryList(QDir::Files),
              (QStringList{QStringLiteral("ex.qbl"), QStringLiteral("nou.qbl")}));
}

TEST(Desament, ATargetThatIsNotARegularFileIsRefusedAndKept)
{
    QTemporaryDir d;
    const QString canonada = d.path() + QStringLiteral("/canonada");
    ASSERT_EQ(mkfifo(QFile::encodeName(canonada).constData(), 0600), 0);
    const QString carpeta = d.path() + QStringLiteral("/carpeta");
    ASSERT_TRUE(QDir(d.path()).mkdir(QStringLiteral("carpeta")));
    const QString enllac = d.path() + QStringLiteral("/enllac");
    ASSERT_TRUE(QFile::link(canonada, enllac));
    const QString bucle = d.path() + QStringLiteral("/bucle");
    ASSERT_TRUE(QFile::link(bucle, bucle));
    for (const QString& cami : {canonada, carpeta, enllac, bucle}) {
        EXPECT_FALSE(desament::desar_atomic(cami, QByteArray("x"))) << cami.toStdString();
        struct stat st{};
        ASSERT_EQ(lstat(QFile::encodeName(cami).constData(), &st), 0) << cami.toStdString();
        EXPECT_FALSE(S_ISREG(st.st_mode)) << cami.toStdString();
    }
    EXPECT_EQ(QDir(d.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot).size(), 4);
}
