// A test process that starts a local update server and then dies without stopping it, for the test that
// the server ends with its owner.
//
//   update_server_owner abort   starts the server, prints "SERVER <pid>", aborts
//   update_server_owner wait    starts the server, prints "SERVER <pid>", waits until it is killed
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "tests/update/update_server.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString how = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    testsupport::UpdateServer server(QStringLiteral("http"));
    if (!server.start()) {
        std::fprintf(stderr, "%s\n", server.error().toLocal8Bit().constData());
        return 2;
    }
    std::printf("SERVER %lld\n", static_cast<long long>(server.processId()));
    std::fflush(stdout);
    if (how == QLatin1String("abort")) std::abort();
    for (;;) pause();
}
