// genotrix-assignment: makes an assignment's files for a class and grades the returned ones.

#include "assignment/AssignmentTool.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    return RunAssignmentTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
