#pragma once
// A small demo exercise that the program makes itself: pictures drawn here, a sound made with sox or espeak-ng
// when either is installed, written with the program's own exercise writer.
#include <string>

// Writes <carpeta>/demo.qbl and its media; "" on success, else what went wrong.
std::string escriure_demo(const std::string& carpeta);
