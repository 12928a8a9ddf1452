#pragma once
// A watch's step function (a state and a look in, a step and the next state out) checked against a table of cases.
#include <gtest/gtest.h>

namespace prova {

// Each case (cas, estat, vista, pas, despres) gives its step and the state it leaves; `camps` makes a state the
// tuple of its fields, compared as one (each field shown when they differ).
template <typename Casos, typename Pas, typename Camps>
void comprovar_passos(const Casos& casos, Pas pas, Camps camps)
{
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cas);
        const auto d = pas(c.estat, c.vista);
        EXPECT_EQ(d.pas, c.pas);
        EXPECT_EQ(camps(d.estat), camps(c.despres));
    }
}

} // namespace prova
