/*
 * Puts critical messages and questions to the user through the message boxes, if there are any.
 */
#include "core/serveis.h"

#include "text/cp1252.h"

#include <cstdio>


void Serveis::critic(const std::string& text) const
{
    if (caixes) {
        caixes->mostrar(text, Caixes::Botons::ok, Caixes::Icona::critica);
        return;
    }
    // The text is in Windows-1252, so it is converted to UTF-8 for the stream.
    std::fprintf(stderr, "Quibolet: %s\n", cp1252::a_utf8(text).c_str());
}

bool Serveis::critic_acceptar(const std::string& titol, const std::string& text) const
{
    return caixes && caixes->mostrar(text, Caixes::Botons::ok_cancel, Caixes::Icona::critica, titol) ==
                         Caixes::Resposta::ok;
}
