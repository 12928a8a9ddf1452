#pragma once
// A multimedia layer for tests: it records every command and answers "status <x> length" from a table of
// lengths (by token or alias target), so a test checks the exact sequence the program sends.
#include "platform/mci.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace mci {

class MciGravador : public Mci {
public:
    int enviar(std::string_view ordre, std::string* resposta = nullptr) override;

    std::vector<std::string> ordres;
    // Length in ms of each token (as sent after "Open"); a token missing here fails to open.
    std::map<std::string, int64_t> durades_ms;
    // Called after each command is recorded (tests look at the program's state at that moment).
    std::function<void(const std::string&)> en_ordre;

private:
    std::map<std::string, std::string> alies_; // alias (lower case) -> token
};

} // namespace mci
