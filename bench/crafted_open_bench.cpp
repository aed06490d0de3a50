// Opening crafted experiment files at the reader's limits in the laboratory's experiment window:
// for each case the time from the file's text to the window shown and painted, and the peak
// memory of the process. Each case runs in a process of its own, so that its peak is its own.
// Run it under an X server (xvfb-run).
//
//     crafted_open_bench            every case, one line each: case, open_ms, cpu_ms (the
//                                   processor time, which a machine busy with other work does
//                                   not inflate), peak_mb, file_bytes
//     crafted_open_bench CASE       one case
//     crafted_open_bench CASE N     one case at size N instead of its limit

#include "BenchFlies.h"
#include "ChildWin.h"
#include "ProgramFolder.h"
#include "fly/Drosophila.h"
#include "fly/Error.h"
#include "model/ExperimentFile.h"
#include "tools/Settings.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <sstream>
#include <string>

namespace {

std::string GenotypeLine(const CDrosophila& fly) {
    std::ostringstream out;
    WriteFly(out, fly, ' ');
    return "genotype " + out.str() + "\n";
}

// A text of exactly `length` characters.
std::string Filled(std::size_t length, char c = 'x') {
    return std::string(length, c);
}

struct Crafted {
    std::string text;

    explicit Crafted(std::size_t nameLength = 20) {
        text = "Genotrix experiment 1\nname " + Filled(nameLength, 'N') + "\n";
        text += "male-parent-file " + Filled(MaxExperimentPathLength, 'm') + "\n";
        text += "female-parent-file " + Filled(MaxExperimentPathLength, 'f') + "\n";
        text += "next-filial-number 2\n";
    }

    // The parental generation: a male and a female, both parents.
    void Parental() {
        CDrosophila male;
        SetWildType(male, 0);
        Header("icons", "none", "none", 2);
        for (const CDrosophila& fly : {male, HeterozygousMother()})
            text += "fly 1 0 " + Filled(MaxFlyLabelLength, 'L') + "\n" + GenotypeLine(fly);
        text += "end-generation\n";
    }

    void Header(const char* kind, const char* mother, const char* father, int individuals) {
        text += "generation " + Filled(MaxGenerationNameLength, 'G') + "\n";
        text += std::string("kind ") + kind + "\ncollapsed 0\n";
        text += std::string("mother ") + mother + "\nfather " + father + "\n";
        text += "crossing-over 0.04 10\nindividuals " + std::to_string(individuals) + "\n";
        text += "sexes-separated 1\n";
    }

    // An icon generation of the parental flies' offspring, with labels as long as the largest
    // file holds for the most flies.
    void Icons(int flies) {
        Header("icons", "1:2", "1:1", flies);
        const std::string female = GenotypeLine(HeterozygousMother());
        const std::size_t label = MaxExperimentFileSize / 2 / MaxExperimentFlies;
        for (int i = 0; i < flies; ++i)
            text += "fly 0 0 " + Filled(label, 'L') + "\n" + female;
        text += "end-generation\n";
    }

    // A table or chart generation of `classes` phenotype classes with the longest names.
    void Counted(const char* kind, int classes) {
        Header(kind, "1:2", "1:1", classes);
        for (int i = 0; i < classes; ++i) {
            const std::string number = std::to_string(i);
            text += "phenotype 1 " + number + Filled(MaxPhenotypeNameLength - number.size(), 'p') +
                    "\n";
        }
        text += "end-generation\n";
    }

    void Jars(int jars) {
        for (int i = 0; i < jars; ++i)
            text += "jar 12345 " + Filled(MaxJarNameLength, 'J') + "\n";
    }

    std::string End() {
        return text + "next-father none\nnext-mother none\nmicroscope none\nselected 1\nend\n";
    }
};

// Every case builds its file at the limits, or with `size` in place of the limit it tests.
const std::map<std::string, std::function<std::string(int size)>> Cases = {
    {"name",
     [](int size) {
         Crafted file(size ? size : MaxExperimentNameLength);
         file.Parental();
         return file.End();
     }},
    {"jars",
     [](int size) {
         Crafted file;
         file.Parental();
         file.Jars(size ? size : MaxExperimentJars);
         return file.End();
     }},
    {"icon-flies",
     [](int size) {
         Crafted file;
         file.Parental();
         int left = (size ? size : MaxExperimentFlies) - 2;
         while (left > 0) {
             file.Icons(std::min(left, MaxIconsPerGeneration));
             left -= MaxIconsPerGeneration;
         }
         return file.End();
     }},
    {"table-generations",
     [](int size) {
         Crafted file;
         file.Parental();
         for (int g = 1; g < (size ? size : MaxExperimentGenerations); ++g)
             file.Counted("table", 0);
         return file.End();
     }},
    {"chart-classes",
     [](int size) {
         Crafted file;
         file.Parental();
         file.Counted("chart", size ? size : MaxPhenotypeClasses);
         return file.End();
     }},
    {"table-classes",
     [](int size) {
         Crafted file;
         file.Parental();
         file.Counted("table", size ? size : MaxPhenotypeClasses);
         return file.End();
     }},
    {"all-classes",
     [](int size) {
         Crafted file;
         file.Parental();
         int left = size ? size : MaxExperimentPhenotypeClasses;
         for (int g = 1; g < MaxExperimentGenerations && left > 0; ++g) {
             const int classes = std::min(left, MaxPhenotypeClasses);
             file.Counted(g % 2 ? "chart" : "table", classes);
             left -= classes;
         }
         return file.End();
     }},
    {"everything",
     [](int) {
         Crafted file(MaxExperimentNameLength);
         file.Parental();
         int flies = MaxExperimentFlies - 2;
         int classes = MaxExperimentPhenotypeClasses;
         for (int g = 1; g < MaxExperimentGenerations; ++g) {
             if (flies > 0) {
                 file.Icons(std::min(flies, MaxIconsPerGeneration));
                 flies -= MaxIconsPerGeneration;
             } else if (classes > 0) {
                 const int shown = std::min(classes, MaxPhenotypeClasses);
                 file.Counted(g % 2 ? "chart" : "table", shown);
                 classes -= shown;
             } else {
                 file.Counted("table", 0);
             }
         }
         file.Jars(MaxExperimentJars);
         return file.End();
     }},
};

double PeakMegabytes() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

int RunCase(const std::string& name, int size) {
    const std::string text = Cases.at(name)(size);
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t processorStart = std::clock();
    std::unique_ptr<Experiment> model;
    try {
        model = ReadExperiment(text);
    } catch (const CGeneralError& error) {
        std::printf("%s refused: %s\n", name.c_str(), error.message.c_str());
        return 1;
    }
    TExperimentForm window(std::move(model));
    window.resize(1300, 700);
    window.show();
    window.repaint();
    QApplication::processEvents();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double processorMs = (std::clock() - processorStart) * 1000.0 / CLOCKS_PER_SEC;
    std::printf("%-18s open_ms %7.1f  cpu_ms %7.1f  peak_mb %6.1f  file_bytes %zu\n", name.c_str(),
                ms, processorMs, PeakMegabytes(), text.size());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QTemporaryDir folder;
    SetProgramFolder(folder.path());
    settings().LoadSettings();
    if (argc > 1)
        return RunCase(argv[1], argc > 2 ? std::atoi(argv[2]) : 0);
    int failures = 0;
    for (const auto& [name, make] : Cases) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QApplication::applicationFilePath(), {QString::fromStdString(name)});
        child.waitForFinished(-1);
        failures += child.exitCode() != 0;
    }
    return failures;
}
