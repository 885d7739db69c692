// The image read back by Debian's srecord tools (image_test.cpp): srec_info
// must name exactly the address ranges the program fills and srec_cat must give
// back the same bytes. Skips the test when the tools are not installed.
#pragma once

#include <string>

#include "asm.h"

void expect_srecord_reads_back(const ovik96::assembler::Assembly& a, const std::string& name);
