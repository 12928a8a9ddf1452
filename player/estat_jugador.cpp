/*
 * Resets the player for a new exercise through the core's three-argument overload, then the run's
 * own fields, leaving item_actual, zones_pantalla and captura_nivell_so alone.
 */
#include "player/estat_jugador.h"

#include "core/model.h"

void nou_exercici(Model& m, FinestraExercici& finestra, DispositiusExercici& dispositius, EstatExecucio& execucio)
{
    nou_exercici(m, finestra, dispositius);
    execucio.velocitat = 1;
    execucio.item_en_curs = ItemExercici{};
    execucio.darrer_item = 0;
    execucio.darrera_reaccio_be.clear();
    execucio.darrera_reaccio_mal.clear();
    execucio.escaneig = AjustosEscaneig{};
    execucio.temps_pas_escaneig = 0;
}
