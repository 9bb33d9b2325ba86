// nursery_manpage FILE: writes the manual page nursery(6) from the program's option table, the
// same table that --help prints, so the two never disagree.
#include <cstdio>
#include <fstream>
#include <iostream>

#include "platform/host/options.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: nursery_manpage FILE\n");
        return 2;
    }
    std::ofstream out(argv[1], std::ios::trunc);
    out << host::manPage();
    out.close();
    if (!out) {
        std::fprintf(stderr, "nursery_manpage: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
