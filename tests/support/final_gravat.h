#pragma once
// The program's end as a record: each end asked adds its exit code, and the process goes on.
#include "platform/final.h"

#include <vector>

class FinalGravat : public Final {
public:
    void acabar(int codi) override { finals.push_back(codi); }

    std::vector<int> finals;
};
