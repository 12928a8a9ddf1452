#pragma once
// The series row of the action dialog: the series text, its first seven elements as icons (with the two scroll
// arrows), the hover label and the icons' popup. The item's series changes in one place (canviar_serie); the
// text box, the icons, the arrows and "Sèrie" are refreshed from it.
#include "dialogs/accions_comu.h"
#include "platform/controls.h"

#include <QObject>

#include <cstdint>
#include <string>

struct ItemExercici;
struct UsSonsItem;
class CasellaIcona;
class QLabel;
class QLineEdit;
class QMenu;
namespace formularis {
class RegistreFormulari;
}

class PaginaSerie : public QObject {
    Q_OBJECT
public:
    // us: the edited item's sound use, which a sound or level element in the series marks; finestra: the dialog,
    // which holds the row.
    PaginaSerie(ItemExercici& item, UsSonsItem& us, formularis::RegistreFormulari& registre,
                accions_comu::Twips twips, QWidget* finestra);

    void construir();
    // The item's series into the row.
    void carregar();
    // A token where the first empty or the selected icon is (series_afagir), or at the text's cursor.
    void afegir(const std::string& token);
    void inserir(const std::string& token);

    // The icons: mouse down (button), mouse move (buttons held), a drop of icon `origen` on `desti`, and the
    // popup's entries (0 "Esborrar", 1 "Cancelar").
    void ICO_SER_MouseDown(int index, Qt::MouseButton boto);
    void ICO_SER_MouseMove(int index, Qt::MouseButtons botons);
    void ICO_SER_DragDrop(int desti, int origen);
    void menu2_Click(int index);

    QLineEdit* Paraula() const { return Paraula_; }
    CasellaIcona* ICO_SER(int i) const { return ICO_SER_(i); }
    QLabel* INFORMACIO() const { return INFORMACIO_; }
    QMenu* mn_accio_amaga() const { return mn_accio_amaga_; }
    const std::string& serie_interna() const { return serie_interna_; }
    int16_t desplacament_serie = 0;
    int16_t n_serie = 0;

signals:
    // The series holds something (or nothing any more): "Sèrie" follows it.
    void serie_ocupada(bool ocupada);
    // The series changed: the sound page weighs again which of its controls may be used.
    void serie_canviada();

private:
    // The one place the item's series changes: the text as a whole, then everything that shows it.
    void canviar_serie(const std::string& text);
    void aplicar(const std::string& text);
    void dibuixar_icones();
    void mostrar_fletxes();
    void seleccionar_icona(int index);
    int icona_alcada() const;

    ItemExercici& item_;
    UsSonsItem& us_;
    formularis::RegistreFormulari& registre_;
    accions_comu::Twips twips_;
    QWidget* finestra_;
    std::string serie_interna_;
    int arrossegant_ = 0; // the icon being dragged, 0 for none
    QLineEdit* Paraula_ = nullptr;
    MatriuControls<CasellaIcona> ICO_SER_{"ICO_SER"};
    QLabel* INFORMACIO_ = nullptr;
    QMenu* mn_accio_amaga_ = nullptr;
};
