// Calbrey: the direct-colour converter.

#include "Gconv.h"
#include "program.h"

int main(int argc, char** argv) { return quintarel::window::runProgram(argc, argv, Form1); }
