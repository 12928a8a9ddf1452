#pragma once
// A test that may switch the language gets the program's language back when it ends.
#include "core/textos/textos.h"

#include <gtest/gtest.h>

#include <string>

class IdiomaRestaurat : public ::testing::Test {
protected:
    void SetUp() override { anterior_ = idioma(); }
    void TearDown() override { idioma() = anterior_; }

private:
    std::string anterior_;
};

inline const std::string espanyol = "espa\xF1ol";
