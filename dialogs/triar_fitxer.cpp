/*
 * Works out the kind of choice from its caption, lets the user pick a file and gives back the text
 * for the entry. triar_fitxer shows the RecGraf window for the media kinds and goes through
 * triar_fitxer_dialeg for the rest; copiar_a_carpeta brings files into the working folder. An
 * empty text means that nothing was chosen and passes through the copy unchanged. Options picked
 * in the window are appended after the copy, so they never become part of the copied file's name.
 */
#include "dialogs/triar_fitxer.h"

#include "core/llistes.h"
#include "core/textos/avisos.h"
#include "core/textos/textos.h"
#include "dialogs/dialegs_comuns.h"
#include "dialogs/rec_graf.h"
#include "platform/camins.h"
#include "text/cp1252.h"
#include "text/vbtext.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>

using cp1252::a_qstring;
using cp1252::de_qstring;

namespace {

enum class Tipus { Entrada, Imatge, SoFons, Dialeg };

// Captions are compared with the messages as they read now, so the caller must pass the message's
// own text. One that matches none of them falls to the open dialog.
Tipus tipus_de(std::string_view caption)
{
    for (int n : {0, 1, 3, 4, 16, 84, 89})
        if (caption == missatge(n))
            return Tipus::Entrada;
    if (caption == missatge(34) || caption == missatge(77))
        return Tipus::Imatge;
    if (caption == missatge(40))
        return Tipus::SoFons;
    return Tipus::Dialeg;
}

} // namespace

bool fora_de_carpeta_actual(const QString& carpeta)
{
    const QString actual = QDir::cleanPath(QDir::currentPath());
    const QString c = QDir::cleanPath(QDir(carpeta).absolutePath());
    if (c == actual)
        return false;
    // The slash keeps a sibling with a longer name out: "/feina/curs2" starts with "/feina/curs"
    // but not with "/feina/curs/". The root already ends in one.
    const QString amb_barra = actual.endsWith(QLatin1Char('/')) ? actual : actual + QLatin1Char('/');
    return !c.startsWith(amb_barra);
}

std::string copiar_a_carpeta(std::string_view cami)
{
    if (cami.empty())
        return {};
    const QFileInfo origen(camins::resoldre(cami));
    if (!origen.isFile())
        return std::string(cami);
    const std::string nom = de_qstring(origen.fileName());
    // Split at the first dot: "gat.gran.png" gives "gat" and ".gran.png". A name without a dot
    // goes whole into extensio, so its number comes in front: "gat", then "1gat".
    const auto punt = nom.find('.');
    const std::string base = punt == std::string::npos ? std::string() : nom.substr(0, punt);
    const std::string extensio = punt == std::string::npos ? nom : nom.substr(punt);
    if (extensio == ".qbl")
        return std::string(cami);
    const std::string carpeta = carpeta_treball();
    const std::string barra = !carpeta.empty() && carpeta.back() == '/' ? "" : "/";
    std::string desti;
    // Tries the plain name, then 1, 2 and so on until one is free: with "so.wav" and "so1.wav"
    // taken, the copy becomes "so2.wav". No existing file is overwritten.
    for (int n = 0;; ++n) {
        desti = carpeta + barra + base + (n == 0 ? std::string() : std::to_string(n)) + extensio;
        // The folder is searched without regard to case, as the classic system did.
        if (!QFileInfo::exists(camins::resoldre(desti)))
            break;
    }
    if (!QFile::copy(origen.absoluteFilePath(), a_qstring(desti)))
        return std::string(cami);
    return desti;
}

std::string triar_fitxer_dialeg(Model& m, const Serveis& serveis, std::string_view entrada, QWidget* propietari,
                                std::string_view caption)
{
    std::string filtre;
    if (entrada.empty()) {
        if (caption == missatge(37))
            filtre = missatge(38);
        else if (caption == missatge(9))
            filtre = missatge(13);
    } else {
        // The filter follows the current entry's last three characters: "so.wav" gives
        // "WAV|*.WAV".
        const std::string ext = vb::ucase(vb::right(entrada, 3));
        filtre = ext + "|*." + ext;
    }
    const std::string triat =
        obrir_fitxer_dialeg(serveis, propietari, "", filtre_dialeg(filtre), traduir("Triar Fitxers"));
    // Cancelling leaves the model untouched here; triar_fitxer marks it as modified all the same.
    if (triat.empty())
        return {};
    m.modificat = -1;
    if (caption == missatge(9))
        return triat;
    const std::string nom = de_qstring(QFileInfo(a_qstring(triat)).fileName());
    // A name without a dot is dropped, and the caller sees it as nothing chosen.
    return nom.find('.') == std::string::npos ? std::string() : nom;
}

