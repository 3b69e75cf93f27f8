/*
 * Passes the arguments, minus the program's name, to run_program and returns its result.
 */
#include <iostream>

#include "app/program.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return kw::app::run_program(args, std::cout, std::cerr);
}
