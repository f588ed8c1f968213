// The benchmarks' main. With --write-log=<file> it only writes the large log
// that the benchmarks use, so that other tools can be timed on the same file.

#include "large_log.h"

#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    const char *const writeLog = "--write-log=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], writeLog, std::strlen(writeLog)) == 0) {
            QFile file(QString::fromLocal8Bit(argv[i] + std::strlen(writeLog)));
            const QByteArray log = bench::largeLog();
            if (!file.open(QIODevice::WriteOnly) || file.write(log) != log.size()) {
                std::fprintf(stderr, "cannot write %s\n", argv[i] + std::strlen(writeLog));
                return 1;
            }
            return 0;
        }
    }
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
