#pragma once
// Slide shows for tests: flat ODP documents of one slide in one colour, made into .pps files by LibreOffice
// itself, headless, on a profile of their own. LibreOffice's conversion takes long, and longer on a busy machine
// (where it has failed), so each set of shows is made once for the build, kept in the build's tests folder, and
// copied from there; when it cannot be made, the tests that need it say that it is their fixture that failed.
// A note of the TMPDIR of LibreOffice's processes tells what they left of their temporary folders.
#include <QColor>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include "support/espera_carrega.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include <sys/types.h>

namespace prova {

// A show of one slide all in one colour, made as <nom>.pps.
struct Mostra {
    QString nom;
    QColor color;
};

// The flat ODP document of a show: one slide, 4:3, filled with its colour.
inline QByteArray document_mostra(const QColor& color)
{
    return QByteArrayLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" xmlns:presentation="urn:oasis:names:tc:opendocument:xmlns:presentation:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.presentation">
<office:automatic-styles>
<style:page-layout style:name="PM1"><style:page-layout-properties fo:margin-top="0cm" fo:margin-bottom="0cm" fo:margin-left="0cm" fo:margin-right="0cm" fo:page-width="28cm" fo:page-height="21cm"/></style:page-layout>
<style:style style:name="dp1" style:family="drawing-page"><style:drawing-page-properties draw:fill="solid" draw:fill-color=")") +
           color.name().toLatin1() + QByteArrayLiteral(R"(" draw:background-size="full"/></style:style>
</office:automatic-styles>
<office:master-styles><style:master-page style:name="Default" style:page-layout-name="PM1"/></office:master-styles>
<office:body><office:presentation>
<draw:page draw:name="u1" draw:style-name="dp1" draw:master-page-name="Default"/>
</office:presentation></office:body></office:document>
)");
}

// LibreOffice's launcher in the system's folder; empty when it is not installed.
inline QString soffice_sistema()
{
    return QStandardPaths::findExecutable(QStringLiteral("soffice"), {QStringLiteral("/usr/bin")});
}

namespace detall {

// The shows made by one run of LibreOffice (soffice) in the folder `carpeta`; empty when they were, else why not.
inline QString convertir(const QString& soffice, const QString& carpeta, const std::vector<Mostra>& mostres)
{
    const QDir d(carpeta);
    QStringList args = {QStringLiteral("-env:UserInstallation=") +
                            QUrl::fromLocalFile(d.filePath(QStringLiteral("perfil"))).toString(),
                        QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("ppt"),
                        QStringLiteral("--outdir"), carpeta};
    for (const Mostra& m : mostres) {
        QFile f(d.filePath(m.nom + QStringLiteral(".fodp")));
        if (!f.open(QIODevice::WriteOnly) || f.write(document_mostra(m.color)) < 0)
            return QStringLiteral("cannot write ") + f.fileName();
        args << f.fileName();
    }
    QProcess conversio;
    conversio.setProcessChannelMode(QProcess::MergedChannels);
    conversio.start(soffice, args);
    if (!conversio.waitForFinished(espera_ms(120000))) {
        conversio.kill();
        conversio.waitForFinished(espera_ms(5000));
        return QStringLiteral("LibreOffice's conversion did not end in time: ") +
               QString::fromLocal8Bit(conversio.readAll());
    }
    const QString sortida = QString::fromLocal8Bit(conversio.readAll());
    for (const Mostra& m : mostres)
        if (!QFile::rename(d.filePath(m.nom + QStringLiteral(".ppt")), d.filePath(m.nom + QStringLiteral(".pps"))))
            return QStringLiteral("LibreOffice made no %1.ppt (exit %2): %3")
                .arg(m.nom)
                .arg(conversio.exitCode())
                .arg(sortida);
    return {};
}

} // namespace detall

