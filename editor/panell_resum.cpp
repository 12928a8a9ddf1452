#include "editor/panell_resum.h"

#include "editor/edicio_ordres.h"
#include "editor/panell_llista.h"
#include "platform/formularis.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

using namespace disseny;

PanellResum::PanellResum(QWidget* finestra, const std::array<std::unique_ptr<PanellLlista>, 5>& llistes,
                         const Twips& twips, formularis::RegistreFormulari& registre)
{
    panell_ = new QFrame(finestra);
    panell_->setObjectName(QStringLiteral("Frame_t"));
    panell_->setGeometry(twips.rect(0, dalt_panells, ample_finestra, alt_panells));
    panell_->hide();
    // One strip per list, showing row 1 of its list: stimuli, actions, good and bad reactions.
    static const struct {
        int llista;
        const char* marc;
        const char* titol;
        QRgb color;
    } tires[] = {{llista_estimuls, "Frame7", "Estímuls", 0xffffc0},
                 {llista_accio, "Frame8", "Accions", 0x008080},
                 {llista_be, "Frame9", "Si be", 0x00c000},
                 {llista_mal, "Frame10", "Si Mal", 0xff4040}};
    for (int t = 0; t < 4; ++t) {
        auto* tira = new QFrame(panell_);
        tira->setObjectName(QString::fromLatin1(tires[t].marc));
        tira->setFrameStyle(QFrame::Box | QFrame::Plain);
        // As wide as the panel allows, with a small margin on both sides: the title beside the seventh cell needs
        // the room in every language.
        tira->setGeometry(twips.rect(30, 60 + t * 1180, ample_finestra - 2 * 30, 1100));
        pintar_fons(tira, QColor::fromRgb(tires[t].color));
        llistes[static_cast<size_t>(tires[t].llista)]->afegir_resum(tira);
        auto* titol = tit_fin_.afegir(t, new QLabel(q(tires[t].titol), tira));
        titol->setGeometry(twips.rect(6060, 90, 840, 330));
        registre.afegir("tit_fin", t, titol);
        auto* mes = frame_t_mes_.afegir(t, new QPushButton(QStringLiteral("+"), tira));
        mes->setGeometry(twips.rect(6240, 540, 420, 420));
        mes->setAutoDefault(false);
        connect(mes, &QPushButton::clicked, this, [this, t] { emit mes_clicat(t); });
    }
    // The labels that show an overview cell's text beside it.
    for (int i = 0; i < 4; ++i) {
        t_info_.afegir(i, etiqueta_informacio(panell_));
    }
}
