// Opens the experiment file named by its argument as the laboratory does and prints what became
// of it: "opened" or the message. The file tests run it as another user, since the superuser
// may read every file.

#include "ExperimentFiles.h"
#include "fly/Error.h"

#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    try {
        OpenExperimentFile(QString::fromLocal8Bit(argv[1]));
        std::puts("opened");
    } catch (const CGeneralError& error) {
        std::puts(error.message.c_str());
    }
    return 0;
}
