// Velorin: the indexed converter.

#include "Gconv2.h"
#include "program.h"

int main(int argc, char** argv) { return quintarel::window::runProgram(argc, argv, Form1); }
