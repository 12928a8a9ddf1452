#pragma once
// What the main window's menu entries do: files, planning, running, the report, the general menu's settings and
// edit popup, the device windows, speed, sound patterns, language and help. The actions themselves are made by
// MenusForm1; connectar() hooks each one to its handler here, once. The public handlers are the main window's
// public procedures that other windows call (the start window, the editor's test run, the orders that turn the
// general menu's pages).
#include "core/menu_general.h"
#include "platform/programes.h"
#include "player/procediments_inici.h"
#include "player/visor_extern.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

struct Model;
struct EstatTorn;
class MenusForm1;
class ControlExecucio;
class ServeisDispositius;
class FinestraExercici;
struct Serveis;
class Caixes;
class ObridorsFinestres;
class QWidget;
class inici;
namespace formularis {
class RegistreFormulari;
}

class AccionsMenus : public EngegadorMenu, public ProcedimentsInici {
public:
    AccionsMenus(Model& model, EstatTorn& estat, MenusForm1& menus, formularis::RegistreFormulari& registre,
                 ControlExecucio& execucio, FinestraExercici& finestra_exercici, ServeisDispositius& dispositius,
                 const Serveis& serveis, Caixes& caixes, programes::Programes& programes, ObridorsFinestres& obridors,
                 EstatMenu& menu, TriadorMenu& triador, QWidget* finestra);
    ~AccionsMenus();

    EstatMenu& menu_general() { return menu_; }
    // -1: a right click on the general menu opens its edit popup.
    int16_t configurar_menu() const { return configurar_menu_; }
    // [menu] num of the settings file into n_menu; an empty answer keeps the old value.
    void llegir_n_menu();
    // The edit popup for the right-clicked zone, at the pointer; "Enganxar" only with something in the copy slot.
    void obrir_mn_medit(int16_t zona);
    // Closes the start window when it is up.
    void descarregar_inici();

    // The main window's public procedures (the start window's among them).
    void mn_DISC_Click(int index);
    void mn_engegar_Click() override;
    void mn_idioma_Click(int index) override;
    // Also where an edit of the general menu restarts its page.
    void menu_engegar(int n) override;
    // The editor, modally.
    void planificar() override;

    // The other entries.
    void mn_inici_Click();
    void mn_FITXERS_Click();
    void mn_informe_Click(int index);
    void mn_menu_cfg_Click();
    void mn_mrx_Click(int index);
    void mn_rfid_Click();
    void mn_xarxa_Click(int index);
    void mn_velocitat_Click(int index);
    void mn_nafuro_Click(int index);
    void Ajuda_Click();
    void Quant_a_Click();
    void mn_m_edit_Click(int index);
    void mn_m_edit_e_Click(int index);

    // The speed entries' captions: keyed text and the percentage each would give.
    void posar_captions_velocitat();
    // The start window while it is up (tests).
    inici* finestra_inici() const { return inici_; }

    // Enables items des_de..fins_a of the pattern menu mn_nafuro.
    void activar_nafuro(int des_de, int fins_a);

private:
    void connectar();
    void descarregar_altres_finestres();
    void mostrar_inici(bool nou_exercici);
    void posar_titol();
    // The end of the opener of a help page or a report: a box when it failed.
    void document_acabat(programes::Handle h, int codi);

    Model& m_;
    EstatTorn& e_;
    MenusForm1& menus_;
    formularis::RegistreFormulari& registre_;
    ControlExecucio& execucio_;
    FinestraExercici& finestra_exercici_;
    ServeisDispositius& d_;
    const Serveis& serveis_;
    Caixes& caixes_;
    programes::Programes& programes_;
    ObridorsFinestres& obridors_;
    QWidget* finestra_;
    EstatMenu& menu_;
    // The media chooser the general menu's edits pick files with.
    TriadorMenu& triador_;
    int16_t configurar_menu_ = 0;
    inici* inici_ = nullptr;
    // Openers of help pages and reports still running, and the box each failure shows.
    std::map<programes::Handle, std::string> documents_oberts_;
    // The viewer last opened (the report's editor, the help page's browser), in front of the main window while it
    // shows.
    VisorExtern visor_;
};

// The help page, written from the program's own copy into the user's cache folder or, failing that, the
// temporary folder: it opens whatever the program folder allows, and always in this version's words.
struct PaginaAjuda {
    QString cami;         // where it was written, or the last place tried
    bool escrita = false;
};
PaginaAjuda document_ajuda();
