#pragma once
// An exercise file for runs in the real program: one item on a black window, its stimulus a red card in the middle.
#include "core/fitxer_qbl.h"
#include "core/llistes.h"
#include "core/model.h"
#include "support/cap_servei.h"
#include "support/dispositius_exercici_gravats.h"
#include "support/finestra_exercici_gravada.h"
#include "text/cp1252.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace prova {

// The exercise `fitxer`, its card estimul.bmp (220, 40, 40) beside it: any key is right, and the good reaction is
// the line given, for eight seconds. `ajustar` changes it before it is written. A relative name in the lines is
// one of the exercise's folder.
inline void escriure_exercici(const QString& fitxer, const std::string& reaccio_be,
                              const std::function<void(Model&)>& ajustar = {})
{
    QImage targeta(200, 200, QImage::Format_RGB32);
    targeta.fill(QColor(220, 40, 40));
    ASSERT_TRUE(targeta.save(QFileInfo(fitxer).dir().filePath(QStringLiteral("estimul.bmp"))));
    Model m;
    nou_exercici(m, cap_finestra(), cap_dispositiu());
    m.zones.assign(1, Zona{});
    m.zones[0].dreta = 1024;
    m.zones[0].baix = 768;
    m.items.assign(2, ItemExercici{});
    ItemExercici& it = m.items[1];
    it.opcions_teclat[0] = 1;
    it.temps_accio = 30;
    it.temps_be = 8;
    it.temps_mal = 1;
    const std::string carpeta = cp1252::de_qstring(QFileInfo(fitxer).absolutePath()) + "/";
    it.estimuls = "1" + std::string(1, separador_element) + carpeta + "estimul.bmp";
    it.reaccions_be = "1" + std::string(1, separador_element) + reaccio_be;
    if (ajustar)
        ajustar(m);
    // A relative name ("be.wav:T---") names a file of the exercise's folder.
    ASSERT_TRUE(desar_qbl(m, cap_finestra(), cap_servei(), cp1252::de_qstring(fitxer),
                          cp1252::de_qstring(QFileInfo(fitxer).absolutePath())));
}

} // namespace prova
