// korrin-smv: the bundled symbolic model checker (see SmvTool.h).
#include "SmvTool.h"

#include <iostream>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    return korrin::smvcheck::RunTool(args, std::cout, std::cerr);
}
