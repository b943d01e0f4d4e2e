// Writes both windows' control tables as JSON into the file named, for the
// page's assembly (assemble_site.mjs).

#include <fstream>
#include <iostream>

#include "controls_json.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: controls_export FILE.json\n";
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << quintarel::web::controlsJson() << '\n';
    out.close();
    if (!out) {
        std::cerr << "controls_export: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
