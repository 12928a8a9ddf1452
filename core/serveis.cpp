#include "core/serveis.h"

#include "text/cp1252.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdio>

void Serveis::titol(const std::string& t) const
{
    if (posar_titol)
        posar_titol(t);
}

bool Serveis::maximitzada() const { return finestra_maximitzada ? finestra_maximitzada() : false; }

std::optional<Rectangle> Serveis::escriptori() const
{
    if (rectangle_escriptori)
        return rectangle_escriptori();
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return std::nullopt;
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    if (!pantalla)
        return std::nullopt;
    const QRect g = pantalla->geometry();
    return Rectangle{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void Serveis::critic(const std::string& text) const
{
    if (caixes) {
        caixes->mostrar(text, Caixes::Botons::ok, Caixes::Icona::critica);
        return;
    }
    std::fprintf(stderr, "Quibolet: %s\n", cp1252::a_utf8(text).c_str());
}

bool Serveis::critic_acceptar(const std::string& titol, const std::string& text) const
{
    return caixes && caixes->mostrar(text, Caixes::Botons::ok_cancel, Caixes::Icona::critica, titol) ==
                         Caixes::Resposta::ok;
}
