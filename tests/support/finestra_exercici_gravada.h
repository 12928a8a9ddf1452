#pragma once
// What a new exercise and the exercise file asked of the main window, written down: each caption set. It
// answers whether the window is maximised and the desktop's rectangle as the test sets them; without a rectangle
// set, the primary screen's (none without a screen).
#include "core/serveis.h"

#include <QGuiApplication>
#include <QScreen>

#include <optional>
#include <string>
#include <vector>

namespace prova {

class FinestraExerciciGravada : public FinestraExercici {
public:
    void posar_titol(const std::string& titol) override { titols.push_back(titol); }
    bool maximitzada() const override { return maximitzada_resposta; }
    std::optional<Rectangle> escriptori() const override
    {
        if (rectangle)
            return rectangle;
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return std::nullopt;
        const QScreen* pantalla = QGuiApplication::primaryScreen();
        if (!pantalla)
            return std::nullopt;
        const QRect g = pantalla->geometry();
        return Rectangle{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    }

    std::vector<std::string> titols;
    bool maximitzada_resposta = false;
    std::optional<Rectangle> rectangle;
};

// For a scratch model that only writes or reads a file, or a dialog that only needs a desktop: no window of the
// test takes part (captions go nowhere, not maximised, the primary screen's rectangle).
inline FinestraExerciciGravada& cap_finestra()
{
    static FinestraExerciciGravada f;
    return f;
}

} // namespace prova
