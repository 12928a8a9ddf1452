#pragma once
// Flash films in Ruffle, the Flash player that runs in a web page, inside a Qt WebEngine view. Ruffle is read
// from a folder of ours (installed with the program; nothing is fetched). The page is a file of that folder's
// origin: Ruffle fetches its code and the film with fetch(), which a file page cannot use, so the page answers
// fetches of files itself, through the file reads that such a page may make.
#include "player/presentacions.h"

#include <QString>

class ReproductorRuffle : public ReproductorFlash {
public:
    // carpeta: the folder that holds ruffle.js.
    explicit ReproductorRuffle(QString carpeta);

    // nullptr when Ruffle is not in its folder.
    QWidget* crear_vista(QWidget* finestra) override;
    void carregar(QWidget* vista, const QString& film) override;

    // The folder next to the program where the build puts Ruffle.
    static QString carpeta_instal_lada();

private:
    QString carpeta_;
};
