// The tests' own X server, ended: asked to, or by force when it cannot take the request, it leaves no socket of
// its own behind.
#include "support/xvfb.h"

#include <QStandardPaths>
#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <sys/stat.h>

namespace {

// Which file stands at a path: another server that takes the display once ours is gone makes a file of its own
// there, created later.
struct Fitxer {
    dev_t dispositiu;
    ino_t inode;
    timespec canvi;
    bool operator==(const Fitxer& o) const
    {
        return dispositiu == o.dispositiu && inode == o.inode && canvi.tv_sec == o.canvi.tv_sec &&
               canvi.tv_nsec == o.canvi.tv_nsec;
    }
};

std::optional<Fitxer> fitxer(const QString& cami)
{
    struct stat e {};
    if (::lstat(QFile::encodeName(cami).constData(), &e) != 0)
        return std::nullopt;
    return Fitxer{e.st_dev, e.st_ino, e.st_ctim};
}

} // namespace

TEST(XvfbProva, EndedItLeavesNoSocket)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        << "Xvfb is installed by scripts/install-deps.sh";
    // Stopped, the server cannot take the SIGTERM: it is ended by force at once.
    for (const bool aturat : {false, true}) {
        SCOPED_TRACE(aturat ? "stopped, ended by force" : "asked to end");
        XvfbProva x;
        ASSERT_TRUE(x.engegar(64, 48));
        const std::optional<Fitxer> socol = fitxer(x.socol());
        ASSERT_TRUE(socol) << "no socket at " << x.socol().toStdString();
        if (aturat) {
            ASSERT_EQ(::kill(static_cast<pid_t>(x.proces()), SIGSTOP), 0);
        }
        x.acabar(aturat ? 0 : prova::espera_ms(10000));
        EXPECT_FALSE(fitxer(x.socol()) == socol) << "the server's socket " << x.socol().toStdString() << " is left";
    }
}
