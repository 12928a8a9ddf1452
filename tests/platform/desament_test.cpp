/*
 * Exercises whole-file saving in real temporary folders, through both the call that answers yes or
 * no and the one that returns a state with an errno value. The tests put a target in place, save
 * over it, then read back contents, file type, permission bits or the folder listing, so a failed
 * save has to show that nothing changed. Some failures are provoked by running the save inside
 * helpers that make its write or its access fail.
 */
#include "platform/desament.h"
#include "platform/desament_atomic.h"
#include "support/disc_ple.h"
#include "support/fitxers_prova.h"
#include "support/sense_privilegis.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

std::string local(const QString& cami) { return QFile::encodeName(cami).toStdString(); }

// lstat looks at the entry itself, not at what a link points to, and 07777 drops the file-type
// bits so that results compare directly with chmod values. An entry that cannot be examined gives
// 0.
mode_t mode(const QString& cami)
{
    struct stat st{};
    return ::lstat(QFile::encodeName(cami).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Everything in a folder, hidden files included (a temporary file would be one).
QStringList entrades(const QString& carpeta)
{
    return QDir(carpeta).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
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
    EXPECT_EQ(entrades(d.path()), QStringList{QStringLiteral("a.bin")});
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
    // Order matters: chain points at the link called absolute, which the first pass of the loop
    // creates. Relative targets are resolved from the link's own folder, and nou.qbl does not
    // exist until the save through dangling creates it.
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
        // The text differs per case, since three of the links end at the same ex.qbl and an
        // earlier case's contents could otherwise pass for a fresh save.
        const QByteArray nou = QByteArray("nou ") + c.nom;
        EXPECT_TRUE(desament::desar_atomic(enllac, nou)) << c.nom;
        EXPECT_TRUE(QFileInfo(enllac).isSymLink()) << c.nom;
        EXPECT_EQ(llegir(enllac), nou) << c.nom;
        // symLinkTarget gives an absolute path one hop away: for chain that is the link absolute,
        // and reading it follows on to dades/ex.qbl.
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
    // A link to itself never resolves, so following it has to end in a refusal and not in an
    // endless loop.
    ASSERT_TRUE(QFile::link(bucle, bucle));
    for (const QString& cami : {canonada, carpeta, enllac, bucle}) {
        EXPECT_FALSE(desament::desar_atomic(cami, QByteArray("x"))) << cami.toStdString();
        struct stat st{};
        // lstat again, so that enllac and bucle are seen as links. Had a save put a new file in
        // place of one of the four, S_ISREG would be true.
        ASSERT_EQ(lstat(QFile::encodeName(cami).constData(), &st), 0) << cami.toStdString();
        EXPECT_FALSE(S_ISREG(st.st_mode)) << cami.toStdString();
    }
    // FIFOs and unresolvable links are listed only with QDir::System. The four entries are the
    // ones made above, so no temporary file stayed behind.
    EXPECT_EQ(QDir(d.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot).size(), 4);
}

// The routine the program and both libraries share: a replaced file keeps its permissions, and a save that fails
// half-way says so and keeps the old file, its permissions and the folder as they were.
TEST(Desament, AReplacedFileKeepsItsPermissionsAndAFailureKeepsTheOldFile)
{
    QTemporaryDir d;
    const QString cami = d.path() + QStringLiteral("/a.bin");
    ASSERT_TRUE(desament::desar_bytes(local(cami), "primer", 6).fet());
    // umask can only be read by setting it, so it is set to 0 and put back at once. A new file is
    // expected at 0666 less the mask: with 022 that is 0644.
    const mode_t mascara = ::umask(0);
    ::umask(mascara);
    EXPECT_EQ(mode(cami), 0666 & ~mascara);
    // 0741 has execute bits, which creation from 0666 cannot give, so finding it after the save
    // shows that it was carried over from the old file.
    ASSERT_EQ(::chmod(QFile::encodeName(cami).constData(), 0741), 0);
    ASSERT_TRUE(desament::desar_bytes(local(cami), "segon\r\n", 7).fet());
    EXPECT_EQ(llegir(cami), QByteArray("segon\r\n"));
    EXPECT_EQ(mode(cami), 0741u);

    const std::string gran(64 * 1024, 'x');
    const desament::Resultat r = amb_disc_ple([&] { return desament::desar_bytes(local(cami), gran.data(), gran.size()); });
    EXPECT_EQ(r.estat, desament::Resultat::NoEscrit);
    EXPECT_EQ(r.error, EFBIG);
    EXPECT_EQ(llegir(cami), QByteArray("segon\r\n"));
    EXPECT_EQ(mode(cami), 0741u);
    EXPECT_EQ(entrades(d.path()), QStringList{QStringLiteral("a.bin")});
}

// A folder that cannot take a file, and a file made read-only, are refused before anything is written, with the
// reason; nothing in them changes.
TEST(Desament, AReadOnlyFolderOrFileReportsTheFailure)
{
    QTemporaryDir d;
    const QString carpeta = d.path() + QStringLiteral("/nomes_lectura");
    ASSERT_TRUE(QDir(d.path()).mkdir(QStringLiteral("nomes_lectura")));
    const QString dins = carpeta + QStringLiteral("/vell.bin");
    const QString protegit = d.path() + QStringLiteral("/protegit.bin");
    ASSERT_TRUE(desament::desar_atomic(dins, QByteArray("vell")));
    ASSERT_TRUE(desament::desar_atomic(protegit, QByteArray("vell")));
    ASSERT_EQ(::chmod(QFile::encodeName(carpeta).constData(), 0555), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(protegit).constData(), 0444), 0);
    // The three cases differ: nou.bin needs a new entry in a folder without write permission,
    // vell.bin is itself writable but lies in that folder, and protegit.bin is read-only in a
    // folder where a replacement by rename would still be allowed, so its own mode has to be
    // respected.
    for (const QString& cami : {carpeta + QStringLiteral("/nou.bin"), dins, protegit}) {
        // Root passes over permission bits, so the save runs inside sense_privilegis for EACCES to
        // appear.
        const desament::Resultat r = sense_privilegis([&] { return desament::desar_bytes(local(cami), "nou", 3); });
        EXPECT_EQ(r.estat, desament::Resultat::NoCreat) << cami.toStdString();
        EXPECT_EQ(r.error, EACCES) << cami.toStdString();
    }
    EXPECT_EQ(entrades(carpeta), QStringList{QStringLiteral("vell.bin")});
    EXPECT_EQ(llegir(dins), QByteArray("vell"));
    EXPECT_EQ(llegir(protegit), QByteArray("vell"));
    EXPECT_EQ(mode(protegit), 0444u);
    ::chmod(QFile::encodeName(carpeta).constData(), 0755);
}
