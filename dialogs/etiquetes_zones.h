#pragma once
// The zone editor's zone controls: for each zone its picture (I_zona), its text (e_zona) and its number label
// (nzona) on the editor's surface, built on demand and refreshed from the zone table.
#include "core/model.h"
#include "dialogs/taula_zones.h"
#include "dialogs/text_zona.h"

#include <QString>

#include <vector>

class QImage;
class QLabel;
class QObject;
class QWidget;

class EtiquetesZones : public EtiquetesZona {
public:
    // The controls go on `superficie`; the presses on pictures and number labels go to `filtre`'s event filter
    // (each control carries its zone as the property "index").
    EtiquetesZones(QWidget& superficie, QObject& filtre);

    QLabel* e_zona(int16_t n) override;
    QLabel* I_zona(int n) const;
    QLabel* nzona(int n) const;

    // Every zone's controls from the zone table: placed by `escala`, the picture decoded again only when its entry
    // changed, the text placed (measured on `mesura`), the selected zone's picture and text hidden (its frame
    // stands in for them) and its number yellow, an empty slot's controls hidden.
    void refrescar(const Model& m, const EscalaZones& escala, int seleccionada, const QWidget& mesura);
    // Zone k's picture label shows `imatge` as the picture of `entrada`.
    void posar_imatge(int k, const QImage& imatge, const QString& entrada);
    // Removes every zone's controls.
    void treure();

private:
    void crear(int b);

    QWidget& superficie_;
    QObject& filtre_;
    std::vector<QLabel*> I_zona_, e_zona_, nzona_; // by zone number, element 0 unused
};

// A zone's picture entry as a picture; none for an empty entry or a file that does not decode.
QImage imatge_de_zona(const std::string& entrada);
