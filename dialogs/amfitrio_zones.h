#pragma once
// What the zone editor asks of the window it covers: the window itself (drawn over, maximised, the owner of the
// editor's boxes), the subdivision box's frame, the zone state the window keeps between two entries, and the
// window's own steps when the editor enters, asks for the background picture and leaves.
#include "dialogs/accions_comu.h"
#include "dialogs/dimensionar.h"

#include <cstdint>

class QGroupBox;
class QWidget;

class AmfitrioZones {
public:
    virtual QWidget& finestra_zones() = 0;
    // The frame the subdivision box is built in; the editor shows and hides it.
    virtual QGroupBox& marc_subdivisio() = 0;
    virtual ModeAccions mode() const = 0;
    // The selected zone's frame, kept by the window so that the next entry starts from it.
    virtual Marc& marc_zona() = 0;
    // The highest zone number something uses: the editor never deletes or renumbers up to it.
    virtual int16_t ultima_zona_usada() const = 0;
    // The pointer shape over handle `nansa` (0..9) of the frame.
    virtual int16_t punter_nansa(int nansa) const = 0;
    // The window's own controls hidden while the editor covers it.
    virtual void amagar_per_zones() = 0;
    // The exercise's background picture chosen (no zone selected and "Imatge àrea").
    virtual void triar_fons() = 0;
    // Leaving in the zone-editor-only mode: the window closes as its "Acceptar" does.
    virtual void acceptar() = 0;
    // Leaving otherwise: the window's controls back as they were before the editor covered them.
    virtual void tornar_de_zones() = 0;

protected:
    ~AmfitrioZones() = default;
};
