#pragma once
// The numbered messages' rows as written in the source (UTF-8); textos.cpp turns them into Windows-1252.
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace textos_detall {

struct FilaMissatge {
    int16_t n;
    const char* ca;
    const char* es;
    const char* gl;
};

extern const FilaMissatge taula_missatges[];
extern const std::size_t mida_taula_missatges;

extern const char* const missatge14_prefix;
extern const char* const missatge14_data[3];
extern const char* const missatge49_primera[3];
extern const char* const missatge50_primera[3];
extern const char* const missatge49_50_segona[3];

} // namespace textos_detall
