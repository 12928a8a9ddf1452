/*
 * Checks crear_drecera, which writes a .desktop shortcut that opens an exercise with this program.
 * The fixture moves the user's data, configuration and desktop folders into a temporary home, and
 * the tests then read the shortcut back from there. The Exec line is undone by a small independent
 * parser and compared with the program and target paths. A result of -1 means the shortcut was
 * made; 52 and 76 are failures, after which the desktop folder must still be empty.
 */
#include "core/drecera.h"
#include "support/disc_ple.h"
#include "text/cp1252.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A value's general escapes undone, then the Exec line split by the Desktop Entry quoting rules.
QStringList desfer_exec(const QString& valor)
{
    // The two layers of escaping must come off in this order. Two backslashes and a $ in the file
    // become one backslash and a $ here, and the quoting pass below then leaves the bare $.
    QString v;
    for (qsizetype i = 0; i < valor.size(); ++i) {
        if (valor[i] == QLatin1Char('\\') && i + 1 < valor.size()) {
            const QChar c = valor[++i];
            v += c == QLatin1Char('n') ? QChar(u'\n') : c == QLatin1Char('t') ? QChar(u'\t') : c;
        } else {
            v += valor[i];
        }
    }
    QStringList args;
    QString actual;
    // dins is true between quotes, where spaces do not split. alguna remembers that the current
    // argument had quotes, so that an empty quoted argument is kept.
    bool dins = false, alguna = false;
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QChar c = v[i];
        if (dins) {
            // The backslash is tested before the quote; otherwise an escaped quote would close the
            // argument.
            if (c == QLatin1Char('\\') && i + 1 < v.size()) actual += v[++i];
            else if (c == QLatin1Char('"')) dins = false;
            else actual += c;
        } else if (c == QLatin1Char('"')) {
            dins = alguna = true;
        } else if (c == QLatin1Char(' ')) {
            if (alguna || !actual.isEmpty()) args << actual;
            actual.clear();
            alguna = false;
        } else {
            actual += c;
        }
    }
    // No space follows the last argument, so it is added after the loop.
    if (alguna || !actual.isEmpty()) args << actual;
    // Done after the split, since a doubled percent sign belongs to the field codes and not to the
    // quoting.
    for (QString& a : args) a.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return args;
}

// Returns the first line that begins with the key and "=", with its escapes still in place. A
// missing file or key gives an empty string. The key must be ASCII, because its length in
// characters is used as a length in bytes.
QString clau(const QString& fitxer, const QString& nom)
{
    QFile f(fitxer);
    f.open(QIODevice::ReadOnly);
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(nom.toUtf8() + '='))
            return QString::fromUtf8(l.mid(nom.size() + 1));
    return {};
}

class Drecera : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("XDG_DATA_HOME", (casa.path() + QStringLiteral("/dades")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (casa.path() + QStringLiteral("/config")).toUtf8());
        QDir().mkpath(casa.path() + QStringLiteral("/config"));
        QDir().mkpath(casa.path() + QStringLiteral("/escriptori"));
        // The folder must be there beforehand: a shortcut name with a missing subfolder is
        // refused, as the failure test shows.
        QDir().mkpath(casa.path() + QStringLiteral("/dades/applications/quibolet"));
        QFile f(casa.path() + QStringLiteral("/config/user-dirs.dirs"));
        f.open(QIODevice::WriteOnly);
        // The desktop folder is found through this file, so "Desktop" leads to escriptori in the
        // temporary home.
        f.write("XDG_DESKTOP_DIR=\"" + casa.path().toUtf8() + "/escriptori\"\n");
    }
    QTemporaryDir casa, ex;
};

} // namespace

TEST_F(Drecera, ExecLineGivesBackExactlyTheTarget)
{
    // Holds the characters with a meaning in an Exec line: space, quote, dollar, percent and
    // backquote.
    const QString nom = QStringLiteral("a \"b\" $x%y `c`.qbl");
    const QString target = ex.path() + QLatin1Char('/') + nom;
    // Creates an empty target, because a shortcut to a file that does not exist is refused with
    // 52.
    QFile(target).open(QIODevice::WriteOnly);
    const std::string t = cp1252::de_qstring(target);
    EXPECT_EQ(crear_drecera(t, "tria.qbl", "Desktop", ""), -1);
    const QString f = casa.path() + QStringLiteral("/escriptori/tria.qbl.desktop");
    ASSERT_TRUE(QFile::exists(f));
    EXPECT_EQ(desfer_exec(clau(f, QStringLiteral("Exec"))),
              (QStringList{QCoreApplication::applicationFilePath(), target}));
    EXPECT_EQ(clau(f, QStringLiteral("Path")), ex.path());
    EXPECT_EQ(clau(f, QStringLiteral("Type")), QStringLiteral("Application"));

    // Backslashes in the name lead to a subfolder of the place, and only the last part becomes the
    // shortcut's Name.
    EXPECT_EQ(crear_drecera(t, "\\quibolet\\tria.qbl", "programs", ""), -1);
    const QString g = casa.path() + QStringLiteral("/dades/applications/quibolet/tria.qbl.desktop");
    ASSERT_TRUE(QFile::exists(g));
    EXPECT_EQ(clau(g, QStringLiteral("Name")), QStringLiteral("tria.qbl"));
}

TEST_F(Drecera, FailuresLeaveNoFile)
{
    const QString target = ex.path() + QStringLiteral("/tria.qbl");
    QFile(target).open(QIODevice::WriteOnly);
    const std::string t = cp1252::de_qstring(target);
    // A missing target and an unknown place both give 52; a missing subfolder gives 76.
    EXPECT_EQ(crear_drecera(t + "x", "tria.qbl", "Desktop", ""), 52);
    EXPECT_EQ(crear_drecera(t, "tria.qbl", "NoEsCap", ""), 52);
    EXPECT_EQ(crear_drecera(t, "\\cap\\tria.qbl", "Desktop", ""), 76);
    EXPECT_TRUE(QDir(casa.path() + QStringLiteral("/escriptori")).isEmpty());
    // A plain folder works as the place.
    EXPECT_EQ(crear_drecera(t, "tria.qbl", cp1252::de_qstring(ex.path()), ""), -1);
    EXPECT_TRUE(QFile::exists(ex.path() + QStringLiteral("/tria.qbl.desktop")));
}

TEST_F(Drecera, AShortcutThatCannotBeWrittenWholeIsReportedAndNotCreated)
{
    // A target name long enough to push the entry past a 1 KiB file-size limit, as a full disk would.
    const QString target = ex.path() + QLatin1Char('/') + QString(200, QLatin1Char('n')) + QStringLiteral(".qbl");
    // Made before the limit applies, so that the shortcut is the one file the limit can stop.
    QFile(target).open(QIODevice::WriteOnly);
    const std::string nom = std::string(200, 'd') + ".qbl";
    const int32_t r = amb_disc_ple([&] { return crear_drecera(cp1252::de_qstring(target), nom, "Desktop", ""); }, 512);
    EXPECT_EQ(r, 76);
    // A partly written shortcut must be removed, not just reported.
    EXPECT_TRUE(QDir(casa.path() + QStringLiteral("/escriptori")).isEmpty());
}
