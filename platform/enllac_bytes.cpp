/*
 * Turns bursts of device data into single deliveries, a non-empty pending buffer marking that one
 * is already queued.
 */
#include "platform/enllac_bytes.h"

#include <QIODevice>

namespace enllac {

void EnllacBytes::rebre(QIODevice& dispositiu)
{
    const QByteArray dades = dispositiu.readAll();
    if (dades.isEmpty())
        return;
    const bool programat = !pendent_.empty();
    pendent_.append(dades.constData(), static_cast<std::size_t>(dades.size()));
    if (programat)
        return;
    QMetaObject::invokeMethod(
        &dispositiu,
        [this] {
            std::string bytes;
            // Emptied before delivery, so bytes arriving while the receiver runs queue another
            // call.
            bytes.swap(pendent_);
            if (!bytes.empty())
                lliurar(bytes);
        },
        Qt::QueuedConnection);
}

} // namespace enllac
