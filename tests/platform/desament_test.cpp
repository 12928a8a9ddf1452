#include "platform/desament.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

QByteArray llegir(const QString& cami)
{
    QFile f(cami);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs f with the process's file-size limit at 1 KiB, as a full disk would cut a write.
template <class F>
auto amb_limit_de_mida(F f)
{
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit antic{};
    getrlimit(RLIMIT_FSIZE, &antic);
    rlimit petit = antic;
    petit.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &petit);
    auto r = f();
    setrlimit(RLIMIT_FSIZE, &antic);
    return r;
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
    const bool ok = amb_limit_de_mida([&] { return desament::desar_atomic(cami, QByteArray(64 * 1024, 'x')); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(llegir(cami), QByteArray("vell"));
    EXPECT_EQ(QDir(d.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.bin")});
    // A new file that cannot be written whole is not created at all.
    const QString nou = d.path() + QStringLiteral("/nou.bin");
    EXPECT_FALSE(amb_limit_de_mida([&] { return desament::desar_atomic(nou, QByteArray(64 * 1024, 'x')); }));
    EXPECT_FALSE(QFile::exists(nou));
}
