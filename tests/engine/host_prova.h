#pragma once
// A host window that records MissatgeDelMotor through an event filter.
#include "engine/missatge_motor.h"

#include <QObject>
#include <QWidget>

#include <cstdint>
#include <utility>
#include <vector>

namespace prova {

class Host : public QObject {
public:
    QWidget finestra;
    std::vector<std::pair<int32_t, int32_t>> missatges;
    Host()
    {
        finestra.installEventFilter(this);
        (void)finestra.winId();
    }
    quintptr id() const { return quintptr(finestra.winId()); }
    std::vector<int32_t> paraules() const
    {
        std::vector<int32_t> r;
        for (auto [w, l] : missatges)
            if (w != 0)
                r.push_back(w);
        return r;
    }
    int nivells() const
    {
        int n = 0;
        for (auto [w, l] : missatges)
            n += w == 0;
        return n;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == sorvin::TipusMissatgeDelMotor) {
            auto* m = static_cast<sorvin::MissatgeDelMotorEvent*>(e);
            missatges.emplace_back(m->wParam, m->lParam);
            return true;
        }
        return QObject::eventFilter(o, e);
    }
};

} // namespace prova
