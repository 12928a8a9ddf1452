#pragma once
// Flash films through the film player module (player/web/), which holds Qt WebEngine and Ruffle. The program
// does not link the web engine: the module is loaded by absolute path from the program's installation folder (the
// executable's, where the build puts it and Ruffle) the first time a film view is needed, so that a run without
// films never maps it. Where it cannot load, or the web view cannot run here, the Flash window stays black.
#include "platform/biblioteca.h"
#include "player/presentacions.h"

#include <QByteArray>
#include <QString>

#include <string>

inline constexpr const char* nom_modul_flash = "libquibolet_flash.so";

// Why the web view cannot run in this process ("" when it can). As root its renderer's sandbox refuses to start
// and the web engine ends the whole process; running it without the sandbox is the administrator's choice, made
// with the web engine's own switches (QTWEBENGINE_DISABLE_SANDBOX=1, or --no-sandbox in
// QTWEBENGINE_CHROMIUM_FLAGS).
std::string motiu_sense_vista_web(bool root, const QByteArray& sense_sandbox, const QByteArray& opcions_chromium);

class ReproductorWeb : public ReproductorFlash {
public:
    // carpeta: the folder that holds the module and the folder "ruffle".
    explicit ReproductorWeb(const QString& carpeta);

    QWidget* crear_vista(QWidget* finestra) override;
    void carregar(QWidget* vista, const QString& film) override;
    void precarregar(QWidget* vista, const QString& film) override;
    void aturar(QWidget* vista) override;
    // True once the view is ready for a film (the page and Ruffle loaded), or can no longer play one.
    bool preparada(QWidget* vista) override;
    bool mostrant(QWidget* vista) override;

    // The folder of the executable.
    static QString carpeta_instal_lada();

private:
    // Why films stay black, said once.
    void avisar(const std::string& per_que);

    QString carpeta_;
    Biblioteca modul_;
    bool avisat_ = false;
};