std::string triar_fitxer(Model& m, const Serveis& serveis, mci::Mci& mci, std::string_view entrada,
                         QWidget* propietari, std::string_view caption)
{
    const Tipus tipus = tipus_de(caption);
    if (tipus == Tipus::Dialeg) {
        // No chooser window is made for this branch: the player counts the windows that are loaded.
        const std::string r = copiar_a_carpeta(triar_fitxer_dialeg(m, serveis, entrada, propietari, caption));
        m.modificat = -1;
        return r;
    }

    std::string resultat;
    {
        // The block ends the window's life before the function returns, so what is needed from it
        // is read inside.
        RecGraf finestra(m, serveis, mci, propietari);
        finestra.setWindowTitle(a_qstring(tipus == Tipus::Imatge ? std::string(caption) : traduir("Triar Fitxers")));
        const std::initializer_list<int> tipus_entrada = {39, 40, 41, 42, 43, 47, 44};
        const std::initializer_list<int> tipus_imatge = {39, 44};
        const std::initializer_list<int> tipus_so = {40, 39};
        for (int n : tipus == Tipus::Entrada ? tipus_entrada : tipus == Tipus::Imatge ? tipus_imatge : tipus_so)
            finestra.afegir_tipus(missatge(n));
        finestra.triar_tipus(0);

        if (!entrada.empty()) {
            const std::string fitxer = part_fitxer(entrada, 0);
            const std::string opcions = part_fitxer(entrada, 1);
            if (tipus == Tipus::Entrada) {
                finestra.posar_nom_fitxer(fitxer);
                finestra.posar_flag_graf(opcions);
            } else if (tipus == Tipus::Imatge) {
                // A picture's options get their leading ":" back here, while an entry's are passed
                // as part_fitxer gives them. Empty options stay empty, without a lone ":".
                finestra.posar_flag_graf(opcions.empty() ? std::string() : ":" + opcions);
                finestra.posar_nom_fitxer(fitxer);
            } else {
                // A background sound carries no options, so the entry is taken whole as the file
                // name.
                finestra.posar_nom_fitxer(std::string(entrada));
            }
        } else if (tipus == Tipus::Imatge) {
            finestra.posar_flag_graf("");
        }
        if (tipus == Tipus::SoFons)
            for (auto* o : finestra.Option1)
                o->setEnabled(false);

        finestra.exec();

        const QString nom = finestra.seleccio_file1();
        // An empty selection after the window closes is what tells that nothing was chosen; the
        // result of exec is not looked at.
        const QString carpeta = finestra.carpeta_file1();
        // A file whose path the exercise cannot keep is refused as a whole: a '?' in its place would name nothing.
        const std::string refus = nom.isEmpty() ? std::string() : refus_nom(QDir(carpeta).filePath(nom));
        if (!refus.empty()) {
            // resultat is still empty here, so a refused file reads as no choice.
            serveis.critic(refus);
        } else if (!nom.isEmpty()) {
            resultat = de_qstring(QDir(carpeta).filePath(nom));
            // A file already in the current folder or below it keeps its path; copying it would
            // only make a numbered duplicate.
            if (fora_de_carpeta_actual(carpeta))
                resultat = copiar_a_carpeta(resultat);
            const std::string& flag = finestra.flag_graf();
            // The word "no" stands for no options and is not appended. For a sound the flag is
            // ignored, in line with its disabled option buttons.
            if (tipus != Tipus::SoFons && !flag.empty() && flag != "no")
                resultat += flag;
        }
    }
    // Reached after a cancelled or refused choice too.
    m.modificat = -1;
    return resultat;
}
