// The anchor of `kestra-cli --version`: a bare Qt Core program that prints
// one line and exits.

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream(stdout) << QCoreApplication::applicationName() << " 1.0" << Qt::endl;
    return 0;
}