// <carpeta>/<nom>.pps for each show. The set is made once for the build (in the build's tests folder, named by
// what it holds) and copied from there. Empty when the shows are there, else what kept LibreOffice from making
// them: the test's fixture failed, not the behaviour the test checks.
inline QString fer_presentacions(const QString& soffice, const QString& carpeta, const std::vector<Mostra>& mostres)
{
    QCryptographicHash clau(QCryptographicHash::Sha1);
    clau.addData(soffice.toUtf8());
    for (const Mostra& m : mostres) {
        clau.addData(m.nom.toUtf8());
        clau.addData(document_mostra(m.color));
    }
    const QDir diposit(QCoreApplication::applicationDirPath() + QStringLiteral("/presentacions-fetes"));
    const QString fetes = diposit.filePath(QString::fromLatin1(clau.result().toHex().left(16)));
    // Made aside and put in place whole: tests run side by side may make the same set at once, and the first one in
    // place is kept. An outside program that fails on a busy machine is given a second try.
    QString error;
    for (int intent = 0; intent < 2 && !QFileInfo::exists(fetes); ++intent) {
        if (!diposit.mkpath(QStringLiteral("."))) {
            error = QStringLiteral("cannot make ") + diposit.path();
            break;
        }
        QTemporaryDir obra(diposit.filePath(QStringLiteral("obra-XXXXXX")));
        error = obra.isValid() ? detall::convertir(soffice, obra.path(), mostres)
                               : QStringLiteral("cannot make a folder in ") + diposit.path();
        if (!error.isEmpty())
            continue;
        // The shows alone are kept.
        QDir d(obra.path());
        QDir(d.filePath(QStringLiteral("perfil"))).removeRecursively();
        for (const QString& f : d.entryList({QStringLiteral("*.fodp")}, QDir::Files))
            d.remove(f);
        if (QDir().rename(obra.path(), fetes))
            obra.setAutoRemove(false);
    }
    if (!QFileInfo::exists(fetes))
        return error;
    for (const Mostra& m : mostres) {
        const QString nom = m.nom + QStringLiteral(".pps");
        const QString desti = QDir(carpeta).filePath(nom);
        QFile::remove(desti);
        if (!QFile::copy(QDir(fetes).filePath(nom), desti))
            return QStringLiteral("cannot copy %1 to %2").arg(QDir(fetes).filePath(nom), desti);
    }
    return {};
}

// The colours of the two shows made by mostres_dues_i_tres.
inline const QColor taronja{0xff, 0x80, 0x00}, lila{0x80, 0x00, 0xff};

// The shows dues.pps (one orange slide) and tres.pps (one purple slide) in `carpeta`, made by the real LibreOffice.
// The test is skipped without it, and in the sanitizer build (LibreOffice's cold starts are too slow next to its
// tests): call it through ASSERT_NO_FATAL_FAILURE, then look at IsSkipped().
inline void mostres_dues_i_tres(const QString& carpeta)
{
    const QString soffice = soffice_sistema();
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "LibreOffice's cold starts are too slow next to the sanitizer build's tests";
#endif
    const QString fixture = fer_presentacions(soffice, carpeta, {{QStringLiteral("dues"), taronja}, {QStringLiteral("tres"), lila}});
    ASSERT_TRUE(fixture.isEmpty()) << "fixture: the slide shows could not be made: " << fixture.toStdString();
}

// LibreOffice makes its temporary folder (lu*.tmp) in its TMPDIR and removes it only when it quits by itself. The
// TMPDIR of each of LibreOffice's processes a test looks at is noted while they run, to find what they left.
class TemporalsLibreOffice {
public:
    // Each process not noted yet whose environment can be read now.
    void notar(const std::vector<pid_t>& pids)
    {
        for (const pid_t pid : pids) {
            QFile f(QStringLiteral("/proc/%1/environ").arg(pid));
            // A process gone since it was listed reads empty, and so does one that is just starting.
            const QByteArray entorn = !tmpdir_.count(pid) && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            if (entorn.isEmpty())
                continue;
            QString& tmpdir = tmpdir_[pid]; // empty: none (the system's /tmp)
            for (const QByteArray& e : entorn.split('\0'))
                if (e.startsWith("TMPDIR="))
                    tmpdir = QFile::decodeName(e.mid(7));
        }
    }
    // What they left, once they have ended, where `carpeta` is the test's own folder: the processes whose TMPDIR was
    // not in it, and every lu*.tmp folder in it. Empty when nothing (and some process was noted).
    QString deixat(const QString& carpeta) const
    {
        if (tmpdir_.empty())
            return QStringLiteral("no LibreOffice process was noted");
        QStringList r;
        for (const auto& [pid, tmpdir] : tmpdir_)
            if (!tmpdir.startsWith(carpeta + QLatin1Char('/')))
                r << QStringLiteral("LibreOffice's process %1 had TMPDIR %2")
                         .arg(pid)
                         .arg(tmpdir.isEmpty() ? QStringLiteral("unset") : tmpdir);
        QDirIterator it(carpeta, {QStringLiteral("lu*.tmp")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            r << QStringLiteral("left ") + it.next();
        return r.join(QStringLiteral("; "));
    }

private:
    std::map<pid_t, QString> tmpdir_;
};

} // namespace prova
