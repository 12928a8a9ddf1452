#pragma once
// Starting and closing programs for tests: records every call; handles count up from 1 unless refused.
#include "platform/programes.h"

#include <algorithm>
#include <vector>

namespace programes {

class ProgramesGravats : public Programes {
public:
    struct Crida {
        QString que; // "programa", "document", "tancar"
        QString cami;
        QStringList arguments;
        Handle handle = 0;
        QStringList entorn; // the program's own entries
    };

    Handle iniciar_programa(const QString& programa, const QStringList& arguments, const QStringList& entorn) override
    {
        return iniciar(QStringLiteral("programa"), programa, arguments, entorn);
    }
    Handle obrir_document(const QString& document) override
    {
        return iniciar(QStringLiteral("document"), document, {}, {});
    }
    bool viu(Handle h) override { return std::find(vius_.begin(), vius_.end(), h) != vius_.end(); }
    // A started process is taken to have ended at once with `codi` (nullopt: it keeps running).
    std::optional<int> codi_final(Handle h) override { return h != 0 ? codi : std::nullopt; }
    void tancar(Handle h) override
    {
        crides.push_back({QStringLiteral("tancar"), {}, {}, h, {}});
        vius_.erase(std::remove(vius_.begin(), vius_.end(), h), vius_.end());
    }

    // No process stands behind a handle here.
    int64_t grup(Handle) override { return 0; }

    std::vector<Crida> crides;
    bool refusar = false;
    std::optional<int> codi = 0;

private:
    Handle iniciar(const QString& que, const QString& cami, const QStringList& arguments, const QStringList& entorn)
    {
        const Handle h = refusar ? 0 : seguent_++;
        crides.push_back({que, cami, arguments, h, entorn});
        if (h)
            vius_.push_back(h);
        // A process that ends at once says so from the event loop, as the system's processes do.
        if (h && codi)
            QMetaObject::invokeMethod(this, [this, h, c = *codi] { emit acabat(h, c); }, Qt::QueuedConnection);
        return h;
    }

    Handle seguent_ = 1;
    std::vector<Handle> vius_;
};

} // namespace programes
