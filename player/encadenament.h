#pragma once
// Handing a run over to another exercise while the program keeps going: loading a chained exercise
// (carregar_qbl), the choice of the exercise that follows a timed run (exercici_seguent), and the home action
// (ENGEGA_general_home_fitxer), which brings the pupil to the home exercise or, from there, to the general menu.
#include "player/rols_partida.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

struct Model;
struct EstatJugador;
struct EstatTorn;
class Caixes;
class Atzar;
class Punter;
struct EstatMenu;
class DispositiusExercici;
class FinestraExercici;
struct Serveis;

// The exercises of a folder ("*qbl", names compared without regard to case, in name order), as file names; a
// name the exercise files cannot keep (a character outside Windows-1252) is left out.
std::vector<std::string> llistar_exercicis(const QString& carpeta);

// The exercise that follows a timed run, as a file name of `llista` (the folder's listing), or "" for none.
// `actual` is the current exercise's file name. "1"/" 1": the next one of the listing; "2"/" 2": a random one
// (never the current one when another follows it); any other text names the file itself.
std::string triar_exercici_seguent(const std::string& exercici_seguent, const std::vector<std::string>& llista,
                                   const std::string& actual, Atzar& atzar);

// One form for comparing exercise paths, resolved as the program opens files: "\" as "/", a name that does not
// exist as written matched without regard to case (so two spellings of one existing file compare equal), made
// absolute against the current folder, "." and ".." resolved, links followed when the file exists.
std::string normalitzar_cami(const std::string& cami);

class Encadenament final : public EncadenamentRun {
public:
    // What chaining starts (the run's stop, a reaction, the general menu) goes through the roles of their owners;
    // the report shows in the program's boxes. estat_menu: the general menu whose count the home action reads;
    // finestra and dispositius: the main window's and the devices' part of a loaded exercise; serveis: the boxes a
    // file that cannot be loaded is told in.
    Encadenament(Model& model, EstatJugador& jugador, EstatTorn& torn, Caixes& caixes, CicleExercici& cicle,
                 ReaccionsRun& reaccions, MenuGeneralRun& menu, Punter& punter, EstatMenu& estat_menu,
                 FinestraExercici& finestra, DispositiusExercici& dispositius, const Serveis& serveis);

    bool carregar_qbl(std::string cami) override;
    void ENGEGA_general_home_fitxer() override;

private:
    Model& m_;
    EstatJugador& e_;
    EstatTorn& t_;
    Caixes& caixes_;
    CicleExercici& cicle_;
    ReaccionsRun& reaccions_;
    MenuGeneralRun& menu_;
    Punter& punter_;
    EstatMenu& estat_menu_;
    FinestraExercici& finestra_;
    DispositiusExercici& d_;
    const Serveis& serveis_;
};
