#pragma once
// A multimedia layer for tests: it records every command, answers "status <x> length" from a table of lengths
// (by token or alias target), "status <x> ready" from a flag and "status <x> mode" from a count, so a test checks
// the exact sequence the program sends.
#include "platform/mci.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace mci {

class MciGravador : public Mci {
public:
    int enviar(std::string_view text, std::string* resposta = nullptr) override
    {
        ordres.emplace_back(text);
        if (en_ordre)
            en_ordre(ordres.back());
        const Ordre o = analitzar(text);
        if (o.verb == "open") {
            for (std::size_t i = 0; i + 1 < o.resta.size(); ++i)
                if (minuscules(o.resta[i]) == "alias") {
                    if (!durades_ms.count(o.dispositiu) && minuscules(o.resta[i + 1]) != "animation")
                        return err_fitxer;
                    alies_[minuscules(o.resta[i + 1])] = o.dispositiu;
                }
            return correcte;
        }
        if (o.verb == "close") {
            alies_.erase(minuscules(o.dispositiu));
            return correcte;
        }
        if (o.verb == "status" && o.resta.size() == 1 && minuscules(o.resta[0]) == "ready") {
            if (resposta)
                *resposta = video_mostrat ? "true" : "false";
            return correcte;
        }
        if (o.verb == "status" && o.resta.size() == 1 && minuscules(o.resta[0]) == "mode") {
            if (resposta)
                *resposta = sonant_encara > 0 ? "playing" : "stopped";
            sonant_encara = std::max(0, sonant_encara - 1);
            return correcte;
        }
        if (o.verb == "status" && o.resta.size() == 1 && minuscules(o.resta[0]) == "length") {
            auto a = alies_.find(minuscules(o.dispositiu));
            const std::string token = a != alies_.end() ? a->second : o.dispositiu;
            auto d = durades_ms.find(token);
            if (d == durades_ms.end())
                return err_dispositiu_desconegut;
            if (resposta)
                *resposta = std::to_string(d->second);
            return correcte;
        }
        return correcte;
    }

    std::vector<std::string> ordres;
    // Length in ms of each token (as sent after "Open"); a token missing here fails to open.
    std::map<std::string, int64_t> durades_ms;
    // What "status <x> ready" answers: whether the video's first frame shows.
    bool video_mostrat = true;
    // How many "status <x> mode" questions still answer "playing" (a layer that hears its sound later than the
    // length says); then "stopped".
    int sonant_encara = 0;
    // Called after each command is recorded (tests look at the program's state at that moment).
    std::function<void(const std::string&)> en_ordre;

private:
    static std::string minuscules(std::string s)
    {
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }

    std::map<std::string, std::string> alies_; // alias (lower case) -> token
};

} // namespace mci
