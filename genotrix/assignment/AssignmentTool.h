#pragma once

// The genotrix-assignment program's commands, apart from main so that tests run them:
//   make --kind genotypes|inheritance|mapping --students NAMES.txt|COUNT --out FOLDER
//        [--title TEXT] [--instructions TEXT] [--loci w,b,vg,...] [--count N] [--flies N]
//        [--checks N] [--map allowed|locked]
//   remake ASSIGNMENT.gta --out FOLDER [--student NAME]
//   grade ASSIGNMENT.gta FOLDER
// Returns the exit status: 0 done, 1 failed (with a message on `err`), 2 bad arguments.

#include <iosfwd>
#include <string>
#include <vector>

int RunAssignmentTool(const std::vector<std::string>& arguments, std::ostream& out,
                      std::ostream& err);
