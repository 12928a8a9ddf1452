#pragma once
// Messages of the exercise and card file readers and writers that the numbered messages do not cover, in the user's
// language. Each ends with a carriage return and what it is about.
#include <string>

std::string avis_no_desat(const std::string& cami);
std::string avis_targetes_invalides(const std::string& cami);
std::string avis_nom_targetes(const std::string& cami);
std::string avis_text_coixinet(const std::string& camp);
std::string avis_no_trobat(const std::string& cami);
