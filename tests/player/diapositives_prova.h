#pragma once
// Slide shows for tests: a flat ODP document of two slides (red, then blue), made into .pps files by LibreOffice
// itself, headless, on a profile of the test's own.
#include "support/espera_carrega.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace prova {

constexpr char dues_diapositives[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" xmlns:presentation="urn:oasis:names:tc:opendocument:xmlns:presentation:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.presentation">
<office:automatic-styles>
<style:page-layout style:name="PM1"><style:page-layout-properties fo:margin-top="0cm" fo:margin-bottom="0cm" fo:margin-left="0cm" fo:margin-right="0cm" fo:page-width="28cm" fo:page-height="21cm"/></style:page-layout>
<style:style style:name="dp1" style:family="drawing-page"><style:drawing-page-properties draw:fill="solid" draw:fill-color="#c03020" draw:background-size="full"/></style:style>
<style:style style:name="dp2" style:family="drawing-page"><style:drawing-page-properties draw:fill="solid" draw:fill-color="#2040c0" draw:background-size="full"/></style:style>
</office:automatic-styles>
<office:master-styles><style:master-page style:name="Default" style:page-layout-name="PM1"/></office:master-styles>
<office:body><office:presentation>
<draw:page draw:name="u1" draw:style-name="dp1" draw:master-page-name="Default"><draw:frame svg:x="2cm" svg:y="2cm" svg:width="24cm" svg:height="4cm"><draw:text-box><text:p>Primera</text:p></draw:text-box></draw:frame></draw:page>
<draw:page draw:name="u2" draw:style-name="dp2" draw:master-page-name="Default"><draw:frame svg:x="2cm" svg:y="2cm" svg:width="24cm" svg:height="4cm"><draw:text-box><text:p>Segona</text:p></draw:text-box></draw:frame></draw:page>
</office:presentation></office:body></office:document>
)";

// LibreOffice's launcher in the system's folder; empty when it is not installed.
inline QString soffice_sistema()
{
    return QStandardPaths::findExecutable(QStringLiteral("soffice"), {QStringLiteral("/usr/bin")});
}

// <carpeta>/<nom>.pps for each name, all in one run of LibreOffice on the profile perfil (a folder). False when
// one was not made.
inline bool fer_presentacions(const QString& soffice, const QString& carpeta, const QStringList& noms,
                              const QString& perfil)
{
    QStringList args = {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(perfil).toString(),
                        QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("ppt"),
                        QStringLiteral("--outdir"), carpeta};
    const QDir d(carpeta);
    for (const QString& nom : noms) {
        QFile f(d.filePath(nom + QStringLiteral(".fodp")));
        if (!f.open(QIODevice::WriteOnly) || f.write(dues_diapositives) < 0)
            return false;
        args << f.fileName();
    }
    QProcess conversio;
    conversio.start(soffice, args);
    if (!conversio.waitForFinished(prova::espera_ms(180000)))
        return false;
    for (const QString& nom : noms)
        if (!QFile::rename(d.filePath(nom + QStringLiteral(".ppt")), d.filePath(nom + QStringLiteral(".pps"))))
            return false;
    return true;
}

} // namespace prova
